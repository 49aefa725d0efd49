/*
 * Copies the current option values into the panel's ticket labels, digits and stop-name line,
 * reading them anew on each call. The console supplies only its backlight state, which picks the
 * label colour and is applied once more through Backlight at the end.
 */
#include "operations/ApplyOptions.h"

#include "controls/ChimeiCtl_DX.h"
#include "data/Options.h"
#include "operations/Backlight.h"
#include "operations/mdlModel_000.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"

namespace zarumina {

void ApplyOptions::SetProp() {
    panel_.setTicketLabelsVisible(options_.ticketLabelsBox() != 0);
    mdlModel_000::SeirikenNumSet(panel_, options_.numberingMode(), options_.zeroPadBox());
    const int state = console_.backlightState();
    panel_.setTicketLabelColour(options_.ticketLabelColour(state));

    panel_.setDigitColours(options_.digitColour(0), options_.digitColour(1),
                           options_.digitColour(2));

    // New colours erase the drawn stop name, so callers redraw it afterwards, as
    // PanelView::applyLedPreset does.
    ChimeiCtl_DX& line = panel_.stopNameLine();
    line.setBackColor(options_.stopNameColour(0));
    line.setForeColor(options_.stopNameColour(1));
    line.setFontMode(options_.stopNameFontMode());
    line.setFontBold(options_.stopNameBold());
    line.setTsugiwaMode(options_.tsugiwaMode());
    line.setTsugiwaColor(options_.stopNameColour(2));
    line.setTsugiwaFontMode(options_.tsugiwaFontMode());
    line.setTsugiwaBold(options_.tsugiwaBold());

    backlight_.Option4_Click(state);
}

}  // namespace zarumina
