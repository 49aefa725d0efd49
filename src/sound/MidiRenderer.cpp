#include "sound/MidiRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zarumina {

namespace {

constexpr int kBlockFrames = 512;

// Samples below this magnitude count as silence.
constexpr int kSilence = 8;

int16_t toSample(float v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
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
    std::vector<int16_t> out;
    if (fluid_player_add_mem(player, smf.data(), static_cast<size_t>(smf.size())) == FLUID_OK &&
        fluid_player_play(player) == FLUID_OK) {
        const qint64 maxFrames = qint64(kMaxSeconds) * rate_;
        const qint64 maxTailFrames = qint64(kMaxTailMs) * rate_ / 1000;
        qint64 tailFrames = 0;
        std::vector<float> left(kBlockFrames), right(kBlockFrames);
        while (qint64(out.size() / 2) < maxFrames) {
            // The player reports the end only some seconds after the last event; the last
            // tick tells it at once.
            const int total = fluid_player_get_total_ticks(player);
            const bool ended = fluid_player_get_status(player) == FLUID_PLAYER_DONE ||
                               (total > 0 && fluid_player_get_current_tick(player) >= total);
            if (ended) {
                if (fluid_synth_get_active_voice_count(synth_) == 0 || tailFrames >= maxTailFrames)
                    break;
                tailFrames += kBlockFrames;
            }
            // Float output: the 16-bit writer dithers, which would make silence audible
            // to the silence test below.
            fluid_synth_write_float(synth_, kBlockFrames, left.data(), 0, 1, right.data(), 0, 1);
            for (int i = 0; i < kBlockFrames; ++i) {
                out.push_back(toSample(left[size_t(i)]));
                out.push_back(toSample(right[size_t(i)]));
            }
        }
    }
    fluid_player_stop(player);
    delete_fluid_player(player);
    fluid_synth_system_reset(synth_);
    // Trailing silence (the end of the release) is cut; nothing audible at all is no sound.
    size_t end = out.size();
    while (end >= 2 && std::abs(out[end - 1]) < kSilence && std::abs(out[end - 2]) < kSilence)
        end -= 2;
    if (end == 0) return {};
    return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(end * sizeof(int16_t)));
}

}  // namespace zarumina
