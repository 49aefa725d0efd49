/*
 * Handles the console's input of a route and a section. Digit keys extend one of two labels,
 * KeypadTarget in the console remembers which between clicks, and keys and lists play a sound when
 * clicked.
 */
#include "core/RouteEntry.h"

#include "Zarumina.h"
#include "console/frmCtl.h"
#include "core/RouteRules.h"
#include "options/frmOption.h"
#include "sound/SoundPlayer.h"

namespace zarumina {
namespace {

void clickSound(Zarumina& run, size_t box) {
    run.sound().PlaySoundFile(run.options().txtSelectSound[box]->text(), QStringLiteral("S1"),
                              false, 0);
}

}  // namespace

void RouteEntry::Frame1_DblClick(int index) {
    frmCtl& ctl = run_.console();
    if (index != 0 && index != 1) return;
    ctl.EntryMode = static_cast<int16_t>(index);
    // Lowers the chosen frame beneath the other: index 0 puts Frame1[0] under Frame1[1].
    ctl.Frame1[static_cast<size_t>(index)]->stackUnder(ctl.Frame1[static_cast<size_t>(1 - index)]);
}

void RouteEntry::CommandButton1_Click(int index) {
    frmCtl& ctl = run_.console();
    clickSound(run_, 1);
    if (index >= 0 && index <= 9) {
        // At -1 the digits go to Label2[0], otherwise to Label2[2]; keys 10 and 11 switch the
        // target and empty its label.
        const bool route = ctl.KeypadTarget == -1;
        QLabel* target = ctl.Label2[route ? 0 : 2];
        target->setText(appendKeypadDigit(target->text(), index, route ? 5 : 3));
    } else if (index == 10) {
        ctl.KeypadTarget = -1;
        ctl.Label2[0]->clear();
    } else if (index == 11) {
        ctl.KeypadTarget = 0;
        ctl.Label2[2]->clear();
    }
}

void RouteEntry::List2_Click(int) { clickSound(run_, 1); }
void RouteEntry::List3_Click(int) { clickSound(run_, 0); }

}  // namespace zarumina
