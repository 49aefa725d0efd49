#pragma once
// A route's fare data made from the forms in which fares are published: the stops in
// travel order with the ticket number each issues, and the fare between any two of them.
//
// At stop i the record holds, for each ticket number k (Fares(k), the cell under ticket
// label k):
//   - the fare from the first earlier stop that issues ticket k to stop i, when ticket k
//     has been issued before stop i (also when stop i issues the same number itself);
//   - 0 when ticket k has not been issued yet (the cell shows nothing);
//   - -1 in every column beyond both the route's highest ticket number and the panel's
//     18 cells (no such ticket at all).
// The demo routes are written this way.
//
// The triangular fare table (運賃表) as a spreadsheet saves it (CSV, UTF-8 or Shift-JIS):
//
//   ,みなと駅前,本町,市役所前           line 1: a corner cell, then the stops along the top
//   みなと駅前                          then one line per stop: its name down the side,
//   本町,170                            then the fares from the stops along the top:
//   市役所前,170,170                    row i column j is the fare from stop j to stop i
//
// A second column headed "整理券" gives each stop's ticket number (numbers shared by
// neighbouring stops, rising along the route); without it stop k issues ticket k. A
// blank cell or "-" is no fare. Cells on and above the diagonal are not read (a square
// table of both directions converts too). Lines whose cells are all blank are skipped.

#include "data/FareCsvNames.h"
#include "data/FareFile.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace zarumina {

// The panel's fare cells: ticket numbers above this are legal data but never shown.
inline constexpr int kPanelCells = 18;

struct RouteStop {
    QString name;
    int ticket = 0;  // 1..150
};

struct FareImportError {
    int line = 0;  // 1-based line of the input, 0 for the whole input
    QString cell;  // "C4" when one cell is at fault
    QString message;
};

struct FareImport {
    std::vector<RawFareRecord> records;
    QStringList warnings;
};

// The records of stops whose fares fare(j, i) gives (0-based stops, j < i; nothing when
// there is no fare, written as 0). warnings gets one line for every ticket number whose
// stops would show different fares at a later stop (the first stop's fare is written).
// Fails on a name Shift-JIS cannot hold or a ticket number outside 1..150.
Read<FareImport, FareImportError> recordsFromFares(
    const std::vector<RouteStop>& stops,
    const std::function<std::optional<int16_t>(size_t from, size_t to)>& fare);

// Parses a triangular fare table (see above); errors name the line and cell. The stop names
// are matched along the top and down the side as written, and written to the records as
// width asks.
Read<FareImport, FareImportError> importFareTable(QStringView text,
                                                  NameWidth width = NameWidth::Keep);

// What zfdtool says of tickets the 18-cell panel shows only in pages: one line per ticket
// number above 18 with the stops that issue it and the page that shows it; empty when
// every number fits.
QStringList ticketsBeyondPanel(const std::vector<RawFareRecord>& records);

// How the panel sizes (18, 24, ... 48 cells) show a route whose stops issue these
// tickets: the smallest size that shows every ticket on one page (0: none does, the
// route is shown in pages at every size), and the pages of the 18-cell panel (page p
// showing tickets 18 (p - 1) + 1 .. 18 p, a page without an issued ticket skipped).
struct PanelFit {
    int wholeAt = 18;
    int pagesAt18 = 1;
};
PanelFit panelFit(const std::vector<RawFareRecord>& records);
// The 1-based page of the 18-cell panel that shows ticket t (pages without a ticket
// skipped, as the panel skips them).
int pageAt18(const std::vector<RawFareRecord>& records, int ticket);
// zfdtool check's line of it: "panel: ..."; empty when 18 cells show the route whole.
QString panelFitLine(const std::vector<RawFareRecord>& records);

}  // namespace zarumina
