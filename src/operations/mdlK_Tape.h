#pragma once
// The speech group "音合使用可" of the console: the route's broadcast texts, stepped
// through like a tape and spoken by the speech engine.
//
//   "送り"  BroadcastNext: position + 1, pre-broadcast sound on "S3", speak the entry;
//          then, when the entry's step flag is 1, the console's "データ送り".
//   "戻し"  BroadcastBack: position - 1, the flag's pre-broadcast sound on "S2", speak;
//          then, when the step flag is 1, "データ戻し".
//   "■"    stops the speech.   "調整"  the engine's settings dialog "音声の調節".
//
// At either end the position stays and nothing is played or spoken, but the step flag
// of the entry there still steps the stop data. The route setting loads the table on
// every "リセット"; the console's load starts the engine and its close releases it.
//
// A line may have a recording in "<route>tp/" beside the file (data/BroadcastRecordings):
// it is played on the speech's place instead of the text, after the same pre-broadcast
// sound and before the same step; "■" stops it. A recording that cannot be played is
// spoken instead, from then on until the next load, and the settings dialog names it
// (no message at each press). With every line recorded the group is usable without a
// speech engine.
//
// The group reports by signal and knows no console: stepRequested asks for the stop
// data's step, speechAvailable and groupUsable say what the console's group shows.
//
// A failed load disables the group and leaves the table, count and position exactly
// as they were before it, so the position always lies within 0..BroadcastCount() and
// stepping after the display clear has re-enabled the group never leaves the table.

#include <QObject>

#include <cstdint>
#include <vector>

#include "data/BroadcastData.h"
#include "data/BroadcastRecordings.h"

class QWidget;

namespace zarumina {

class ISoundPlayer;
class ISpeech;
class ISpeechSettingsUi;
class Options;

class mdlK_Tape final : public QObject {
    Q_OBJECT
public:
    // options: the pre-broadcast sounds; dialogOwner: the window over which the engine's
    // settings dialog shows (the console).
    mdlK_Tape(ISpeech& speech, ISoundPlayer& sound, const Options& options,
              ISpeechSettingsUi& settingsUi, QWidget& dialogOwner);

    // Loads "<baseName>tp.csv" from folder (which ends in "/" or is empty). A missing or
    // unreadable file makes the group unusable, silently.
    void LoadBroadcastData(const QString& folder, const QString& baseName);
    void StartSpeechEngine();
    void ReleaseSpeechEngine();
    bool SpeechAvailable() const { return speechAvailable_; }

    void BroadcastNext();
    void BroadcastBack();
    void SpeakBroadcast(int32_t position);
    // The entry's flags, 0 for a position outside 1..BroadcastCount().
    int16_t GetSoundFlag(int32_t position) const;
    int16_t GetStepFlag(int32_t position) const;
    int32_t GetBroadcastPosition() const { return position_; }
    void StopSpeech();
    void ShowSpeechSettings();

    // Click handlers of the tape buttons.
    void cmdTapeNext_Click();
    void cmdTapeBack_Click();
    void cmdTapeStop_Click();
    void cmdTapeSet_Click();

    // Entries 1..BroadcastCount() are BroadcastTable()[0..count-1].
    const std::vector<BroadcastRecord>& BroadcastTable() const { return table_; }
    int32_t BroadcastCount() const { return static_cast<int32_t>(table_.size()); }
    const BroadcastRecordings& Recordings() const { return recordings_; }
    RecordingsStatus recordingsStatus() const;

signals:
    // The step flag of the entry asks for "データ送り" (1) or "データ戻し" (0).
    void stepRequested(int index);
    // The engine started (or not): the group's caption and whether it is usable.
    void speechAvailable(bool available);
    // After a load: usable with all four buttons, or not usable.
    void groupUsable(bool usable);

private:
    const BroadcastRecord* entry(int32_t position) const;
    void noticeLostEngine();
    // The pre-broadcast sound of the flag 1..3 (txtSelectSound(4..6)); empty otherwise.
    QString flagSound(int16_t flag) const;
    ISpeech& speech_;
    ISoundPlayer& sound_;
    const Options& options_;
    ISpeechSettingsUi& settingsUi_;
    QWidget& dialogOwner_;
    // Usable without an engine: every line has a recording.
    bool recordedThrough() const { return recordings_.all(); }
    std::vector<BroadcastRecord> table_;
    BroadcastRecordings recordings_;
    std::vector<int> unplayable_;  // lines whose recording failed, ascending
    int32_t position_ = 0;
    bool speechAvailable_ = false;
};

}  // namespace zarumina
