#pragma once
// Fakes of the sound layer: a recording sound player and a speech engine.

#include "sound/SoundPlayer.h"
#include "sound/SpeechEngine.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace zarumina::test {

struct PlayedSound {
    QString file;
    QString channel;
    bool synchronous;
    int pauseMs;
};

class RecordingSoundPlayer final : public ISoundPlayer {
public:
    void PlaySoundFile(const QString& fileName, const QString& channel, bool synchronous,
                       int pauseMs) override {
        played.push_back({fileName, channel, synchronous, pauseMs});
        if (onPlay) onPlay(played.back());
    }
    void CloseAllSounds() override {
        ++closes;
        if (onCloseAll) onCloseAll();
    }
    std::vector<PlayedSound> played;
    int closes = 0;
    std::function<void(const PlayedSound&)> onPlay;
    std::function<void()> onCloseAll;  // lets a test see what else has happened by then
};

// Records what is asked of the engine; "speak <text>" and "stop" also go to log, when
// given, in one order with what else the test logs.
class FakeSpeech final : public ISpeech {
public:
    bool create() override {
        ++creates;
        return created_ = canCreate;
    }
    void release() override {
        ++releases;
        created_ = false;
        if (onRelease) onRelease();
    }
    bool created() const override { return created_; }
    void speak(const QString& text) override {
        if (failsAtFirstUse) created_ = false;
        spoken << text;
        if (log) *log << QStringLiteral("speak ") + text;
        if (onSpeak) onSpeak(text);
    }
    void stop() override {
        ++stops;
        if (log) *log << QStringLiteral("stop");
    }
    int32_t state() const override { return stateValue; }
    // "record <file name>" goes to the log; a file named in unplayable fails.
    bool playRecording(const QString& file) override {
        const QString name = file.section(u'/', -1);
        if (unplayable.contains(name)) return false;
        recordings << name;
        if (log) *log << QStringLiteral("record ") + name;
        return true;
    }
    void setReadings(const ReadingsFile& r) override {
        readings = r;
        ++readingsSet;
    }

    bool canCreate = false;  // no engine unless a test gives one
    // An engine that is created but cannot start when it first speaks.
    bool failsAtFirstUse = false;
    int32_t stateValue = 1;
    QStringList spoken;
    QStringList recordings;  // file names of the recordings played
    QStringList unplayable;  // file names whose play fails
    int creates = 0;
    int releases = 0;
    int stops = 0;
    ReadingsFile readings;  // the last readings handed over
    int readingsSet = 0;
    QStringList* log = nullptr;
    std::function<void()> onRelease;              // lets a test see what else has happened by then
    std::function<void(const QString&)> onSpeak;  // another handler run while it speaks

private:
    bool created_ = false;
};

}  // namespace zarumina::test
