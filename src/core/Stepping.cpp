/*
 * Moves the zero-based current stop one row along the loaded data, and blanks or restores the
 * panel. A step changes CurrentStop first, then picks the step sound from the new stop's row, then
 * has the console redraw that row. Blanking leaves CurrentStop alone, so switching back redraws
 * the stop that was current.
 */
#include "core/Stepping.h"

#include "Zarumina.h"
#include "console/frmCtl.h"
#include "options/frmOption.h"
#include "panel/ChimeiCtl_DX.h"
#include "panel/Form1.h"
#include "panel/K_Degit.h"
#include "sound/Broadcast.h"
#include "sound/SoundPlayer.h"

namespace zarumina {

void Stepping::Command2_Click(int index) {
    RunState& st = run_.state();
    frmOption& opt = run_.options();
    if (index == 1) {
        // With FareRecordCount 3 the last index is 2, which shows row 3; a further step would name
        // a row that is not loaded.
        if (st.CurrentStop >= st.FareRecordCount - 1) return;
        ++st.CurrentStop;
    } else {
        if (st.CurrentStop <= 0) return;
        --st.CurrentStop;
    }

    // The step sound: always box 7, or boxes 8..10 by the value 1..3 of a fare column of
    // the new stop. A column list without a selection names no column: no sound.
    const QLineEdit* box = nullptr;
    if (opt.Option2[0]->isChecked()) {
        box = opt.txtSelectSound[7];
    } else {
        const int column = opt.Combo1->currentIndex() + 1;
        const int16_t x = st.Table.row(st.CurrentStop + 1).fare(column);
        // A value of 2 gives box 9; a value outside 1 to 3 leaves box null and the step silent.
        if (x >= 1 && x <= 3) box = opt.txtSelectSound[static_cast<size_t>(7 + x)];
    }
    if (box)
        run_.sound().PlaySoundFile(box->text(), QStringLiteral("S2"), opt.Option6[0]->isChecked(), 0);

    run_.console().DispData(static_cast<int16_t>(st.CurrentStop + 1));
}

void Stepping::Check1_Click() {
    frmCtl& ctl = run_.console();
    Form1& panel = run_.panel();
    // The operating controls that display clear locks.
    QWidget* const locked[] = {ctl.Frame1[0], ctl.Frame1[1], ctl.Command2[0], ctl.Command2[1],
                                     ctl.Frame6};
    auto setLocked = [&](bool enabled) {
        for (QWidget* w : locked) w->setEnabled(enabled);
    };
    if (ctl.Check1->isChecked()) {
        QString empty;
        panel.ChimeiCtl->SetChimei(empty);
        for (size_t k = 1; k <= 18; ++k) panel.Degit[k]->ResetDegit(false);
        panel.Timer1.stop();
        for (K_Degit* d : panel.TimeDegit) d->setValue(QString());
        setLocked(false);
        ctl.grpK_Tape->setEnabled(false);
    } else {
        setLocked(true);
        // isVisibleTo asks whether the digit would show if the panel were shown, so a hidden panel
        // does not keep the timer from restarting.
        if (panel.TimeDegit[0]->isVisibleTo(&panel)) panel.Timer1.start();
        ctl.grpK_Tape->setEnabled(run_.broadcast().SpeechAvailable());
        ctl.DispData(static_cast<int16_t>(run_.state().CurrentStop + 1));
    }
}

}  // namespace zarumina
