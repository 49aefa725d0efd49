/*
 * Lets the user edit one fare cell's digit settings and, once accepted, spreads them over the
 * whole panel.
 */
#include "operations/PanelCommands.h"

#include "controls/K_Degit.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"

namespace zarumina {

void PanelCommands::Degit_DblClick(int index) {
    K_Degit& cell = panel_.fareCell(index);
    if (!cell.UserSet()) return;
    console_.setEnabled(false);
    if (cell.ShowSetDlg() == 1) {
        const int16_t zeroMode = cell.ZeroMode(), shift = cell.Shift(), fillZero = cell.FillZero();
        for (int k = 1; k <= Form1::kMaxCells; ++k) {
            K_Degit& c = panel_.fareCell(k);
            // The value is read before the settings change and set again after them, so the cell
            // shows the same value under its new settings.
            const QVariant value = c.Value();
            c.setShift(shift);
            c.setFillZero(fillZero);
            c.setZeroMode(zeroMode);
            c.setValue(value);
        }
    }
    console_.setEnabled(true);
}

}  // namespace zarumina
