#pragma once
// The overlay clip of a whole trip: the panel stepped by the drive ("自動運行") on the
// clip's own clock, and the sound of the drive rendered where it plays.
//
// The drive (operations/TripDrive) runs as it does in the program, on a clock that the
// frames move: frame n is the instant n / fps seconds after the trip set off, the trip's
// time runs at the drive's speed, and the drive is ticked at every frame and at the exact
// instant of each arrival and departure, so the steps and announcements fall where the
// drive puts them, whatever the drawing costs. A synchronous sound holds the drive as it
// holds the program: the clock runs on by the sound's length, and the frames meanwhile
// show the panel as it stood (it is not repainted while the sound plays).
//
// The sound is rendered from the files, not taken from a device: the same wave and MIDI
// files the channels play (MIDI through the program's own renderer) and the speech
// engine's own synthesis, each placed at the clip instant it starts and cut off where the
// program cuts it (the next sound of its channel, a stop). A device, even SDL's disk
// driver, plays at the pace of real time and starts each sound at the next buffer of the
// moment it was asked for: the rendering is exact to the sample, deterministic and many
// times faster.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Timing.h"
#include "sound/AudioMixer.h"
#include "sound/MidiRenderer.h"
#include "sound/SoundPlayer.h"
#include "sound/SpeechEngine.h"

namespace zarumina {

class Form1;
class TripDrive;

namespace tools {

// The clip's clock: milliseconds since the trip set off, from a fixed date.
class ClipClock final : public IClock {
public:
    QDateTime now() const override { return base_.addMSecs(ms_); }
    qint64 ms() const { return ms_; }
    void setMs(qint64 ms) { ms_ = ms; }
    void advance(qint64 ms) { ms_ += ms; }

private:
    QDateTime base_{QDate(2000, 1, 1), QTime(0, 0), Qt::UTC};
    qint64 ms_ = 0;
};

// The sound of the clip: pieces of 16-bit stereo PCM at AudioMixer::kFrequency on the
// mixer's channels ("S1".."S4" and the speech), mixed as the mixer mixes them (summed,
// clipped to 16 bits).
class ClipAudio {
public:
    using Pcm = std::shared_ptr<const std::vector<int16_t>>;  // interleaved stereo
    static constexpr int kRate = AudioMixer::kFrequency;

    // Starts pcm on channel at ms, cutting off what the channel played.
    void start(int channel, qint64 ms, Pcm pcm);
    // Cuts off what channel plays at ms.
    void cut(int channel, qint64 ms);
    // Forgets everything (the sounds of the route setting, before the trip).
    void clear() { pieces_.clear(); }

    // Writes the mix as a RIFF wave of at least minMs (longer while a sound still plays)
    // through the one writer; false (the failure written on standard error) when it
    // cannot be written.
    bool write(const QString& path, qint64 minMs, const QStringList& inputs) const;

    // pcm of rate Hz with channels (1 or 2) interleaved, as stereo at kRate (linear
    // interpolation between the samples).
    static Pcm toClipFormat(const int16_t* samples, qsizetype frames, int rate, int channels);

private:
    struct Piece {
        int channel;
        qint64 start;  // in frames of kRate
        qint64 end;    // the frame where it is cut off (or its own end)
        Pcm pcm;
    };
    std::vector<Piece> pieces_;
};

// The sound channels of the clip: what mdlSndAPI plays, placed into the clip's audio at
// the clock's instant. The same files make the same sounds: a regular file named *.wav
// or *.mid (and a recording of any kind the device plays). 16-bit PCM waves, what the
// program's converters and recorder write, are read directly, MIDI files rendered by the
// program's renderer; any other wave or recording (8-bit, float, Ogg, FLAC, MP3) is
// decoded by ffmpeg when it is installed, else it is silent with a warning.
class ClipSound final : public ISoundPlayer {
public:
    // ffmpeg: the decoder of other sounds (empty: none).
    ClipSound(ClipClock& clock, ClipAudio& audio, QString soundFont, QString ffmpeg);
    void PlaySoundFile(const QString& fileName, const QString& channel, bool synchronous,
                       int pauseMs) override;
    void CloseAllSounds() override;
    // The sound of a file in the clip's format; empty when it makes none. Kept per file.
    ClipAudio::Pcm load(const QString& fileName);

private:
    QByteArray decodeWithFfmpeg(const QString& fileName) const;
    ClipClock& clock_;
    ClipAudio& audio_;
    MidiRenderer midi_;
    QString ffmpeg_;
    QHash<QString, ClipAudio::Pcm> loaded_;
    QStringList warned_;
};

// The speech of the clip: the program's speech engine (its module, voice and settings),
// synthesising each announcement into the clip's audio at the instant it is spoken
// rather than to the device. Without rendering (no --audio) nothing is synthesised; the
// engine is available to the speech group as it would be in the program.
class ClipSpeech final : public ISpeech {
public:
    ClipSpeech(ClipClock& clock, ClipAudio& audio, ClipSound& sound, bool render,
               const QString& settingsFile);
    bool create() override { return engine_.create(); }
    void release() override { engine_.release(); }
    bool created() const override { return engine_.created(); }
    void speak(const QString& text) override;
    void stop() override;
    int32_t state() const override { return state_; }
    void setReadings(const ReadingsFile& readings) override { engine_.setReadings(readings); }
    bool playRecording(const QString& file) override;

private:
    ClipClock& clock_;
    ClipAudio& audio_;
    ClipSound& sound_;
    bool render_;
    AudioMixer unusedMixer_;  // the engine's device, never opened: the clip renders
    SpeechEngine engine_;
    int32_t state_ = 0;
};

// Runs the drive through its trip from its start and hands frames to sink: frame n (the
// panel n / fps s after the start) for every frame up to the instant of the terminus's
// arrival; false when the sink refused one. Without a sink nothing is drawn (the sound
// alone). endMs is set to the clip instant the drive ended at.
bool recordTrip(Form1& panel, TripDrive& drive, ClipClock& clock, double fps,
                const std::function<bool(int, const QImage&)>& sink, qint64* endMs);

}  // namespace tools
}  // namespace zarumina
