/*
 * Plays sounds and one speech stream through a device object that a loaded module creates. Until
 * open() has succeeded, the loaders return null and playback calls have no effect. A MixerSound
 * from loadWave() or fromPcm() is handed to a channel with setSound(), which owns it from then on,
 * and play() starts it from there. The speech channel holds either such a sound or a stream, and
 * streaming_ tells playing() and lengthMs() which of the two to ask about.
 */
#include "sound/AudioMixer.h"

#include <chrono>
#include <thread>

#include "sound/SoundModules.h"

namespace zarumina {

MixerSound::MixerSound(modules::IAudioDevice& device, void* chunk, QByteArray pcm)
    : device_(device), chunk_(chunk), pcm_(std::move(pcm)), bytes_(device.chunkBytes(chunk)) {}

MixerSound::~MixerSound() {
    device_.freeChunk(chunk_);  // halts any channel playing it first
}

int MixerSound::lengthMs() const {
    // Counted in 64 bits, so that the product with 1000 does not overflow on long sounds: 88200
    // bytes are 22050 frames, which give 500 ms.
    const qint64 frames = bytes_ / AudioMixer::kBytesPerFrame;
    return static_cast<int>(frames * 1000 / AudioMixer::kFrequency);
}

AudioMixer::AudioMixer() = default;

AudioMixer::~AudioMixer() {
    // Each sound frees its chunk through the device, so the sounds go before it.
    for (auto& s : sounds_) s.reset();
    device_.reset();  // closes the device
}

bool AudioMixer::open() {
    if (isOpen()) return true;
    std::lock_guard lock(openMutex_);
    // A thread that waited for the lock finds the attempt made and takes its result; a failed one
    // is not repeated.
    if (tried_) return isOpen();
    tried_ = true;
    const modules::ModuleTable* module = modules::load(modules::kAudioModule);
    if (module == nullptr || module->createAudioDevice == nullptr) return false;
    for (int frames : {kBufferFrames, kFallbackBufferFrames}) {
        // Each buffer size is tried on a fresh device; the reset destroys the one that refused.
        device_.reset(module->createAudioDevice());
        if (device_ && device_->open(kFrequency, kOutputChannels, frames, kChannelCount)) {
            bufferFrames_ = frames;
            // Stored last, with release: a thread whose isOpen() reads true also sees device_ and
            // bufferFrames_ as set above.
            open_.store(true, std::memory_order_release);
            return true;
        }
    }
    device_.reset();
    return false;
}

std::unique_ptr<MixerSound> AudioMixer::loadWave(QByteArrayView fileBytes) {
    if (!isOpen() || fileBytes.isEmpty()) return nullptr;
    void* chunk = device_->loadWave(fileBytes);
    if (chunk == nullptr) return nullptr;
    return std::unique_ptr<MixerSound>(new MixerSound(*device_, chunk, {}));
}

std::unique_ptr<MixerSound> AudioMixer::fromPcm(QByteArrayView pcm, int rate, int channels) {
    // At least one whole frame is needed: 2 bytes for mono, 4 for stereo.
    if (!isOpen() || pcm.size() < 2 * channels || rate <= 0 || (channels != 1 && channels != 2))
        return nullptr;
    QByteArray out = device_->toDeviceFormat(pcm, rate, channels);
    if (out.isEmpty()) return nullptr;
    void* chunk = device_->chunkOf(out);
    if (chunk == nullptr) return nullptr;
    // The chunk plays the array's buffer in place; moving the array keeps that buffer.
    return std::unique_ptr<MixerSound>(new MixerSound(*device_, chunk, std::move(out)));
}

void AudioMixer::setSound(int channel, std::unique_ptr<MixerSound> sound) {
    if (!valid(channel)) return;
    // Halted before the assignment below destroys the old sound and frees its chunk.
    stop(channel);
    if (channel == kSpeechChannel) streaming_ = false;
    sounds_[channel] = std::move(sound);
}

bool AudioMixer::hasSound(int channel) const { return valid(channel) && sounds_[channel]; }

void AudioMixer::play(int channel) {
    if (!isOpen() || !hasSound(channel)) return;
    device_->play(channel, sounds_[channel]->chunk_);
}

void AudioMixer::stop(int channel) {
    if (!isOpen() || !valid(channel)) return;
    device_->halt(channel);
    // The speech channel may be playing a chunk or a stream, so both are halted.
    if (channel == kSpeechChannel) device_->streamHalt();
}

bool AudioMixer::playing(int channel) const {
    if (!isOpen() || !valid(channel)) return false;
    if (channel == kSpeechChannel && streaming_) return device_->streamPlaying();
    return device_->playing(channel);
}

int AudioMixer::lengthMs(int channel) const {
    if (channel == kSpeechChannel && streaming_)
        return static_cast<int>(device_->streamBytes() / kBytesPerFrame * 1000 / kFrequency);
    return hasSound(channel) ? sounds_[channel]->lengthMs() : 0;
}

bool AudioMixer::beginStream(int rate, int channels) {
    // Comes before the checks, so a refused format still leaves the channel silent and empty.
    setSound(kSpeechChannel, nullptr);
    if (!isOpen() || rate <= 0 || (channels != 1 && channels != 2)) return false;
    streaming_ = device_->streamBegin(rate, channels);
    return streaming_;
}

void AudioMixer::putStream(QByteArrayView pcm) {
    if (streaming_) device_->streamPut(pcm);
}

void AudioMixer::endStream() {
    if (streaming_) device_->streamEnd();
}

void AudioMixer::waitForEnd(int channel, int boundMs) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(boundMs);
    // A channel already idle returns without the closing sleep, which is 512 * 1000 / 44100 = 11
    // ms for the smaller buffer.
    if (!playing(channel)) return;
    while (playing(channel)) {
        if (clock::now() >= deadline) {
            stop(channel);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The mixer is done when its last samples went into the device's buffer; they are
    // heard one buffer later.
    std::this_thread::sleep_for(std::chrono::milliseconds(bufferFrames_ * 1000 / kFrequency));
}

}  // namespace zarumina
