/*
 * Hands bytes that begin like a MIDI file to a synthesiser created once, at the first such render,
 * and kept.
 */
#include "sound/MidiRenderer.h"

#include <cstring>

#include "sound/SoundModules.h"

namespace zarumina {

MidiRenderer::MidiRenderer(QString soundFontPath, int rate)
    : soundFontPath_(std::move(soundFontPath)), rate_(rate) {}

MidiRenderer::~MidiRenderer() = default;

bool MidiRenderer::soundFontLoaded() const { return synth_ && synth_->soundFontLoaded(); }

bool MidiRenderer::ensureSynth() {
    if (tried_) return soundFontLoaded();
    // Set before the attempt, so a missing module or font is not looked for again.
    tried_ = true;
    const modules::ModuleTable* module = modules::load(modules::kAudioModule);
    if (module == nullptr || module->createMidiSynth == nullptr) return false;
    const QByteArray path = soundFontPath_.toLocal8Bit();
    synth_.reset(module->createMidiSynth(path.constData(), rate_));
    return soundFontLoaded();
}

QByteArray MidiRenderer::render(QByteArrayView smf) {
    // A MIDI header chunk takes 14 bytes; anything shorter returns empty before the module is
    // loaded.
    if (smf.size() < 14 || std::memcmp(smf.data(), "MThd", 4) != 0) return {};
    if (!ensureSynth()) return {};
    return synth_->render(smf, kMaxSeconds, kMaxTailMs);
}

}  // namespace zarumina
