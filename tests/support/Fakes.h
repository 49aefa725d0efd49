#pragma once
// Fakes of the system's boundaries: message boxes, sleeper and clock, sound, speech,
// companion dialogs.

#include "companion/Companion.h"
#include "platform/MessageBox.h"
#include "platform/Timing.h"
#include "sound/Broadcast.h"
#include "sound/SoundPlayer.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace zarumina::test {

struct ShownMessage {
    QString text;
    QString title;
    MsgButtons buttons;
    MsgIcon icon;
};

// Records every box and answers from a queue (default: Yes for Yes/No, Ok otherwise).
class FakeMessageBox final : public IMessageBox {
public:
    MsgResult show(QWidget*, const QString& text, const QString& title, MsgButtons buttons,
                   MsgIcon icon) override;
    std::vector<ShownMessage> shown;
    std::vector<MsgResult> answers;  // consumed from the front
    QStringList texts() const;
};

// Sleeps cost nothing: they are recorded and advance the fake clock, if any.
class FakeSleeper final : public ISleeper {
public:
    void sleepMs(int ms) override;
    void yieldEvents() override;
    std::vector<int> sleeps;
    int yields = 0;
    bool processEvents = true;  // whether a yield really runs pending events
    std::function<void(int)> onSleep;  // lets a test look at the screen during a pause
};

class FakeClock final : public IClock {
public:
    QDateTime now() const override { return time; }
    QDateTime time{QDate(2009, 12, 31), QTime(8, 5, 9)};
};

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
    void CloseAllSounds() override { ++closes; }
    std::vector<PlayedSound> played;
    int closes = 0;
    std::function<void(const PlayedSound&)> onPlay;
};

class RecordingBroadcast final : public IBroadcast {
public:
    void LoadBroadcastData(const QString& folder, const QString& baseName) override {
        loads.push_back(folder + baseName);
    }
    void StartSpeechEngine() override { ++starts; }
    void ReleaseSpeechEngine() override { ++releases; }
    bool SpeechAvailable() const override { return available; }
    QStringList loads;
    int starts = 0;
    int releases = 0;
    bool available = false;
};

// Answers the digit settings dialog with preset values; records the other calls.
class FakeCompanion final : public ICompanion {
public:
    int32_t Call_dlg100(QWidget*, int16_t keta, int16_t& zeroMode, int16_t& shift,
                        int16_t& fillZero) override;
    void Call_dlg110(QWidget*, int32_t kind, const QString& text) override {
        versionTexts.push_back(text);
        (void)kind;
    }
    void Zrv_DrawSeiriken(const QString& pluginFile, QPaintDevice*, QString& stopName,
                          QString& dateText, const QString& timeText, int32_t routeNumber,
                          int16_t ticketNumber, int16_t row, int16_t companyIndex) override;

    // Dialog answer: result and the values it leaves.
    int32_t dlg100Result = 1;
    int16_t dlg100ZeroMode = 0, dlg100Shift = 0, dlg100FillZero = 0;
    int dlg100Calls = 0;
    int16_t lastKeta = 0;
    QStringList versionTexts;
    struct Draw {
        QString plugin, stopName, date, time;
        int32_t route;
        int16_t ticket, row, company;
    };
    std::vector<Draw> draws;
};

}  // namespace zarumina::test
