#pragma once
// The audio device behind the sound channels and the speech: SDL2_mixer with one mixer
// channel per sound channel "S1".."S4" and one for the speech engine.
//
// Every sound is held as PCM of the device's format (16-bit signed, native byte order,
// stereo, kFrequency Hz): wave files are converted on load, MIDI files are rendered
// (MidiRenderer) and speech is synthesised into it. A channel keeps its sound after it
// has ended, until the next sound replaces it or the channel is closed.
//
// The device is SDL2_mixer in the audio module (SoundModules.h), loaded and opened at the
// first sound, so that the program starts without it. Without an audio device (the module
// or SDL2_mixer not installed, or SDL finds no driver) open() fails once and every
// operation does nothing: the program runs silently. SDL2_mixer is one device per
// process, so only one AudioMixer may exist at a time.

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <memory>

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
    // The device buffer: 1024 frames (23 ms) keep the delay from a click to the first
    // sample small.
    static constexpr int kBufferFrames = 1024;

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Loads the audio module and opens the device on the first call; later calls return
    // the first call's result.
    bool open();
    bool isOpen() const { return open_; }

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
    // Length of the channel's sound; 0 when closed.
    int lengthMs(int channel) const;

    // Blocks until channel has stopped playing, at most boundMs; a sound still playing
    // then (a stalled device) is halted, so the caller never waits longer.
    void waitForEnd(int channel, int boundMs);

private:
    bool valid(int channel) const { return channel >= 0 && channel < kChannelCount; }
    bool tried_ = false;
    bool open_ = false;
    std::unique_ptr<modules::IAudioDevice> device_;
    std::array<std::unique_ptr<MixerSound>, kChannelCount> sounds_;
};

}  // namespace zarumina
