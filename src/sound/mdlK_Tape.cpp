/*
 * Steps through a table of announcements: a step plays the sound chosen by the options or the
 * record, then speaks the record's text. attach() ties it to the program and its buttons,
 * StartSpeechEngine() finds out whether speech can be had, and LoadBroadcastData() fills the
 * table. position_ counts records from 1, and 0 means that none has been reached since loading.
 * Without attach() the table and the speech still work, but sounds and console are left alone.
 */
#include "sound/mdlK_Tape.h"

#include <QFile>

#include "Zarumina.h"
#include "console/frmCtl.h"
#include "options/frmOption.h"
#include "sound/SoundPlayer.h"
#include "sound/SpeechEngine.h"

namespace zarumina {

mdlK_Tape::mdlK_Tape(ISpeech& speech) : speech_(speech) {}

// Call this once: a second call would connect the buttons again and run each click twice. The
// handlers capture this object, so it must live as long as the buttons can be clicked.
void mdlK_Tape::attach(Zarumina& run) {
    run_ = &run;
    frmCtl& ctl = run.console();
    QObject::connect(ctl.cmdTapeNext, &QPushButton::clicked, ctl.cmdTapeNext,
                     [this] { cmdTapeNext_Click(); });
    QObject::connect(ctl.cmdTapeBack, &QPushButton::clicked, ctl.cmdTapeBack,
                     [this] { cmdTapeBack_Click(); });
    QObject::connect(ctl.cmdTapeStop, &QPushButton::clicked, ctl.cmdTapeStop,
                     [this] { cmdTapeStop_Click(); });
    QObject::connect(ctl.cmdTapeSet, &QPushButton::clicked, ctl.cmdTapeSet,
                     [this] { cmdTapeSet_Click(); });
}

void mdlK_Tape::StartSpeechEngine() {
    // The result is kept in speechAvailable_, which the speaking methods test instead of asking
    // the engine again.
    speechAvailable_ = speech_.create();
    if (run_ == nullptr) return;
    QGroupBox* group = run_->console().grpK_Tape;
    group->setTitle(speechAvailable_ ? QStringLiteral("音合使用可")
                                     : QStringLiteral("音合使用不可"));
    group->setEnabled(speechAvailable_);
}

void mdlK_Tape::ReleaseSpeechEngine() {
    speech_.release();
    speechAvailable_ = false;
}

void mdlK_Tape::LoadBroadcastData(const QString& folder, const QString& baseName) {
    QFile file(broadcastFilePath(folder, baseName));
    BroadcastParse parse;
    if (FileExists(file.fileName()) && file.open(QIODevice::ReadOnly)) {
        parse = readBroadcastData(file);
    } else {
        parse.error = QStringLiteral("missing");
    }
    // A file that is missing or cannot be parsed leaves the earlier table and position as they
    // were and disables the group.
    if (!parse.ok()) {
        if (run_ != nullptr) run_->console().grpK_Tape->setEnabled(false);
        return;
    }
    table_ = std::move(parse.records);
    // Before the first record, so the first BroadcastNext() reaches record 1.
    position_ = 0;
    // The group is enabled only with speech at hand, so StartSpeechEngine() has to run before the
    // load for this to take effect.
    if (speechAvailable_ && run_ != nullptr) {
        frmCtl& ctl = run_->console();
        ctl.grpK_Tape->setEnabled(true);
        for (QPushButton* b :
             {static_cast<QPushButton*>(ctl.cmdTapeNext),
              static_cast<QPushButton*>(ctl.cmdTapeBack), ctl.cmdTapeStop, ctl.cmdTapeSet})
            b->setEnabled(true);
    }
}

// Position 1 is table_[0]; 0 and positions past the end give nullptr, which the flag getters turn
// into 0. The pointer holds only until the next load replaces the table.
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

QString mdlK_Tape::flagSound(int16_t flag) const {
    if (run_ == nullptr || flag < 1 || flag > 3) return {};
    // Flags 1 to 3 select the fields 4 to 6; other flags mean no sound.
    return run_->options().txtSelectSound[static_cast<size_t>(3 + flag)]->text();
}

void mdlK_Tape::BroadcastNext() {
    ++position_;
    if (position_ > BroadcastCount()) {
        // Past the last record the position stays there, and nothing is played or spoken.
        position_ = BroadcastCount();
        return;
    }
    if (run_ != nullptr) {
        const frmOption& opt = run_->options();
        // With this option checked, field 3 is used for all records and their sound flags are
        // ignored.
        const QString sound = opt.Option2[2]->isChecked() ? opt.txtSelectSound[3]->text()
                                                          : flagSound(GetSoundFlag(position_));
        if (!sound.isEmpty())
            run_->sound().PlaySoundFile(sound, QStringLiteral("S3"), opt.Option7[0]->isChecked(),
                                        0);
    }
    SpeakBroadcast(position_);
}

void mdlK_Tape::BroadcastBack() {
    --position_;
    if (position_ < 1) {
        position_ = 1;
        return;
    }
    if (run_ != nullptr) {
        // Going back, the record's flag alone chooses the sound. If Option7[0] is checked, the
        // call returns when the sound has ended, so the speech follows it instead of overlapping.
        const QString sound = flagSound(GetSoundFlag(position_));
        if (!sound.isEmpty())
            run_->sound().PlaySoundFile(sound, QStringLiteral("S2"),
                                        run_->options().Option7[0]->isChecked(), 0);
    }
    SpeakBroadcast(position_);
}

void mdlK_Tape::SpeakBroadcast(int32_t position) {
    const BroadcastRecord* e = entry(position);
    if (e == nullptr || !speechAvailable_) return;
    speech_.stop();
    speech_.speak(e->Text);
    if (speech_.state() == -1) speech_.stop();
}

void mdlK_Tape::StopSpeech() {
    if (speechAvailable_) speech_.stop();
}

void mdlK_Tape::ShowSpeechSettings() {
    if (!speechAvailable_) return;
    QWidget* owner = run_ != nullptr ? static_cast<QWidget*>(&run_->console()) : nullptr;
    speech_.showSettings(owner, QStringLiteral("音声の調節"));
}

void mdlK_Tape::cmdTapeNext_Click() {
    BroadcastNext();
    // Read after the move, so the flag is that of the record just reached. Going forward passes 1
    // to the console, going back 0.
    if (GetStepFlag(GetBroadcastPosition()) == 1 && run_ != nullptr)
        run_->console().Command2_Click(1);
}

void mdlK_Tape::cmdTapeBack_Click() {
    BroadcastBack();
    if (GetStepFlag(GetBroadcastPosition()) == 1 && run_ != nullptr)
        run_->console().Command2_Click(0);
}

void mdlK_Tape::cmdTapeStop_Click() { StopSpeech(); }

void mdlK_Tape::cmdTapeSet_Click() { ShowSpeechSettings(); }

}  // namespace zarumina
