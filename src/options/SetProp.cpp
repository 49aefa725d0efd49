// Applying the options to the panel: the only way options reach the panel's controls.
#include "Zarumina.h"
#include "console/frmCtl.h"
#include "options/frmOption.h"
#include "panel/ChimeiCtl_DX.h"
#include "panel/Form1.h"
#include "panel/K_Degit.h"
#include "panel/mdlModel_000.h"

namespace zarumina {

// Reads the option widgets afresh on each call and rewrites the panel settings from them, changed
// or not; no old values are compared.
void frmOption::SetProp() {
    Form1& panel = run_.panel();
    frmCtl& ctl = run_.console();

    // A partly checked box reads as 2 and still shows the labels, unlike the bold boxes below,
    // which need exactly 1.
    const bool labelsVisible = value(Check1) != 0;
    for (size_t i = 1; i <= 18; ++i) panel.lblSeiriNum[i]->setVisible(labelsVisible);
    mdlModel_000::SeirikenNumSet(run_, static_cast<int16_t>(Combo2->currentIndex()),
                                 static_cast<int16_t>(value(Check2)));

    // Stays 0, which is black, if none of the three buttons is checked.
    Bgr labelColour = 0;
    for (size_t i = 0; i < 3; ++i)
        if (ctl.Option4[i]->isChecked()) labelColour = Command5[i]->BackColor();
    for (size_t i = 1; i <= 18; ++i) {
        // Starting from the label's own palette keeps its other colour roles; only the text colour
        // changes.
        QPalette p = panel.lblSeiriNum[i]->palette();
        p.setColor(QPalette::WindowText, toQColor(labelColour));
        panel.lblSeiriNum[i]->setPalette(p);
    }

    auto colourDigits = [&](K_Degit* d) {
        d->setBackColor(Command8[0]->BackColor());
        d->setBaseForeColor(Command8[1]->BackColor());
        d->setDegitForeColor(Command8[2]->BackColor());
    };
    // Starts at 1 because cell 0 is the hidden one; both clock fields get the same three colours.
    for (size_t i = 1; i <= 18; ++i) colourDigits(panel.Degit[i]);
    for (K_Degit* d : panel.TimeDegit) colourDigits(d);

    ChimeiCtl_DX* line = panel.ChimeiCtl;
    line->setBackColor(Command9[0]->BackColor());
    line->setForeColor(Command9[1]->BackColor());
    line->setFontMode(static_cast<int16_t>(Combo3->currentIndex()));
    line->setFontBold(value(Check4) == 1);
    line->setTsugiwaMode(static_cast<int16_t>(Combo6->currentIndex()));
    line->setTsugiwaColor(Command9[2]->BackColor());
    line->setTsugiwaFontMode(static_cast<int16_t>(Combo5->currentIndex()));
    line->setTsugiwaBold(value(Check5) == 1);

    // With neither button 0 nor button 1 checked, the index falls to 2 without a test of button 2.
    const int index = ctl.Option4[0]->isChecked() ? 0 : ctl.Option4[1]->isChecked() ? 1 : 2;
    ctl.Option4_Click(index);
}

}  // namespace zarumina
