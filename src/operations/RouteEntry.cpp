/*
 * Turns keypad clicks into digits on the console's read-outs and sends the entry frames behind one
 * another. KeypadTarget, kept in the console, carries the choice from click to click: -1 means the
 * route, any other value the section.
 */
#include "operations/RouteEntry.h"

#include "data/Options.h"
#include "data/RouteRules.h"
#include "sound/SoundPlayer.h"
#include "windows/frmCtl.h"

namespace zarumina {

void RouteEntry::clickSound(int box) {
    sound_.PlaySoundFile(options_.soundFile(box), QStringLiteral("S1"), false, 0);
}

void RouteEntry::Frame1_DblClick(int index) {
    if (index != 0 && index != 1) return;
    console_.EntryMode = static_cast<int16_t>(index);
    console_.sendEntryFrameBehind(index);
}

void RouteEntry::CommandButton1_Click(int index) {
    // The click sounds before the index is looked at, so an index outside 0 to 11 sounds but
    // changes nothing.
    clickSound(1);
    if (index >= 0 && index <= 9) {
        if (console_.KeypadTarget == -1)
            console_.setRouteReadout(appendKeypadDigit(console_.routeReadout(), index, 5));
        else
            console_.setSectionReadout(appendKeypadDigit(console_.sectionReadout(), index, 3));
    } else if (index == 10) {
        console_.KeypadTarget = -1;
        console_.setRouteReadout({});
    } else if (index == 11) {
        console_.KeypadTarget = 0;
        console_.setSectionReadout({});
    }
}

void RouteEntry::List2_Click(int) { clickSound(1); }
void RouteEntry::List3_Click(int) { clickSound(0); }

}  // namespace zarumina
