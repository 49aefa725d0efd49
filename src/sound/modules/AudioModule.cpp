// libzarumina-audio.so: the audio device on SDL2_mixer and MIDI rendering with FluidSynth
// (SDL2_mixer links FluidSynth itself, so the two load together).
#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "sound/SoundModules.h"

namespace zarumina::modules {
namespace {

class SdlAudioDevice final : public IAudioDevice {
public:
    ~SdlAudioDevice() override {
        if (open_) {
            Mix_HookMusic(nullptr, nullptr);
            Mix_CloseAudio();
        }
        if (converter_ != nullptr) SDL_FreeAudioStream(converter_);
        if (mixInitialised_) Mix_Quit();
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(int frequency, int outputChannels, int bufferFrames, int mixerChannels) override {
        // SDL would otherwise take SIGINT and SIGTERM for itself, and the program would no
        // longer end on Ctrl+C or a plain kill.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!initialised_) return false;
        // The decoders of compressed sound files (recorded announcements), as far as they
        // are installed: SDL_mixer opens those loaded before the device opens.
        mixInitialised_ = Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_MP3) != 0;
        // allowed_changes 0: SDL converts to the device, so our PCM format is fixed.
        if (Mix_OpenAudioDevice(frequency, AUDIO_S16SYS, outputChannels, bufferFrames, nullptr,
                                0) != 0)
            return false;
        Mix_AllocateChannels(mixerChannels);
        frequency_ = frequency;
        outputChannels_ = outputChannels;
        // The stream takes the place of music, which is not otherwise used: SDL_mixer
        // calls the hook first in every buffer, on silence, and adds the channels to it.
        Mix_HookMusic(&SdlAudioDevice::mixStream, this);
        open_ = true;
        // The device may be opened on a thread of the caller's, which SDL does not know
        // ends: the thread's own data of SDL (its error text) is let go here.
        SDL_TLSCleanup();
        return true;
    }

    void* loadWave(QByteArrayView fileBytes) override {
        // SDL reads straight from the caller's bytes without a copy; they need to last only until
        // the wave is decoded below.
        SDL_RWops* rw = SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size()));
        if (rw == nullptr) return nullptr;
        // The 1 makes the mixer free rw, also when decoding fails.
        return Mix_LoadWAV_RW(rw, 1);
    }

    QByteArray toDeviceFormat(QByteArrayView pcm, int rate, int channels) override {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                              static_cast<Uint8>(outputChannels_), frequency_) < 0)
            return {};
        const qsizetype frameBytes = 2 * channels;
        // Integer division drops an incomplete last frame: with stereo input a frame is 4 bytes,
        // so 1003 bytes become 1000.
        const qsizetype len = pcm.size() / frameBytes * frameBytes;
        QByteArray out;
        if (cvt.needed) {
            cvt.len = static_cast<int>(len);
            // SDL converts in place and may need more room on the way than the input takes, hence
            // len_mult. The length of the result is known only afterwards, from len_cvt.
            out.resize(len * cvt.len_mult);
            std::memcpy(out.data(), pcm.data(), len);
            cvt.buf = reinterpret_cast<Uint8*>(out.data());
            if (SDL_ConvertAudio(&cvt) != 0) return {};
            out.truncate(cvt.len_cvt);
        } else {
            out = QByteArray(pcm.data(), len);
        }
        const qsizetype deviceFrame = 2 * outputChannels_;
        out.truncate(out.size() / deviceFrame * deviceFrame);
        return out;
    }

    void* chunkOf(QByteArray& pcm) override {
        // The chunk points into pcm and owns no samples. The array must stay alive and unchanged
        // until the chunk is freed, and freeing the chunk leaves the array alone.
        return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.data()),
                                 static_cast<Uint32>(pcm.size()));
    }
    qint64 chunkBytes(void* chunk) const override { return static_cast<Mix_Chunk*>(chunk)->alen; }
    void freeChunk(void* chunk) override { Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk)); }
    void halt(int channel) override { Mix_HaltChannel(channel); }
    void play(int channel, void* chunk) override {
        Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(chunk), 0);
    }
    bool playing(int channel) const override { return Mix_Playing(channel) != 0; }

    bool streamBegin(int rate, int channels) override {
        streamHalt();
        if (converter_ == nullptr || rate != streamRate_ || channels != streamChannels_) {
            if (converter_ != nullptr) SDL_FreeAudioStream(converter_);
            // Kept from one piece to the next, so the resampling has no seams.
            converter_ =
                SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                   static_cast<Uint8>(outputChannels_), frequency_);
            streamRate_ = rate;
            streamChannels_ = channels;
        } else {
            SDL_AudioStreamClear(converter_);
        }
        if (converter_ == nullptr) return false;
        streamFrames_ = 0;
        std::lock_guard lock(streamMutex_);
        streamEnded_ = false;
        return true;
    }

    void streamPut(QByteArrayView pcm) override {
        if (converter_ == nullptr || pcm.isEmpty()) return;
        const qsizetype frameBytes = 2 * streamChannels_;
        const int len = static_cast<int>(pcm.size() / frameBytes * frameBytes);
        if (SDL_AudioStreamPut(converter_, pcm.data(), len) != 0) return;
        streamFrames_ += len / frameBytes;
        takeConverted();
    }

    void streamEnd() override {
        if (converter_ != nullptr) {
            // The converter's flush keeps back the last few hundredths of a second (SDL
            // 2.26): silence after the end pushes them out, and is cut off again at the
            // length the samples put have.
            const std::vector<char> silence(size_t(streamRate_ / 10) * 2 * size_t(streamChannels_));
            SDL_AudioStreamPut(converter_, silence.data(), static_cast<int>(silence.size()));
            SDL_AudioStreamFlush(converter_);
            takeConverted();
        }
        std::lock_guard lock(streamMutex_);
        if (streamRate_ > 0) {
            const qsizetype bytes =
                qsizetype(streamFrames_ * frequency_ / streamRate_) * 2 * outputChannels_;
            if (streamed_.size() > bytes) streamed_.truncate(std::max(bytes, streamRead_));
        }
        streamEnded_ = true;
    }

    void streamHalt() override {
        if (converter_ != nullptr) SDL_AudioStreamClear(converter_);
        std::lock_guard lock(streamMutex_);
        streamed_.clear();
        streamRead_ = 0;
        streamEnded_ = true;
    }

    bool streamPlaying() const override {
        std::lock_guard lock(streamMutex_);
        return !streamEnded_ || streamRead_ < streamed_.size();
    }

    qint64 streamBytes() const override {
        std::lock_guard lock(streamMutex_);
        return streamed_.size();
    }

private:
    // What the converter has ready goes to the stream, whole frames only.
    void takeConverted() {
        const int ready = SDL_AudioStreamAvailable(converter_);
        if (ready <= 0) return;
        std::lock_guard lock(streamMutex_);
        const qsizetype at = streamed_.size();
        streamed_.resize(at + ready);
        const int got = SDL_AudioStreamGet(converter_, streamed_.data() + at, ready);
        streamed_.truncate(at + std::max(got, 0));
    }

    // On the audio thread, with the device locked.
    static void SDLCALL mixStream(void* self, Uint8* out, int len) {
        auto* device = static_cast<SdlAudioDevice*>(self);
        std::lock_guard lock(device->streamMutex_);
        const qsizetype left = device->streamed_.size() - device->streamRead_;
        const int n = static_cast<int>(std::min<qsizetype>(left, len));
        if (n <= 0) return;
        SDL_MixAudioFormat(
            out,
            reinterpret_cast<const Uint8*>(device->streamed_.constData() + device->streamRead_),
            AUDIO_S16SYS, static_cast<Uint32>(n), SDL_MIX_MAXVOLUME);
        device->streamRead_ += n;
    }

    bool initialised_ = false;
    bool mixInitialised_ = false;
    bool open_ = false;
    int frequency_ = 0;
    int outputChannels_ = 0;
    // The stream: converted on the caller's thread, read on the audio thread.
    SDL_AudioStream* converter_ = nullptr;
    int streamRate_ = 0;
    int streamChannels_ = 0;
    qint64 streamFrames_ = 0;  // put since streamBegin()
    mutable std::mutex streamMutex_;
    QByteArray streamed_;       // the device's format, from streamBegin() on
    qsizetype streamRead_ = 0;  // how much of it the device has taken
    bool streamEnded_ = true;
};

// The render loop tests for the end and for its limits once per block, so lengths move in steps of
// 512 frames, about 12 ms at 44100 Hz.
constexpr int kBlockFrames = 512;

// Samples below this magnitude count as silence.
constexpr int kSilence = 8;

// The synthesiser's gain. General MIDI SoundFonts are made for many voices at once: at
// FluidSynth's usual 0.2..0.5 a single note of a velocity of 100 peaks some 22 dB below
// the wave sounds (which peak at about -3 dB), and the MIDI sounds are barely heard beside
// them. At 4 such a note peaks near -7 dB; a louder file (a bright lead, many notes) is
// brought down as a whole to kMaxPeak, never clipped.
constexpr double kGain = 4.0;
constexpr float kMaxPeak = 0.89f;  // -1 dB

int16_t toSample(float v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

class FluidMidiSynth final : public IMidiSynth {
public:
    FluidMidiSynth(const char* soundFontPath, int rate) : rate_(rate) {
        // FluidSynth reports to stderr by default; a missing font or a damaged file is
        // silence here, never a message.
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        settings_ = new_fluid_settings();
        if (settings_ == nullptr) return;
        fluid_settings_setnum(settings_, "synth.sample-rate", rate_);
        fluid_settings_setnum(settings_, "synth.gain", kGain);
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        synth_ = new_fluid_synth(settings_);
        if (synth_ == nullptr) return;
        fontId_ = fluid_synth_sfload(synth_, soundFontPath, 1);
    }
    ~FluidMidiSynth() override {
        if (synth_ != nullptr) delete_fluid_synth(synth_);
        if (settings_ != nullptr) delete_fluid_settings(settings_);
    }

    bool soundFontLoaded() const override { return fontId_ >= 0; }

    QByteArray render(QByteArrayView smf, int maxSeconds, int maxTailMs) override {
        if (fontId_ < 0) return {};
        fluid_synth_system_reset(synth_);
        fluid_player_t* player = new_fluid_player(synth_);
        if (player == nullptr) return {};
        std::vector<float> out;
        if (fluid_player_add_mem(player, smf.data(), static_cast<size_t>(smf.size())) == FLUID_OK &&
            fluid_player_play(player) == FLUID_OK) {
            const qint64 maxFrames = qint64(maxSeconds) * rate_;
            const qint64 maxTailFrames = qint64(maxTailMs) * rate_ / 1000;
            qint64 tailFrames = 0;
            std::vector<float> left(kBlockFrames), right(kBlockFrames);
            while (qint64(out.size() / 2) < maxFrames) {
                // The player reports the end only some seconds after the last event; the
                // last tick tells it at once.
                const int total = fluid_player_get_total_ticks(player);
                const bool ended = fluid_player_get_status(player) == FLUID_PLAYER_DONE ||
                                   (total > 0 && fluid_player_get_current_tick(player) >= total);
                if (ended) {
                    if (fluid_synth_get_active_voice_count(synth_) == 0 ||
                        tailFrames >= maxTailFrames)
                        break;
                    tailFrames += kBlockFrames;
                }
                // Float output: the 16-bit writer dithers, which would make silence
                // audible to the silence test below.
                fluid_synth_write_float(synth_, kBlockFrames, left.data(), 0, 1, right.data(), 0,
                                        1);
                for (int i = 0; i < kBlockFrames; ++i) {
                    out.push_back(left[size_t(i)]);
                    out.push_back(right[size_t(i)]);
                }
            }
        }
        fluid_player_stop(player);
        delete_fluid_player(player);
        fluid_synth_system_reset(synth_);
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::abs(v));
        const float scale = peak > kMaxPeak ? kMaxPeak / peak : 1.0f;
        std::vector<int16_t> pcm(out.size());
        for (size_t i = 0; i < out.size(); ++i) pcm[i] = toSample(out[i] * scale);
        // Trailing silence (the end of the release) is cut; nothing audible at all is no
        // sound.
        size_t end = pcm.size();
        while (end >= 2 && std::abs(pcm[end - 1]) < kSilence && std::abs(pcm[end - 2]) < kSilence)
            end -= 2;
        if (end == 0) return {};
        return QByteArray(reinterpret_cast<const char*>(pcm.data()),
                          qsizetype(end * sizeof(int16_t)));
    }

private:
    int rate_;
    int fontId_ = -1;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
};

IAudioDevice* createAudioDevice() { return new SdlAudioDevice; }
IMidiSynth* createMidiSynth(const char* soundFontPath, int rate) {
    return new FluidMidiSynth(soundFontPath, rate);
}

// A null entry marks a factory that this library does not provide.
constexpr ModuleTable kTable{kAbi, &createAudioDevice, &createMidiSynth, nullptr, nullptr};

}  // namespace
}  // namespace zarumina::modules

// C linkage keeps the symbol name unmangled, so it can be looked up by that name after loading.
// The sound libraries share the name, so a lookup has to go through the handle of the library
// meant.
extern "C" __attribute__((visibility("default"))) const zarumina::modules::ModuleTable*
zarumina_sound_module() {
    return &zarumina::modules::kTable;
}
