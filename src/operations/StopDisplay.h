#pragma once
// DispData: puts one stop onto the panel — the fares from the start section's cell on
// (doubled for late-night fares), the information digits, the ticket preview and the
// stop name (without "次は" for the first stop of the data).
//
// Fares in pages: when the route issues a ticket whose fare column has no cell (its
// number above the panel's cell count), the panel shows its fares in pages of a cell
// count each, page p (1-based) the columns (p - 1) N + 1 .. p N under the labels the
// numbering mode gives those positions, with the page mark "i/n" in the panel's corner.
// Pages without a ticket issued by the stop shown (at it or at a stop before it) are
// skipped, as their cells would all be dark; page 1 is always shown. Each page stays
// for the panel's page time; DispData (a route, a step, display clear ending) starts
// again on page 1. With paging off, or no ticket beyond the cells, the panel shows its
// cells as without pages and no mark. A cell past the 18th whose column is beyond every
// ticket the route issues is dark, as a cell of no ticket at all (the file's -1 there
// is its filler, no fare).

#include <QDateTime>
#include <QTimer>

#include <cstdint>
#include <vector>

namespace zarumina {

class Form1;
class frmCtl;
class Options;
class IClock;
class ICompanion;
class ISleeper;
struct RunState;

class StopDisplay {
public:
    StopDisplay(RunState& state, Form1& panel, frmCtl& console, const Options& options,
                ICompanion& companion, IClock& clock, ISleeper& sleeper)
        : state_(state),
          panel_(panel),
          console_(console),
          options_(options),
          companion_(companion),
          clock_(clock),
          sleeper_(sleeper) {
        QObject::connect(&pageTimer_, &QTimer::timeout, [this] { pageTimerTick(); });
    }
    // row: a loaded row 1..301 of the fare table. Pending events run only once the whole
    // stop is on the panel, so that a step clicked meanwhile never leaves an older name
    // over newer fares, however long the steps run there take.
    void DispData(int16_t row);

    // The pages the current route shows (1-based page numbers, page 1 first); one page
    // when it needs none or paging is off.
    std::vector<int> shownPages() const;
    // Which of shownPages() is on the panel (0-based).
    int shownPage() const { return shown_; }
    // Shows entry i of shownPages() (ignored when there is none such); the page time
    // starts again from now.
    void showPage(int i);
    // What the page timer does: the next page once the page time has passed on the clock.
    void pageTimerTick();
    // With manual paging (a tool that times its own frames) no page timer runs and only
    // showPage() turns the pages.
    void setManualPaging(bool manual);
    // The page timer's period (a fraction of the shortest page time).
    static constexpr int kPageTickMs = 100;

private:
    // The cells of page entry shown_ of pages, the route's shownPages() worked out once by
    // the caller.
    void writeCells(const std::vector<int>& pages);
    void showPageOf(const std::vector<int>& pages, int i);
    // Index t is whether the route issues ticket t at one of its stops 1..lastRow (its
    // size: the highest number + 1); by default at any of its stops.
    std::vector<bool> issuedTickets(int lastRow = INT16_MAX) const;
    // The timer runs while there are pages to turn and no one turns them by hand.
    void updatePageTimer(bool paged);

    int16_t row_ = 0;  // the row shown
    int shown_ = 0;
    bool manualPaging_ = false;
    QDateTime pageShownAt_;
    QTimer pageTimer_;
    RunState& state_;
    Form1& panel_;
    frmCtl& console_;
    const Options& options_;
    ICompanion& companion_;
    IClock& clock_;
    ISleeper& sleeper_;
};

// The current stop's name drawn again from an empty line, so that it shows in the options
// now in force (after the options' "OK", after an LED colour preset). Before any route the
// fare table's first row has an empty name: the line stays empty.
void redrawStopName(Form1& panel, const RunState& state);

}  // namespace zarumina
