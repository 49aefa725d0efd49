#include "operations/StopDisplay.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "controls/PreviewPicture.h"
#include "data/RouteRules.h"
#include "data/RunState.h"
#include "platform/Timing.h"
#include "windows/Companion.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

namespace zarumina {

void StopDisplay::DispData(int16_t row) {
    RunState& st = state_;
    const FareRow rec = st.Table.row(row);

    const bool lateNight = console_.lateNightOn();
    for (int i = st.StartSection; i <= 18; ++i) {
        const int16_t v = rec.fare(i);
        panel_.fareCell(i).setValue(lateNight ? lateNightFare(v) : v);
    }

    // Information digits, after the fares: the later option wins a shared cell. A cell
    // list without a selection names the hidden cell 0.
    auto cellOf = [&](int list) -> K_Degit& {
        const int p = options_.infoDigitList(list);
        return panel_.fareCell(p >= 0 && p < 18 ? p + 1 : 0);
    };
    if (options_.infoDigitOn(0))
        cellOf(0).setValue(options_.infoDigitOn(4) ? row - 1 : static_cast<int>(row));
    if (options_.infoDigitOn(1)) cellOf(1).setValue(rec.TicketNumber);
    if (options_.infoDigitOn(2)) cellOf(2).setValue(st.RouteNumber);
    // A column list without a selection names no column: the digit shows 0.
    if (options_.infoDigitOn(3)) cellOf(3).setValue(rec.fare(options_.infoDigitList(4) + 1));

    const int dateMode = options_.printDateMode();
    QString date = dateMode == 0   ? dateMmDdYyyy(clock_.now().date())
                   : dateMode == 1 ? console_.RouteSetDate
                                   : options_.fixedPrintDate();

    PreviewPicture& preview = console_.preview();
    preview.clear();
    if (options_.ticketPreviewOn()) {
        QString name = rec.StopName;
        companion_.Zrv_DrawSeiriken(
            options_.ticketPlugin(), &preview.image(), name, date, timeHhMmSs(clock_.now().time()),
            static_cast<int32_t>(leadingNumber(st.RouteNumber)), rec.TicketNumber, row,
            static_cast<int16_t>(console_.companyIndex()));
        st.Table.SetFareData(row, 1, name);
        preview.update();
    }

    // The stop is on the panel whole (fares, digits, ticket, name) before pending events
    // run: a step run there, however long its sounds make it, leaves no older name beside
    // newer fares meanwhile, and draws its own stop whole in turn. The name's own yields
    // come with it drawn as well.
    ChimeiCtl_DX& line = panel_.stopNameLine();
    const int16_t mode = options_.tsugiwaMode();
    QString name = st.Table.row(row).StopName;
    if (row < 2) {
        console_.SavedTsugiwaMode = mode;
        line.setTsugiwaMode(0);
        line.SetChimei(name);
        line.setTsugiwaMode(mode);
    } else {
        line.setTsugiwaMode(mode);
        line.SetChimei(name);
    }
    sleeper_.yieldEvents();
}

}  // namespace zarumina
