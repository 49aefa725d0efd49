#include "operations/StopDisplay.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "controls/PreviewPicture.h"
#include "data/Options.h"
#include "data/RouteRules.h"
#include "data/RunState.h"
#include "operations/mdlModel_000.h"
#include "platform/Timing.h"
#include "windows/Companion.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"

#include <algorithm>

namespace zarumina {

void redrawStopName(Form1& panel, const RunState& state) {
    ChimeiCtl_DX& line = panel.stopNameLine();
    QString name;
    line.SetChimei(name);
    name = state.Table.row(state.CurrentStop + 1).StopName;
    line.SetChimei(name);
}

std::vector<bool> StopDisplay::issuedTickets(int lastRow) const {
    // The ticket numbers the route issues, each the column of its fares.
    std::vector<bool> issued(1, false);
    const int rows = std::min<int>(state_.FareRecordCount, lastRow);
    for (int r = 1; r <= rows; ++r) {
        const int t = state_.Table.row(r).TicketNumber;
        if (t < 1 || t > kFareColumns) continue;
        if (issued.size() <= static_cast<size_t>(t)) issued.resize(static_cast<size_t>(t) + 1);
        issued[static_cast<size_t>(t)] = true;
    }
    return issued;
}

std::vector<int> StopDisplay::shownPages() const {
    const int cells = panel_.cellCount();
    std::vector<int> pages{1};
    if (panel_.pageIntervalMs() <= 0 || state_.FareRecordCount <= 0) return pages;
    // A ticket not yet issued at the stop shown has no fare there: a page of such tickets
    // only would show dark cells.
    const std::vector<bool> issued = issuedTickets(row_);
    const int highest = static_cast<int>(issued.size()) - 1;
    for (int p = 2; (p - 1) * cells < highest; ++p) {
        const int from = (p - 1) * cells + 1, to = std::min(p * cells, highest);
        for (int t = from; t <= to; ++t) {
            if (issued[static_cast<size_t>(t)]) {
                pages.push_back(p);
                break;
            }
        }
    }
    return pages;
}

void StopDisplay::showPage(int i) { showPageOf(shownPages(), i); }

void StopDisplay::showPageOf(const std::vector<int>& pages, int i) {
    if (i < 0 || i >= static_cast<int>(pages.size()) || row_ < 1) return;
    shown_ = i;
    pageShownAt_ = clock_.now();
    writeCells(pages);
}

void StopDisplay::pageTimerTick() {
    // The tick comes ten times a second: the pages, a walk over the fare table, are worked
    // out only when a page is due.
    if (console_.displayClearOn()) return;
    if (pageShownAt_.msecsTo(clock_.now()) < panel_.pageIntervalMs()) return;
    const std::vector<int> pages = shownPages();
    if (pages.size() < 2) return;
    showPageOf(pages, (shown_ + 1) % static_cast<int>(pages.size()));
}

void StopDisplay::setManualPaging(bool manual) {
    manualPaging_ = manual;
    updatePageTimer(shownPages().size() > 1);
}

void StopDisplay::updatePageTimer(bool paged) {
    if (!manualPaging_ && paged) {
        if (!pageTimer_.isActive()) pageTimer_.start(kPageTickMs);
    } else {
        pageTimer_.stop();
    }
}

void StopDisplay::writeCells(const std::vector<int>& pages) {
    RunState& st = state_;
    const int16_t row = row_;
    const FareRow rec = st.Table.row(row);
    const int page = pages[static_cast<size_t>(std::min<int>(shown_, pages.size() - 1))];
    const int cells = panel_.cellCount();
    const int offset = (page - 1) * cells;

    const bool lateNight = console_.lateNightOn();
    const int highest = static_cast<int>(issuedTickets().size()) - 1;
    auto write = [&](int k, int column) {
        K_Degit& cell = panel_.fareCell(k);
        if (column > Form1::kBaseCells && column > highest) {
            cell.ResetDegit(false);
            return;
        }
        const int16_t v = rec.fare(column);
        cell.setValue(lateNight ? lateNightFare(v) : v);
    };
    if (pages.size() > 1) {
        // Labels of this page; on a later page the cells before the start section's column
        // show 0, as the lamp test leaves them on the first.
        mdlModel_000::SeirikenNumSetFrom(panel_, options_.numberingMode(), options_.zeroPadBox(),
                                         offset + 1);
        for (int k = 1; k <= cells; ++k) {
            const int column = offset + k;
            if (column < st.StartSection) {
                if (page > 1) panel_.fareCell(k).setValue(0);
                continue;
            }
            write(k, column);
        }
        panel_.setPageMark(QStringLiteral("%1/%2").arg(shown_ + 1).arg(pages.size()));
    } else {
        for (int i = st.StartSection; i <= cells; ++i) write(i, i);
        if (!panel_.pageMark().isEmpty()) {
            // The route needed pages before: its labels come back as the mode writes them.
            panel_.setPageMark(QString());
            mdlModel_000::SeirikenNumSet(panel_, options_.numberingMode(), options_.zeroPadBox());
        }
    }

    // Information digits, after the fares: the later option wins a shared cell. A cell
    // list without a selection names the hidden cell 0. They keep their cells on every
    // page.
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
}

void StopDisplay::DispData(int16_t row) {
    RunState& st = state_;
    const FareRow rec = st.Table.row(row);
    row_ = row;
    shown_ = 0;
    pageShownAt_ = clock_.now();
    const std::vector<int> pages = shownPages();
    writeCells(pages);
    updatePageTimer(pages.size() > 1);

    const int dateMode = options_.printDateMode();
    QString date = dateMode == 0   ? dateMmDdYyyy(clock_.now().date())
                   : dateMode == 1 ? console_.RouteSetDate()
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
        console_.setSavedTsugiwaMode(mode);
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
