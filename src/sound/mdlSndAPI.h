#pragma once
// The sound player: wave (.wav) and MIDI (.mid) files on the four channels "S1".."S4".
//
// A play on a channel first closes that channel (cutting off its sound), then opens the
// new file and plays it; channels play at the same time. The file's kind is taken from
// the last three characters of its name, upper-cased and trimmed: "WAV" or "MID" (so
// "chime.Wav" is a wave and "chimemid", without a dot, is MIDI); any other existing
// file leaves the channel closed. An empty name or a name that is not an existing file
// changes nothing, so a sound already playing goes on. Files the device cannot decode,
// and every sound on a machine without an audio device, are silence.
//
// A synchronous play blocks the user-interface thread until the sound has ended, then
// pauses for the given milliseconds. The wait is bounded by the sound's length plus
// kSyncMarginMs, so a stalled device never hangs the program.

#include <functional>

#include "sound/AudioMixer.h"
#include "sound/MidiRenderer.h"
#include "sound/SoundPlayer.h"

namespace zarumina {

class ISleeper;

class mdlSndAPI final : public ISoundPlayer {
public:
    enum class FileKind { Other, Wave, Midi };
    // Waits until the mixer channel has ended, at most boundMs. Default:
    // AudioMixer::waitForEnd; tests put their own.
    using ChannelWait = std::function<void(AudioMixer& mixer, int channel, int boundMs)>;

    static constexpr int kSyncMarginMs = 500;
    // Larger sound files are not read (silence).
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    mdlSndAPI(AudioMixer& mixer, ISleeper& sleeper,
              QString soundFontPath = QString::fromLatin1(kDefaultSoundFont),
              ChannelWait wait = {});

    void PlaySoundFile(const QString& fileName, const QString& channel, bool synchronous,
                       int pauseMs) override;
    // Closes "S1".."S4", also those never opened.
    void CloseAllSounds() override;

    // "S1".."S4" to mixer channels 0..3; -1 for any other name.
    static int channelIndex(const QString& channel);
    static FileKind kindOf(const QString& fileName);

    MidiRenderer& midi() { return midi_; }

private:
    std::unique_ptr<MixerSound> load(const QString& fileName, FileKind kind);
    AudioMixer& mixer_;
    ISleeper& sleeper_;
    MidiRenderer midi_;
    ChannelWait wait_;
};

}  // namespace zarumina
