// From a click on "送り" to the first speech sample the mixer hands to the device, for a
// 20-character announcement; and the two stages before it (kana reading, synthesis).
// Runs on SDL's dummy audio driver, which consumes samples in real time.
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/HeadlessServices.h"
#include "app/Zarumina.h"
#include "data/BroadcastData.h"
#include "operations/mdlK_Tape.h"
#include "sound/SpeechEngine.h"

namespace zarumina {
namespace {

using Clock = std::chrono::steady_clock;

const QString kAnnouncement = QStringLiteral("次は、市役所前です。お降りの方はご準備を");

std::atomic<bool> g_armed{false};
std::atomic<Clock::rep> g_firstSample{0};

// Post-mix hook, on the audio thread: the first buffer with a non-zero sample after the
// click is the first speech sample (nothing else plays).
void postMix(void*, Uint8* stream, int len) {
    if (!g_armed.load()) return;
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i) {
        if (s[i] != 0) {
            g_firstSample.store(Clock::now().time_since_epoch().count());
            g_armed.store(false);
            return;
        }
    }
}

struct SpeechSetup {
    SpeechSetup() {
        if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
        mixer = std::make_unique<AudioMixer>();
        mixer->open();
        engine = std::make_unique<SpeechEngine>(*mixer, dir.filePath(QStringLiteral("speech.ini")));
        // A whole headless run with the real engine, whose start starts the engine.
        Services services = headless.services();
        services.speech = engine.get();
        run = std::make_unique<Zarumina>(services, dir.filePath(QStringLiteral("zarumina")));
        run->start();
        tape = &run->tape();
        QFile f(dir.filePath(QStringLiteral("1tp.csv")));
        f.open(QIODevice::WriteOnly);
        f.write(encodeBroadcastLine({kAnnouncement, 0, 0}) + "\r\n");
    }
    QTemporaryDir dir;
    std::unique_ptr<AudioMixer> mixer;
    std::unique_ptr<SpeechEngine> engine;
    HeadlessServices headless;
    std::unique_ptr<Zarumina> run;
    mdlK_Tape* tape = nullptr;
};

void BM_ClickToFirstSpeechSample(benchmark::State& state) {
    SpeechSetup s;
    if (!s.mixer->isOpen() || !s.engine->created() || kAnnouncement.size() != 20) {
        state.SkipWithError("no audio device or speech engine");
        return;
    }
    Mix_SetPostMix(postMix, nullptr);
    const QString folder = s.dir.path() + u'/';
    for (auto _ : state) {
        s.tape->LoadBroadcastData(folder, QStringLiteral("1"));  // position back to 0
        s.engine->stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));  // let silence drain
        g_firstSample.store(0);
        g_armed.store(true);
        const auto t0 = Clock::now();
        s.tape->cmdTapeNext_Click();
        const auto deadline = t0 + std::chrono::seconds(2);
        while (g_firstSample.load() == 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        g_armed.store(false);
        const auto t1 = Clock::time_point(Clock::duration(g_firstSample.load()));
        if (g_firstSample.load() == 0) {
            state.SkipWithError("no speech sample within 2 s");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    Mix_SetPostMix(nullptr, nullptr);
}
BENCHMARK(BM_ClickToFirstSpeechSample)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

void BM_KanaReading20(benchmark::State& state) {
    KanaReader reader;
    for (auto _ : state) benchmark::DoNotOptimize(reader.reading(kAnnouncement));
}
BENCHMARK(BM_KanaReading20)->Unit(benchmark::kMicrosecond);

void BM_Synthesise20(benchmark::State& state) {
    SpeechSetup s;
    for (auto _ : state) benchmark::DoNotOptimize(s.engine->synthesise(kAnnouncement));
}
BENCHMARK(BM_Synthesise20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zarumina
