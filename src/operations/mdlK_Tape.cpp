#include "operations/mdlK_Tape.h"

#include <QFile>

#include <algorithm>

#include "data/Options.h"
#include "platform/Files.h"
#include "sound/SoundPlayer.h"
#include "sound/SpeechEngine.h"
#include "windows/SpeechSettingsDialog.h"

namespace zarumina {

mdlK_Tape::mdlK_Tape(ISpeech& speech, ISoundPlayer& sound, const Options& options,
                     ISpeechSettingsUi& settingsUi, QWidget& dialogOwner)
    : speech_(speech),
      sound_(sound),
      options_(options),
      settingsUi_(settingsUi),
      dialogOwner_(dialogOwner) {}

void mdlK_Tape::StartSpeechEngine() {
    speechAvailable_ = speech_.create();
    emit speechAvailable(speechAvailable_);
    if (!speechAvailable_ && recordedThrough()) emit groupUsable(true);
}

void mdlK_Tape::noticeLostEngine() {
    // An engine that finishes starting at its first use and fails there is an engine that
    // could not be created: the group shows so from now on.
    if (!speechAvailable_ || speech_.created()) return;
    speechAvailable_ = false;
    emit speechAvailable(false);
    if (recordedThrough()) emit groupUsable(true);
}

// Sends no signal, unlike a lost engine. The table and position stay.
void mdlK_Tape::ReleaseSpeechEngine() {
    speech_.release();
    speechAvailable_ = false;
}

void mdlK_Tape::LoadBroadcastData(const QString& folder, const QString& baseName) {
    // The user's readings of the folder go to the engine whatever becomes of the file:
    // they change how names sound, never what is loaded.
    speech_.setReadings(loadReadings(folder));
    // Only a regular file is read; a missing one or anything else is silence.
    QFile file;
    BroadcastParse parse;
    const QString path = broadcastFilePath(folder, baseName);
    if (openRegularFile(file, path).ok()) {
        parse = readBroadcastData(file);
    } else {
        parse.error = QStringLiteral("missing");
    }
    if (!parse.ok()) {
        emit groupUsable(false);
        return;
    }
    table_ = std::move(parse.records);
    position_ = 0;
    recordings_ = findRecordings(path, BroadcastCount());
    unplayable_.clear();
    if (speechAvailable_ || recordedThrough()) emit groupUsable(true);
}

// The pointer leads into table_ and is invalid once another load replaces the table.
const BroadcastRecord* mdlK_Tape::entry(int32_t position) const {
    if (position < 1 || position > BroadcastCount()) return nullptr;
    return &table_[static_cast<size_t>(position - 1)];
}

int16_t mdlK_Tape::GetSoundFlag(int32_t position) const {
    const BroadcastRecord* e = entry(position);
    return e != nullptr ? e->SoundFlag : 0;
}

int16_t mdlK_Tape::GetStepFlag(int32_t position) const {
    const BroadcastRecord* e = entry(position);
    return e != nullptr ? e->StepFlag : 0;
}

// Flag 2 gives sound file 5. File 3 is left out here because BroadcastNext uses it when the option
// asks for one sound before every entry.
QString mdlK_Tape::flagSound(int16_t flag) const {
    if (flag < 1 || flag > 3) return {};
    return options_.soundFile(3 + flag);
}

void mdlK_Tape::BroadcastNext() {
    ++position_;
    // With 3 entries, a step from 3 makes 4, is set back to 3 and ends silently.
    if (position_ > BroadcastCount()) {
        position_ = BroadcastCount();
        return;
    }
    const QString sound =
        options_.preSoundAlways() ? options_.soundFile(3) : flagSound(GetSoundFlag(position_));
    if (!sound.isEmpty())
        sound_.PlaySoundFile(sound, QStringLiteral("S3"), options_.preSoundSynchronous(), 0);
    SpeakBroadcast(position_);
}

void mdlK_Tape::BroadcastBack() {
    // From 0 or 1 this ends on 1 without sound or speech.
    --position_;
    if (position_ < 1) {
        position_ = 1;
        return;
    }
    const QString sound = flagSound(GetSoundFlag(position_));
    if (!sound.isEmpty())
        sound_.PlaySoundFile(sound, QStringLiteral("S2"), options_.preSoundSynchronous(), 0);
    SpeakBroadcast(position_);
}

void mdlK_Tape::SpeakBroadcast(int32_t position) {
    const BroadcastRecord* e = entry(position);
    if (e == nullptr) return;
    const bool failedBefore = std::binary_search(unplayable_.begin(), unplayable_.end(), position);
    const QString recording = failedBefore ? QString() : recordings_.file(position);
    if (!recording.isEmpty()) {
        if (speech_.playRecording(recording)) return;
        unplayable_.insert(std::upper_bound(unplayable_.begin(), unplayable_.end(), position),
                           position);
    }
    if (!speechAvailable_) return;
    speech_.stop();
    speech_.speak(e->Text);
    if (speech_.state() == -1) speech_.stop();
    noticeLostEngine();
}

void mdlK_Tape::StopSpeech() {
    if (speechAvailable_ || recordings_.recorded() > 0) speech_.stop();
}

RecordingsStatus mdlK_Tape::recordingsStatus() const {
    RecordingsStatus s;
    if (table_.empty()) return s;
    s.folder = recordings_.folder;
    s.lines = BroadcastCount();
    s.recorded = recordings_.recorded();
    s.missing = recordings_.missing();
    s.unplayable = unplayable_;
    return s;
}

void mdlK_Tape::ShowSpeechSettings() {
    if (!speechAvailable_) return;
    settingsUi_.showSpeechSettings(&dialogOwner_, QStringLiteral("音声の調節"), recordingsStatus());
    noticeLostEngine();
}

void mdlK_Tape::cmdTapeNext_Click() {
    BroadcastNext();
    if (GetStepFlag(GetBroadcastPosition()) == 1) emit stepRequested(1);
}

void mdlK_Tape::cmdTapeBack_Click() {
    BroadcastBack();
    if (GetStepFlag(GetBroadcastPosition()) == 1) emit stepRequested(0);
}

void mdlK_Tape::cmdTapeStop_Click() { StopSpeech(); }

void mdlK_Tape::cmdTapeSet_Click() { ShowSpeechSettings(); }

}  // namespace zarumina
