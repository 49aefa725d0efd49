// Rendering a 10 s MIDI file to PCM (what a MIDI sound costs before it can play), with
// the SoundFont already loaded; and the first render, which loads it.
#include <benchmark/benchmark.h>

#include "data/SoundFiles.h"
#include "sound/MidiRenderer.h"

namespace zarumina {
namespace {

// Twenty half-second steps at 120 bpm: a melody over a two-note chord, piano and strings.
QByteArray tenSecondMidi() {
    std::vector<MidiNote> notes;
    const int melody[] = {72, 74, 76, 77, 79, 77, 76, 74};
    for (int i = 0; i < 20; ++i) {
        notes.push_back({i * 480, 460, melody[i % 8], 100, 0});
        notes.push_back({i * 480, 460, 48 + (i % 4) * 2, 80, 1});
        notes.push_back({i * 480, 460, 55 + (i % 4) * 2, 80, 1});
    }
    return encodeMidi(notes, 480, 500000, {0, 48});
}

void BM_RenderTenSecondMidi(benchmark::State& state) {
    MidiRenderer renderer;
    const QByteArray smf = tenSecondMidi();
    if (renderer.render(smf).isEmpty()) {  // loads the SoundFont
        state.SkipWithError("no SoundFont");
        return;
    }
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray pcm = renderer.render(smf);
        bytes = pcm.size();
        benchmark::DoNotOptimize(pcm.data());
    }
    state.counters["audio_s"] = double(bytes) / (4.0 * 44100);
}
BENCHMARK(BM_RenderTenSecondMidi)->Unit(benchmark::kMillisecond);

void BM_FirstRenderWithSoundFontLoad(benchmark::State& state) {
    const QByteArray smf = tenSecondMidi();
    for (auto _ : state) {
        MidiRenderer renderer;
        benchmark::DoNotOptimize(renderer.render(smf).size());
    }
}
BENCHMARK(BM_FirstRenderWithSoundFontLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zarumina
