#include "operations/Stepping.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "data/Options.h"
#include "data/RunState.h"
#include "operations/StopDisplay.h"
#include "operations/mdlK_Tape.h"
#include "sound/SoundPlayer.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"

namespace zarumina {

void Stepping::Command2_Click(int index) {
    RunState& st = state_;
    // The current stop stays while the display is cleared, also for a step that the
    // speech group asks for after its announcement, when the clear came during it.
    if (console_.displayClearOn()) return;
    if (index == 1) {
        if (st.CurrentStop >= st.FareRecordCount - 1) return;
        ++st.CurrentStop;
    } else {
        if (st.CurrentStop <= 0) return;
        --st.CurrentStop;
    }

    // The step sound: always box 7, or boxes 8..10 by the value 1..3 of a fare column of
    // the new stop. A column list without a selection names no column: no sound.
    int box = -1;
    if (options_.stepSoundAlways()) {
        box = 7;
    } else {
        const int column = options_.stepSoundColumn() + 1;
        const int16_t x = st.Table.row(st.CurrentStop + 1).fare(column);
        if (x >= 1 && x <= 3) box = 7 + x;
    }
    if (box >= 0)
        sound_.PlaySoundFile(options_.soundFile(box), QStringLiteral("S2"),
                             options_.stepSoundSynchronous(), 0);

    stopDisplay_.DispData(static_cast<int16_t>(st.CurrentStop + 1));
}

void Stepping::Check1_Click() {
    if (console_.displayClearOn()) {
        QString empty;
        panel_.stopNameLine().SetChimei(empty);
        for (int k = 1; k <= panel_.cellCount(); ++k) panel_.fareCell(k).ResetDegit(false);
        panel_.stopClock();
        console_.setOperatingEnabled(false);
        console_.setSpeechGroupEnabled(false);
    } else {
        console_.setOperatingEnabled(true);
        panel_.resumeClock();
        console_.setSpeechGroupEnabled(tape_.SpeechAvailable());
        stopDisplay_.DispData(static_cast<int16_t>(state_.CurrentStop + 1));
    }
}

}  // namespace zarumina
