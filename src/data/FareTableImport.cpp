/*
 * Turns a triangular fare table in CSV into fare file records and reports how a route's ticket
 * numbers fit the 18-cell panel. importFareTable collects the non-blank lines, checks the names
 * along the top against those down the side, and gathers stops and fares; recordsFromFares then
 * builds one record per stop from them. The first error ends the conversion without records, while
 * differing fares under one ticket number only add warnings. The panel functions need just the
 * finished records and take their page layout from pagesWithTickets, so their page counts agree.
 */
#include "data/FareTableImport.h"

#include "data/CsvSplitter.h"
#include "data/CsvTable.h"
#include "platform/Cp932.h"

#include <algorithm>
#include <map>

namespace zarumina {

namespace {

// Expects text from normalisedCell, which has already turned a full-width hyphen into "-" but
// leaves the other dashes listed here as they are.
bool isNoFare(const QString& cell) {
    static const QStringList dashes{QStringLiteral("-"), QStringLiteral("―"), QStringLiteral("—"),
                                    QStringLiteral("‐"), QStringLiteral("−"), QStringLiteral("ー")};
    return cell.isEmpty() || dashes.contains(cell);
}

// A cell as a spreadsheet may format it: full-width digits, spaces, a thousands comma
// inside quotes, a trailing 円.
QString normalisedCell(const QString& cell) {
    // The first trim must precede the test for 円 so that "170円 " matches; the last one removes the
    // space left by "170 円". "１，２３０円" becomes "1,230円", then "1230". A lone 円 ends up empty, which
    // counts as no fare.
    QString t = cell.normalized(QString::NormalizationForm_KC).trimmed();
    if (t.endsWith(u'円')) t.chop(1);
    t.remove(u',');
    return t.trimmed();
}

// Only ASCII digits pass, so a sign or decimal point gives nothing. Six digits at most keep toInt
// within range; the limits of a ticket or fare are left to the caller.
std::optional<int> wholeNumber(const QString& t) {
    if (t.isEmpty() || t.size() > 6) return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return t.toInt();
}

bool blankRecord(const QStringList& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](const QString& f) { return f.trimmed().isEmpty(); });
}

}  // namespace

// Each record looks back at the stops before it, so fare is called only with from < to.
Read<FareImport, FareImportError> recordsFromFares(
    const std::vector<RouteStop>& stops,
    const std::function<std::optional<int16_t>(size_t from, size_t to)>& fare) {
    auto fail = [&](const QString& message) -> Read<FareImport, FareImportError> {
        return {std::nullopt, {0, {}, message}};
    };
    if (stops.size() > static_cast<size_t>(kTableRows))
        return fail(QStringLiteral("%1 stops: the fare table holds at most %2")
                        .arg(stops.size())
                        .arg(kTableRows));
    // All ticket numbers are checked before any record is built, since the cast to int16_t and the
    // choice of the -1 columns rely on them.
    int highest = 0;
    for (const RouteStop& s : stops) {
        if (s.ticket < 1 || s.ticket > kFareColumns)
            return fail(QStringLiteral("%1: ticket number %2 outside 1..%3")
                            .arg(s.name)
                            .arg(s.ticket)
                            .arg(kFareColumns));
        highest = std::max(highest, s.ticket);
    }
    // With a highest ticket of 5, columns 6..18 stay 0 and 19..150 get -1; with 23, the -1 columns
    // start at 24.
    const int lastColumn = std::max(highest, kPanelCells);
    FareImport out;
    std::map<int, size_t> firstIssuer;  // ticket number -> first stop issuing it so far
    for (size_t i = 0; i < stops.size(); ++i) {
        RawFareRecord rec;
        qsizetype bad = 0;
        const auto name = cp932::encode(stops[i].name, &bad);
        // On failure, bad is used as the index of the offending character. toUcs4 reads a whole
        // code point there, so a surrogate pair is reported as one number.
        if (!name)
            return fail(
                QStringLiteral("stop %1 \"%2\": character U+%3 cannot be written in "
                               "Shift-JIS")
                    .arg(i + 1)
                    .arg(stops[i].name)
                    .arg(static_cast<uint>(QStringView(stops[i].name).mid(bad).toUcs4().value(0)),
                         4, 16, QLatin1Char('0')));
        // The file keeps the name's length in an unsigned 16-bit field.
        if (name->size() > 0xFFFF) return fail(QStringLiteral("stop %1: name too long").arg(i + 1));
        rec.name = *name;
        rec.ticketNumber = static_cast<int16_t>(stops[i].ticket);
        for (int k = 1; k <= kFareColumns; ++k) {
            int16_t& cell = rec.fares[static_cast<size_t>(k - 1)];
            if (k > lastColumn) {
                cell = -1;
                continue;
            }
            const auto issuer = firstIssuer.find(k);
            if (issuer == firstIssuer.end()) continue;  // not issued yet: 0
            // With tickets 1, 1, 2, column 1 of the third stop takes the fare from the first stop,
            // say 170. If the second stop's fare is 150, 170 stays and a warning is added. A
            // missing fare compares as 0, so it can differ too.
            cell = fare(issuer->second, i).value_or(0);
            // Other holders of the same number board later; the panel can show one fare.
            for (size_t j = issuer->second + 1; j < i; ++j) {
                if (stops[j].ticket != k) continue;
                const int16_t other = fare(j, i).value_or(0);
                if (other != cell)
                    out.warnings.append(
                        QStringLiteral("ticket %1 at %2: the fare from %3 is %4, from %5 %6; "
                                       "the panel shows %4")
                            .arg(k)
                            .arg(stops[i].name, stops[issuer->second].name)
                            .arg(cell)
                            .arg(stops[j].name)
                            .arg(other));
            }
        }
        // Must follow the column loop: entered earlier, a stop could find itself as issuer and ask
        // for a fare from itself. try_emplace leaves an existing entry alone, so the first holder
        // of a number stays.
        firstIssuer.try_emplace(stops[i].ticket, i);
        out.records.push_back(std::move(rec));
    }
    return {std::move(out)};
}

// Names and ticket numbers are checked here as well as in recordsFromFares, because only here are
// the line and cell known for the message.
Read<FareImport, FareImportError> importFareTable(QStringView text, NameWidth width) {
    auto fail = [&](int line, const QString& cell,
                    const QString& message) -> Read<FareImport, FareImportError> {
        return {std::nullopt, {line, cell, message}};
    };
    CsvSplitter splitter(text);
    std::vector<CsvRecord> rows;
    while (auto rec = splitter.next()) {
        if (blankRecord(rec->fields)) continue;
        // rows also holds the header, so a full table is 302 entries; the next non-blank line is
        // refused.
        if (rows.size() > static_cast<size_t>(kTableRows))
            return fail(
                rec->line, {},
                QStringLiteral("more than %1 stops: the fare table holds no more").arg(kTableRows));
        rows.push_back(std::move(*rec));
    }
    // The loop above also stops at a splitter error, so this is asked before rows is used.
    if (const auto& e = splitter.error()) return fail(e->line, {}, e->message);
    if (rows.empty()) return fail(0, {}, QStringLiteral("no lines"));

    // The header: a corner cell, an optional ticket column, the stops along the top.
    QStringList top = rows[0].fields;
    while (!top.isEmpty() && top.last().trimmed().isEmpty()) top.removeLast();
    const bool ticketColumn = top.size() > 1 && top[1]
                                                    .normalized(QString::NormalizationForm_KC)
                                                    .trimmed()
                                                    .startsWith(QStringLiteral("整理券"));
    const int first = ticketColumn ? 2 : 1;  // the column of stop 1's fares
    const int headerLine = rows[0].line;
    const size_t n = rows.size() - 1;
    if (n < 2)
        return fail(headerLine, {},
                    QStringLiteral("a route has at least 2 stops; the "
                                   "table lists %1")
                        .arg(n));
    const int named = static_cast<int>(top.size()) - first;
    // The last stop may be missing along the top, since no fare starts there: for 4 stops, 3 or 4
    // names pass.
    if (named + 1 < static_cast<int>(n))
        return fail(headerLine, {},
                    QStringLiteral("%1 stops along the top for %2 stops down the side")
                        .arg(std::max(named, 0))
                        .arg(n));
    if (named > static_cast<int>(n))
        return fail(headerLine, cellName(first + static_cast<int>(n), headerLine),
                    QStringLiteral("\"%1\" along the top has no line down the side")
                        .arg(top[first + static_cast<int>(n)].trimmed()));

    std::vector<RouteStop> stops;
    // fares[i][j] is the fare from stop j to stop i, and row i has room for the i earlier stops
    // only. An entry never assigned is written as 0.
    std::vector<std::vector<std::optional<int16_t>>> fares(n);
    for (size_t i = 0; i < n; ++i) {
        const CsvRecord& row = rows[i + 1];
        const QString name = row.fields.value(0).trimmed();
        if (name.isEmpty())
            return fail(row.line, cellName(0, row.line), QStringLiteral("no stop name"));
        if (qsizetype bad = 0; !cp932::encode(name, &bad))
            return fail(row.line, cellName(0, row.line),
                        QStringLiteral("\"%1\": character U+%2 cannot be written in Shift-JIS, "
                                       "the fare file's code")
                            .arg(name)
                            .arg(static_cast<uint>(QStringView(name).mid(bad).toUcs4().value(0)), 4,
                                 16, QLatin1Char('0')));
        // Names are compared before any widening, so "テスト300" and "テスト３００" do not match.
        if (static_cast<int>(i) < named) {
            const QString atTop = top[first + static_cast<int>(i)].trimmed();
            if (atTop != name)
                return fail(headerLine, cellName(first + static_cast<int>(i), headerLine),
                            QStringLiteral("\"%1\" along the top, but line %2 names stop %3 "
                                           "\"%4\"")
                                .arg(atTop)
                                .arg(row.line)
                                .arg(i + 1)
                                .arg(name));
        }
        int ticket = static_cast<int>(i) + 1;
        if (ticketColumn) {
            const QString t = normalisedCell(row.fields.value(1));
            const auto v = wholeNumber(t);
            if (!v || *v < 1 || *v > kFareColumns)
                return fail(row.line, cellName(1, row.line),
                            QStringLiteral("ticket number \"%1\" is not a whole number 1..%2")
                                .arg(row.fields.value(1).trimmed())
                                .arg(kFareColumns));
            // Equal neighbours pass: 1, 1, 2 is accepted, while 1, 2, 1 fails at the third stop.
            if (!stops.empty() && *v < stops.back().ticket)
                return fail(row.line, cellName(1, row.line),
                            QStringLiteral("ticket number %1 after %2: the numbers rise along "
                                           "the route")
                                .arg(*v)
                                .arg(stops.back().ticket));
            ticket = *v;
        } else if (ticket > kFareColumns) {
            return fail(row.line, {},
                        QStringLiteral("stop %1 would issue ticket %1: without a \"整理券\" "
                                       "column stop k issues ticket k, and there are %2 at most")
                            .arg(i + 1)
                            .arg(kFareColumns));
        }
        fares[i].resize(i);
        // A line that ends early leaves its remaining fares empty.
        for (int c = first; c < row.fields.size(); ++c) {
            const size_t j = static_cast<size_t>(c - first);
            const QString raw = row.fields[c].trimmed();
            // For the third of five stops (i = 2), j = 2..4 is skipped whatever it contains, and
            // text from j = 5 on is an error. This also keeps j inside fares[i] below.
            if (j >= i) {
                if (j >= n && !raw.isEmpty())
                    return fail(row.line, cellName(c, row.line),
                                QStringLiteral("\"%1\" beyond the last stop").arg(raw));
                continue;  // the diagonal and the other direction
            }
            const QString t = normalisedCell(raw);
            if (isNoFare(t)) continue;
            const auto v = wholeNumber(t);
            // wholeNumber lets 999999 through, so the limit must be tested before the cast.
            if (!v || *v > 32767)
                return fail(row.line, cellName(c, row.line),
                            QStringLiteral("\"%1\" is not a fare (a whole number of yen up to "
                                           "32767, blank or \"-\")")
                                .arg(raw));
            fares[i][j] = static_cast<int16_t>(*v);
        }
        stops.push_back({width == NameWidth::FullWidth ? fullWidthName(name) : name, ticket});
    }
    // A name Shift-JIS cannot hold fails there.
    return recordsFromFares(stops, [&](size_t from, size_t to) { return fares[to][from]; });
}

namespace {

constexpr int kLargestPanel = 48;

// Which 18-cell pages hold an issued ticket (index: page - 1).
std::vector<bool> pagesWithTickets(const std::vector<RawFareRecord>& records) {
    // Tickets 1 and 40 give {true, false, true}, as (40 - 1) / 18 is 2. Numbers below 1 are
    // skipped; a negative one could become a huge index.
    std::vector<bool> pages;
    for (const RawFareRecord& r : records) {
        if (r.ticketNumber < 1) continue;
        const auto p = static_cast<size_t>((r.ticketNumber - 1) / kPanelCells);
        if (pages.size() <= p) pages.resize(p + 1);
        pages[p] = true;
    }
    return pages;
}

}  // namespace

// ticket should be one the records issue; for another number the result is the last shown page up
// to its own.
int pageAt18(const std::vector<RawFareRecord>& records, int ticket) {
    const std::vector<bool> pages = pagesWithTickets(records);
    int shown = 1;  // page 1 is always shown
    // Page index p starts after ticket 18 p. With tickets 1 and 40 issued, index 1 is empty and
    // index 2 counts, so ticket 40 is on page 2.
    for (size_t p = 1; p < pages.size() && static_cast<int>(p) * kPanelCells < ticket; ++p)
        if (pages[p]) ++shown;
    return ticket <= kPanelCells ? 1 : shown;
}

PanelFit panelFit(const std::vector<RawFareRecord>& records) {
    // Starting from 0, a route without records fits 18 cells and has one page.
    int highest = 0;
    for (const RawFareRecord& r : records) highest = std::max<int>(highest, r.ticketNumber);
    PanelFit fit;
    fit.wholeAt = 0;
    // A highest ticket of 23 passes over 18 and stops at 24; above 48 nothing matches and wholeAt
    // stays 0.
    for (int n = kPanelCells; n <= kLargestPanel; n += 6)
        if (highest <= n) {
            fit.wholeAt = n;
            break;
        }
    const std::vector<bool> pages = pagesWithTickets(records);
    // Page 1 counts even without a ticket, as in pageAt18.
    fit.pagesAt18 = 1;
    for (size_t p = 1; p < pages.size(); ++p)
        if (pages[p]) ++fit.pagesAt18;
    return fit;
}

QString panelFitLine(const std::vector<RawFareRecord>& records) {
    const PanelFit fit = panelFit(records);
    if (fit.wholeAt == kPanelCells) return {};
    const QString whole =
        fit.wholeAt > 0
            ? QStringLiteral("a panel of %1 cells or more shows this route whole").arg(fit.wholeAt)
            : QStringLiteral("no panel size (up to %1 cells) shows this route whole")
                  .arg(kLargestPanel);
    return QStringLiteral("panel: %1; the %2-cell panel shows it in %3 pages")
        .arg(whole)
        .arg(kPanelCells)
        .arg(fit.pagesAt18);
}

QStringList ticketsBeyondPanel(const std::vector<RawFareRecord>& records) {
    // The map puts the lines in ticket order; stops sharing a number are listed together in record
    // order.
    std::map<int, QStringList> stopsByTicket;
    for (const RawFareRecord& r : records)
        if (r.ticketNumber > kPanelCells)
            stopsByTicket[r.ticketNumber].append(cp932::decode(r.name));
    QStringList lines;
    for (const auto& [ticket, names] : stopsByTicket)
        lines.append(QStringLiteral("ticket %1 (%2): beyond cells 1..%3, so the %3-cell panel "
                                    "shows its fares on page %4 (with paging off, not at all)")
                         .arg(ticket)
                         .arg(names.join(QStringLiteral(", ")))
                         .arg(kPanelCells)
                         .arg(pageAt18(records, ticket)));
    return lines;
}

}  // namespace zarumina
