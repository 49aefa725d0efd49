#include "sound/MidiRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zarumina {

namespace {

constexpr int kBlockFrames = 512;

int peakOf(const int16_t* s, int n) {
    int peak = 0;
    for (int i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

}  // namespace

MidiRenderer::MidiRenderer(QString soundFontPath, int rate)
    : soundFontPath_(std::move(soundFontPath)), rate_(rate) {}

MidiRenderer::~MidiRenderer() {
    if (synth_ != nullptr) delete_fluid_synth(synth_);
    if (settings_ != nullptr) delete_fluid_settings(settings_);
}

bool MidiRenderer::ensureSynth() {
    if (tried_) return fontId_ >= 0;
    tried_ = true;
    // FluidSynth reports to stderr by default; a missing font or a damaged file is
    // silence here, never a message.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    settings_ = new_fluid_settings();
    if (settings_ == nullptr) return false;
    fluid_settings_setnum(settings_, "synth.sample-rate", rate_);
    fluid_settings_setnum(settings_, "synth.gain", 0.5);
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    synth_ = new_fluid_synth(settings_);
    if (synth_ == nullptr) return false;
    const QByteArray path = soundFontPath_.toLocal8Bit();
    fontId_ = fluid_synth_sfload(synth_, path.constData(), 1);
    return fontId_ >= 0;
}

QByteArray MidiRenderer::render(QByteArrayView smf) {
    if (smf.size() < 14 || std::memcmp(smf.data(), "MThd", 4) != 0) return {};
    if (!ensureSynth()) return {};
    fluid_synth_system_reset(synth_);
    fluid_player_t* player = new_fluid_player(synth_);
    if (player == nullptr) return {};
    QByteArray out;
    if (fluid_player_add_mem(player, smf.data(), static_cast<size_t>(smf.size())) == FLUID_OK &&
        fluid_player_play(player) == FLUID_OK) {
        const qint64 maxFrames = qint64(kMaxSeconds) * rate_;
        const qint64 maxTailFrames = qint64(kMaxTailMs) * rate_ / 1000;
        qint64 frames = 0;
        qint64 tailFrames = 0;
        int peak = 0;
        const qsizetype blockBytes = kBlockFrames * 2 * qsizetype(sizeof(int16_t));
        while (frames < maxFrames) {
            const bool done = fluid_player_get_status(player) == FLUID_PLAYER_DONE;
            if (done && tailFrames >= maxTailFrames) break;
            const qsizetype at = out.size();
            out.resize(at + blockBytes);
            auto* block = reinterpret_cast<int16_t*>(out.data() + at);
            fluid_synth_write_s16(synth_, kBlockFrames, block, 0, 2, block, 1, 2);
            frames += kBlockFrames;
            const int blockPeak = peakOf(block, kBlockFrames * 2);
            peak = std::max(peak, blockPeak);
            if (done) {
                tailFrames += kBlockFrames;
                if (blockPeak < 8) break;  // the release has died away
            }
        }
        if (peak == 0) out.clear();
    }
    fluid_player_stop(player);
    delete_fluid_player(player);
    fluid_synth_system_reset(synth_);
    return out;
}

}  // namespace zarumina
