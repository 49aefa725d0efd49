/*
 * Draws one stop in a fixed order: fares, then information digits, then the ticket preview, then
 * the stop name. Values come from the loaded table row and the run state, while the option window
 * and the console decide which of them appear and where. The order matters where steps share
 * something: the digits may overwrite fare cells, and the name is read from the table after the
 * preview has written to it.
 */
#include "core/StopDisplay.h"

#include "Zarumina.h"
#include "companion/Companion.h"
#include "console/frmCtl.h"
#include "core/RouteRules.h"
#include "options/frmOption.h"
#include "panel/ChimeiCtl_DX.h"
#include "panel/Form1.h"
#include "panel/K_Degit.h"
#include "platform/Timing.h"

namespace zarumina {

void StopDisplay::DispData(int16_t row) {
    RunState& st = run_.state();
    Form1& panel = run_.panel();
    frmCtl& ctl = run_.console();
    frmOption& opt = run_.options();
    const FareRecord& rec = st.Table.row(row);

    const bool lateNight = ctl.Check2->isChecked();
    // Cells before the start section are not written here and keep what they last showed; with
    // StartSection 5, cells 5 to 18 are set.
    for (int i = st.StartSection; i <= 18; ++i) {
        const int16_t v = rec.fare(i);
        panel.Degit[static_cast<size_t>(i)]->setValue(lateNight ? lateNightFare(v) : v);
    }

    // Information digits, after the fares: the later option wins a shared cell. A cell
    // list without a selection names the hidden cell 0.
    auto cellOf = [&](int list) {
        // List entries count from 0 and fare cells from 1, so entry 0 names cell 1 and entry 17
        // names cell 18.
        const int p = opt.Combo4[static_cast<size_t>(list)]->currentIndex();
        return panel.Degit[static_cast<size_t>(p >= 0 && p < 18 ? p + 1 : 0)];
    };
    auto on = [&](int box) { return frmOption::value(opt.Check3[static_cast<size_t>(box)]) == 1; };
    // Box 4 only changes how the row is counted: row 5 shows as 4 when it is checked, otherwise as
    // 5.
    if (on(0)) cellOf(0)->setValue(on(4) ? row - 1 : static_cast<int>(row));
    if (on(1)) cellOf(1)->setValue(rec.TicketNumber);
    if (on(2)) cellOf(2)->setValue(st.RouteNumber);
    // A column list without a selection names no column: the digit shows 0.
    if (on(3)) cellOf(3)->setValue(rec.fare(opt.Combo4[4]->currentIndex() + 1));

    QString date = opt.Option4[0]->isChecked()   ? dateMmDdYyyy(run_.clock().now().date())
                   : opt.Option4[1]->isChecked() ? ctl.RouteSetDate
                                                 : opt.Label10->text();

    // Cleared even when the preview is off, so that no ticket of an earlier stop stays on view.
    ctl.picSeirikenPrev->clear();
    if (frmOption::value(opt.chkUseSeiriPrev) == 1) {
        QString name = rec.StopName;
        run_.companion().Zrv_DrawSeiriken(
            opt.txtSeiriPlgDir->text(), &ctl.picSeirikenPrev->image(), name, date,
            timeHhMmSs(run_.clock().now().time()),
            static_cast<int32_t>(leadingNumber(st.RouteNumber)), rec.TicketNumber, row,
            static_cast<int16_t>(ctl.Combo1->currentIndex()));
        st.Table.SetFareData(row, 1, name);
        ctl.picSeirikenPrev->update();
    }

    run_.sleeper().yieldEvents();

    ChimeiCtl_DX* line = panel.ChimeiCtl;
    const int16_t mode = static_cast<int16_t>(opt.Combo6->currentIndex());
    // Fetched again instead of reusing the preview's copy, because SetFareData and yieldEvents
    // have run since then.
    QString name = st.Table.row(row).StopName;
    if (row < 2) {
        // For row 1 the mode must be 0 while SetChimei runs and is put back right after. The
        // chosen mode is also kept in the console, since the line itself briefly loses it.
        ctl.SavedTsugiwaMode = mode;
        line->setTsugiwaMode(0);
        line->SetChimei(name);
        line->setTsugiwaMode(mode);
    } else {
        line->setTsugiwaMode(mode);
        line->SetChimei(name);
    }
}

}  // namespace zarumina
