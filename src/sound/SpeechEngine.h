#pragma once
// The speech engine of the speech group: espeak-ng with its Japanese voice. Text is read
// into kana first (KanaReader), synthesised and streamed to the mixer's speech channel
// piece by piece, so the voice is heard from the first piece on while the rest is made,
// stopping is immediate and the state tells exactly whether speech sounds. The silence the
// synthesiser puts before and after the voice is cut off (SilenceTrim). The synthesiser
// lives in the speech module (SoundModules.h); without it the engine cannot be created.
// The synthesiser and the dictionary of the reading start at their first use, or ahead of
// it on another thread (prepare()), not with the program.
//
// Voice, rate, pitch and volume are the engine's own settings: the dialog "音声の調節"
// (windows/SpeechSettingsDialog) changes them through setSettings(), and they are kept
// from one run to the next in a small file beside the run's settings file
// ("<name>-speech.ini" beside "<name>.in4", data/PreferencesFile).

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "data/Readings.h"
#include "sound/AudioMixer.h"
#include "sound/KanaReader.h"

namespace zarumina {

namespace modules {
class ISpeechSynth;
}

class ISpeech {
public:
    virtual ~ISpeech() = default;
    // Starts the engine; false when it cannot be created (then nothing else works). An
    // engine may finish starting at its first use; when that fails, created() turns false
    // and the engine is as one that could not be created.
    virtual bool create() = 0;
    virtual void release() = 0;
    virtual bool created() const = 0;
    // Speaks text from its beginning, cutting off what was being spoken.
    virtual void speak(const QString& text) = 0;
    virtual void stop() = 0;
    // 0 silent, 1 speaking, -1 the last speak request could not be synthesised. Never -1
    // while an announcement is to be heard.
    virtual int32_t state() const = 0;
    // The user's readings of the route's broadcast folder (an empty file for none); an
    // engine that reads no kana ignores them.
    virtual void setReadings(const ReadingsFile& readings) { (void)readings; }
    // Plays a recorded announcement (a sound file the device decodes) on the speech's
    // channel in place of speaking, cutting off what was being spoken; stop() and state()
    // apply to it as to speech. Works without a created engine. False when the file cannot
    // be read or decoded (the caller then speaks the text); without an audio device the
    // recording is silence, as every sound, and counts as played.
    virtual bool playRecording(const QString& file) {
        (void)file;
        return false;
    }
};

struct SpeechSettings {
    QString voice = QStringLiteral("ja");  // espeak-ng voice, "ja" or "ja+<variant>"
    int rate = 175;                        // words per minute, 80..450
    int pitch = 50;                        // 0..100
    int volume = 100;                      // 0..200, 100 is normal
    static SpeechSettings load(const QString& file);
    bool save(const QString& file) const;
    SpeechSettings clamped() const;
};

// A choice of the voice list: the stored value and the name shown.
struct SpeechVoice {
    QString value;
    QString label;
};

class SpeechEngine final : public ISpeech {
public:
    // Longer texts are cut to this many characters before they are spoken.
    static constexpr int kMaxSpokenChars = 1000;
    // A recording's wave goes to the device in pieces of this many frames (about 23 ms at
    // 44.1 kHz): the first is heard while the others are converted.
    static constexpr int kRecordingPieceFrames = 1024;

    // settingsFile: where the settings are kept (empty: not kept). formerFile: read instead
    // while settingsFile does not exist yet. readOnly: the settings are read, never written.
    explicit SpeechEngine(AudioMixer& mixer, QString settingsFile = {},
                          const QString& formerFile = {}, bool readOnly = false);
    ~SpeechEngine() override;

    // Looks for the speech module and the synthesiser's data only, without loading either;
    // the synthesiser starts at the first speak, synthesis or voice list (start()).
    bool create() override;
    // Starts the synthesiser of a created engine now, if it has not started yet; false
    // (and no longer created) when it cannot start. May run on another thread while the
    // user-interface thread waits for it here.
    bool start();
    // What the first announcement would otherwise wait for, done ahead on any thread: the
    // synthesiser started, the reading's dictionary loaded, the audio device opened.
    void prepare();
    void release() override;
    bool created() const override { return created_.load(std::memory_order_acquire); }
    void speak(const QString& text) override;
    void stop() override;
    int32_t state() const override;
    void setReadings(const ReadingsFile& readings) override;
    bool playRecording(const QString& file) override;
    // The readings file in use (path empty when none) and its problems.
    const ReadingsFile& readings() const { return readings_; }

    // "<dir>/<name>-speech.ini" for the settings file "<dir>/<name>.<ext>"; empty for none.
    static QString settingsFileBeside(const QString& settingsPath);
    // Where earlier versions kept them for every run ("zarumina/zarumina/speech.ini" in the
    // user's configuration folder); empty without one.
    static QString formerSettingsFile();

    // The synthesiser's data folder, looked for where the synthesiser looks: the
    // espeak-ng-data folder in $ESPEAK_DATA_PATH or that folder itself, ~/espeak-ng-data,
    // then the folder its library was built with, as found when this program was
    // configured. The first that is a folder counts, as for the synthesiser; empty when
    // none is (or, without a configured folder, when the library must be asked).
    static QString dataFolder();
    // Whether folder holds the synthesiser's data with its Japanese dictionary.
    static bool holdsJapaneseData(const QString& folder);

    const SpeechSettings& settings() const { return settings_; }
    // Applies s to the engine and writes it to the settings file.
    void setSettings(const SpeechSettings& s);
    std::vector<SpeechVoice> voices();
    // Speaks a sample announcement with s, keeping the settings as they were.
    void speakSample(const SpeechSettings& s);

    // The kana reading that speak() hands to the synthesiser.
    QString reading(const QString& text) const;
    // 16-bit mono PCM at sampleRate() of text as read, as speak() plays it (without the
    // silence before and after); empty when nothing can be said.
    QByteArray synthesise(const QString& text);
    int sampleRate() const { return sampleRate_; }

private:
    void applySettings();
    bool loadSynth();
    // Synthesises utf8 into sink through the trim; false when the synthesis failed.
    bool synthesiseTrimmed(const QByteArray& utf8, const std::function<void(QByteArrayView)>& sink,
                           bool* produced);
    AudioMixer& mixer_;
    QString settingsFile_;
    bool readOnly_ = false;
    SpeechSettings settings_;
    KanaReader reader_;
    ReadingsFile readings_;
    std::unique_ptr<modules::ISpeechSynth> synth_;
    QString dataFolder_;  // of a created engine
    // Held while the synthesiser starts or is released, and while its settings change.
    std::mutex startMutex_;
    std::atomic<bool> created_ = false;
    std::atomic<bool> started_ = false;
    int sampleRate_ = 0;
    bool lastFailed_ = false;
};

}  // namespace zarumina
