#pragma once
// The audio device behind the sound channels and the speech: SDL2_mixer with one mixer
// channel per sound channel "S1".."S4" and one for the speech engine.
//
// Every sound is held as PCM of the device's format (16-bit signed, native byte order,
// stereo, kFrequency Hz): wave files are converted on load and MIDI files are rendered
// (MidiRenderer). A channel keeps its sound after it has ended, until the next sound
// replaces it or the channel is closed. The speech channel may instead play a stream
// (beginStream): the speech is heard from its first synthesised piece while the rest is
// still being made.
//
// The device is SDL2_mixer in the audio module (SoundModules.h), loaded and opened at the
// first sound or ahead of it on another thread (open() may be called from any thread;
// everything else belongs to the user-interface thread), so that the program starts
// without it. Without an audio device (the module or SDL2_mixer not installed, or SDL
// finds no driver) open() fails once and every operation does nothing: the program runs
// silently. SDL2_mixer is one device per process, so only one AudioMixer may exist at a
// time.

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace zarumina {

namespace modules {
class IAudioDevice;
}

// One loaded sound in the device's format.
class MixerSound {
public:
    ~MixerSound();
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;
    int lengthMs() const;

private:
    friend class AudioMixer;
    MixerSound(modules::IAudioDevice& device, void* chunk, QByteArray pcm);
    modules::IAudioDevice& device_;
    void* chunk_;     // the device's chunk
    QByteArray pcm_;  // owns the samples of a chunk made from PCM; empty for a loaded wave
    qint64 bytes_;
};

class AudioMixer {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kOutputChannels = 2;  // stereo
    static constexpr int kBytesPerFrame = 2 * kOutputChannels;
    static constexpr int kSoundChannels = 4;  // "S1".."S4" are channels 0..3
    static constexpr int kSpeechChannel = 4;
    static constexpr int kChannelCount = 5;
    // The device buffer: 512 frames (12 ms) keep the delay from a click to the first
    // sample small; a device that refuses them gets kFallbackBufferFrames (23 ms).
    static constexpr int kBufferFrames = 512;
    static constexpr int kFallbackBufferFrames = 1024;

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Loads the audio module and opens the device on the first call; later calls return
    // the first call's result (waiting for it while another thread makes it).
    bool open();
    bool isOpen() const { return open_.load(std::memory_order_acquire); }
    // The frames of the device buffer the device was opened with; 0 when not open.
    int bufferFrames() const { return isOpen() ? bufferFrames_ : 0; }

    // A sound from the bytes of a wave file; nullptr when the device is not open or the
    // bytes are not a wave file SDL can decode.
    std::unique_ptr<MixerSound> loadWave(QByteArrayView fileBytes);
    // A sound from 16-bit signed native-endian PCM of rate Hz with channels interleaved
    // channels (1 or 2), converted to the device's format; nullptr when not open or empty.
    std::unique_ptr<MixerSound> fromPcm(QByteArrayView pcm, int rate, int channels);

    // Halts channel and replaces its sound (nullptr: the channel becomes closed).
    void setSound(int channel, std::unique_ptr<MixerSound> sound);
    void close(int channel) { setSound(channel, nullptr); }
    bool hasSound(int channel) const;
    // Plays the channel's sound from its beginning, cutting off what it played; a closed
    // channel stays silent.
    void play(int channel);
    void stop(int channel);
    bool playing(int channel) const;
    // Length of the channel's sound (of the speech channel's stream, what was put so far);
    // 0 when closed.
    int lengthMs(int channel) const;

    // The speech channel plays pcm (16-bit signed native-endian, rate Hz, channels 1 or 2)
    // as it is put, from the next device buffer on: beginStream() cuts off what the
    // channel played, putStream() adds samples, endStream() says that no more come (until
    // then the channel counts as playing). stop(), close() or setSound() of the channel
    // end the stream. False when not open or the format cannot be converted.
    bool beginStream(int rate, int channels);
    void putStream(QByteArrayView pcm);
    void endStream();

    // Blocks until channel has stopped playing, at most boundMs; a sound still playing
    // then (a stalled device) is halted, so the caller never waits longer.
    void waitForEnd(int channel, int boundMs);

private:
    bool valid(int channel) const { return channel >= 0 && channel < kChannelCount; }
    std::mutex openMutex_;  // held while the device opens
    bool tried_ = false;
    std::atomic<bool> open_ = false;
    int bufferFrames_ = 0;
    bool streaming_ = false;  // the speech channel holds a stream, not a sound
    std::unique_ptr<modules::IAudioDevice> device_;
    std::array<std::unique_ptr<MixerSound>, kChannelCount> sounds_;
};

}  // namespace zarumina
