#include "sound/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstring>

namespace zarumina {

MixerSound::~MixerSound() {
    if (chunk_ != nullptr) Mix_FreeChunk(chunk_);  // halts any channel playing it first
}

int MixerSound::lengthMs() const {
    if (chunk_ == nullptr) return 0;
    const qint64 frames = chunk_->alen / AudioMixer::kBytesPerFrame;
    return static_cast<int>(frames * 1000 / AudioMixer::kFrequency);
}

AudioMixer::AudioMixer() {
    // SDL would otherwise take SIGINT and SIGTERM for itself, and the program would no
    // longer end on Ctrl+C or a plain kill.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

AudioMixer::~AudioMixer() {
    for (auto& s : sounds_) s.reset();
    if (open_) Mix_CloseAudio();
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::open() {
    if (tried_) return open_;
    tried_ = true;
    if (!initialised_) return false;
    // allowed_changes 0: SDL converts to the device, so our PCM format is fixed.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr, 0) !=
        0)
        return false;
    Mix_AllocateChannels(kChannelCount);
    open_ = true;
    return true;
}

std::unique_ptr<MixerSound> AudioMixer::loadWave(QByteArrayView fileBytes) {
    if (!open_ || fileBytes.isEmpty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size()));
    if (rw == nullptr) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (chunk == nullptr) return nullptr;
    return std::unique_ptr<MixerSound>(new MixerSound(chunk, {}));
}

std::unique_ptr<MixerSound> AudioMixer::fromPcm(QByteArrayView pcm, int rate, int channels) {
    if (!open_ || pcm.size() < 2 * channels || rate <= 0 || (channels != 1 && channels != 2))
        return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                          kOutputChannels, kFrequency) < 0)
        return nullptr;
    const qsizetype frameBytes = 2 * channels;
    const qsizetype len = pcm.size() / frameBytes * frameBytes;
    QByteArray out;
    if (cvt.needed) {
        cvt.len = static_cast<int>(len);
        out.resize(len * cvt.len_mult);
        std::memcpy(out.data(), pcm.data(), len);
        cvt.buf = reinterpret_cast<Uint8*>(out.data());
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        out.truncate(cvt.len_cvt);
    } else {
        out = QByteArray(pcm.data(), len);
    }
    out.truncate(out.size() / kBytesPerFrame * kBytesPerFrame);
    if (out.isEmpty()) return nullptr;
    Mix_Chunk* chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out.data()), static_cast<Uint32>(out.size()));
    if (chunk == nullptr) return nullptr;
    return std::unique_ptr<MixerSound>(new MixerSound(chunk, std::move(out)));
}

void AudioMixer::setSound(int channel, std::unique_ptr<MixerSound> sound) {
    if (!valid(channel)) return;
    if (open_) Mix_HaltChannel(channel);
    sounds_[channel] = std::move(sound);
}

bool AudioMixer::hasSound(int channel) const { return valid(channel) && sounds_[channel]; }

void AudioMixer::play(int channel) {
    if (!open_ || !hasSound(channel)) return;
    Mix_PlayChannel(channel, sounds_[channel]->chunk(), 0);
}

void AudioMixer::stop(int channel) {
    if (open_ && valid(channel)) Mix_HaltChannel(channel);
}

bool AudioMixer::playing(int channel) const {
    return open_ && valid(channel) && Mix_Playing(channel) != 0;
}

int AudioMixer::lengthMs(int channel) const {
    return hasSound(channel) ? sounds_[channel]->lengthMs() : 0;
}

void AudioMixer::waitForEnd(int channel, int boundMs) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(boundMs);
    if (!playing(channel)) return;
    while (playing(channel)) {
        if (clock::now() >= deadline) {
            stop(channel);
            return;
        }
        SDL_Delay(2);
    }
    // The mixer is done when its last samples went into the device's buffer; they are
    // heard one buffer later.
    SDL_Delay(static_cast<Uint32>(kBufferFrames * 1000 / kFrequency));
}

}  // namespace zarumina
