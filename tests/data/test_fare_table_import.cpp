// Fare data from a triangular fare table: the fares per ticket number that each stop's
// record holds, the table's errors by line and cell, and the warning of tickets above the
// panel's cells.
#include "data/FareTableImport.h"

#include "data/CsvTable.h"
#include "data/FareCsv.h"
#include "platform/Cp932.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <QFile>

#include <vector>

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;

using zarumina::test::rowName;

// One stop as the record should hold it: the first fares written out, then 0 up to
// column minusFrom, -1 from there on.
struct Stop {
    const char* name;
    int ticket;
    std::vector<int16_t> fares;
    int minusFrom;
};

struct TableCase {
    const char* name;
    const char* table;
    std::vector<Stop> stops;
    int warnings = 0;
};

class FareTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(FareTable, GivesEachStopItsFaresByTicket) {
    const auto read = importFareTable(QString::fromUtf8(GetParam().table));
    const FareImportError& e = read.failure;
    const auto& got = read.value;
    ASSERT_TRUE(got) << e.line << " " << e.cell.toStdString() << ": " << e.message.toStdString();
    ASSERT_EQ(got->records.size(), GetParam().stops.size());
    for (size_t i = 0; i < got->records.size(); ++i) {
        const Stop& want = GetParam().stops[i];
        const RawFareRecord& rec = got->records[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(cp932::decode(rec.name).toStdString(), want.name);
        EXPECT_EQ(rec.ticketNumber, want.ticket);
        for (int k = 1; k <= kFareColumns; ++k) {
            const int16_t expected = k <= static_cast<int>(want.fares.size())
                                         ? want.fares[static_cast<size_t>(k - 1)]
                                         : (k >= want.minusFrom ? -1 : 0);
            ASSERT_EQ(rec.fares[static_cast<size_t>(k - 1)], expected) << "Fares(" << k << ")";
        }
    }
    EXPECT_EQ(got->warnings.size(), GetParam().warnings) << got->warnings.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FareTable,
    ::testing::Values(
        // Stop k issues ticket k: at stop 3 tickets 1 and 2 are out, ticket 3 not yet.
        TableCase{"ThreeStops",
                  ",駅前,本町,市役所\n駅前\n本町,170\n市役所,190,170\n",
                  {{"駅前", 1, {}, 19}, {"本町", 2, {170}, 19}, {"市役所", 3, {190, 170}, 19}}},
        // Neighbours sharing a number: the second holder's column is already issued.
        TableCase{"SharedTicketNumbers",
                  "停留所,整理券,A,B,C,D\nA,1\nB,2,170\nC,2,170,170\nD,3,210,180,180\n",
                  {{"A", 1, {}, 19},
                   {"B", 2, {170, 0}, 19},
                   {"C", 2, {170, 170}, 19},
                   {"D", 3, {210, 180, 0}, 19}}},
        // Blank, "-" and full-width dashes are no fare (0); the corner may hold anything.
        TableCase{"BlanksAndDashes",
                  "運賃表,A,B,C\nA\nB,-\nC,,－\n",
                  {{"A", 1, {}, 19}, {"B", 2, {0}, 19}, {"C", 3, {0, 0}, 19}}},
        // Cells as a spreadsheet formats them: full-width digits, 円, a quoted thousands
        // comma; a square table's upper half (the other direction) is not read.
        TableCase{"FormattedCellsAndSquareTable",
                  ",A,B,C\nA,,150,999\nB,１７０円,,999\nC,\"1,020\",170,\n",
                  {{"A", 1, {}, 19}, {"B", 2, {170}, 19}, {"C", 3, {1020, 170}, 19}}},
        // Tickets above the panel's 18 cells: -1 starts after the highest ticket.
        TableCase{"TicketsBeyondTheCells",
                  "停留所,整理券,A,B\nA,20\nB,21,500\n",
                  {{"A", 20, {}, 22},
                   {"B", 21, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500}, 22}}},
        // The last stop may be left off the top (nobody boards there onward); trailing
        // empty cells and blank lines of a spreadsheet are skipped; a byte-order mark too.
        TableCase{"ShortTopAndSpreadsheetPadding",
                  "\xEF\xBB\xBF,A,B,,\r\nA,,,\r\n,,,\r\nB,170,,\r\n",
                  {{"A", 1, {}, 19}, {"B", 2, {170}, 19}}},
        // Two holders of one number whose fares to a later stop differ: the first
        // holder's fare is written and the difference is a warning.
        TableCase{"SharedNumberWithDifferentFares",
                  "停留所,整理券,A,B,C\nA,1\nB,1,0\nC,2,200,170\n",
                  {{"A", 1, {}, 19}, {"B", 1, {0}, 19}, {"C", 2, {200, 0}, 19}},
                  1}),
    rowName);

struct BadTableCase {
    const char* name;
    const char* table;
    int line;
    const char* cell;
    const char* says;
};

class BadFareTable : public ::testing::TestWithParam<BadTableCase> {};

TEST_P(BadFareTable, IsRefusedNamingTheLineAndCell) {
    const auto read = importFareTable(QString::fromUtf8(GetParam().table));
    const FareImportError& e = read.failure;
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(e.line, GetParam().line) << e.message.toStdString();
    EXPECT_EQ(e.cell.toStdString(), GetParam().cell);
    EXPECT_TRUE(e.message.contains(QString::fromUtf8(GetParam().says))) << e.message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BadFareTable,
    ::testing::Values(
        BadTableCase{"NotAFare", ",A,B,C\nA\nB,170\nC,abc,170\n", 4, "B4", "\"abc\" is not a fare"},
        BadTableCase{"NegativeFare", ",A,B\nA\nB,-170\n", 3, "B3", "is not a fare"},
        BadTableCase{"FareTooLarge", ",A,B\nA\nB,40000\n", 3, "B3", "up to 32767"},
        BadTableCase{"NameDiffersFromTheTop", ",A,X\nA\nB,170\n", 1, "C1", "line 3 names stop 2"},
        BadTableCase{"NoName", ",A,B\nA\n,170\n", 3, "A3", "no stop name"},
        BadTableCase{"TicketNotANumber", "停留所,整理券,A,B\nA,1\nB,x,170\n", 3, "B3",
                     "ticket number \"x\""},
        BadTableCase{"TicketOutOfRange", "停留所,整理券,A,B\nA,0\nB,1,170\n", 2, "B2", "1..150"},
        BadTableCase{"TicketsGoDown", "停留所,整理券,A,B\nA,2\nB,1,170\n", 3, "B3",
                     "rise along the route"},
        BadTableCase{"CellBeyondTheLastStop", ",A,B\nA\nB,170,,9\n", 3, "D3", "beyond the last"},
        BadTableCase{"OneStop", ",A\nA\n", 1, "", "at least 2 stops"},
        BadTableCase{"TooFewNamesAtTheTop", ",A\nA\nB,170\nC,170,170\n", 1, "",
                     "1 stops along the top for 3"},
        BadTableCase{"UnterminatedQuote", ",A,B\nA\nB,\"170\n", 3, "", "unterminated"},
        BadTableCase{"NotShiftJis", ",A,😀\nA\n😀,170\n", 3, "A3", "Shift-JIS"}),
    rowName);

// The demo's own fare tables give its fare files exactly: the conventions are the demo's.
class DemoTable : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoTable, GivesTheDemoRoute) {
    const QString dir = QStringLiteral(ZARUMINA_SOURCE_DIR "/demo/fares/");
    QFile table(dir + QString::fromUtf8(GetParam()) + QStringLiteral("-table.csv"));
    QFile csv(dir + QString::fromUtf8(GetParam()) + QStringLiteral(".csv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly) && csv.open(QIODevice::ReadOnly));
    const auto read = importFareTable(decodeUtf8OrCp932(table.readAll()).text);
    const FareImportError& e = read.failure;
    const auto& got = read.value;
    ASSERT_TRUE(got) << e.message.toStdString();
    const auto want = parseFareCsv(QString::fromUtf8(csv.readAll())).value;
    ASSERT_TRUE(want);
    EXPECT_EQ(encodeFareFile(static_cast<int16_t>(got->records.size()), got->records),
              encodeFareFile(static_cast<int16_t>(want->size()), *want));
    EXPECT_TRUE(got->warnings.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Routes, DemoTable, ::testing::Values("1", "12"));

TEST(FareTableEncoding, ShiftJisSpreadsheetReadsAsUtf8Does) {
    const QString text = QStringLiteral(",駅前,本町\n駅前\n本町,170\n");
    const auto fromUtf8 = importFareTable(decodeUtf8OrCp932(text.toUtf8()).text).value;
    const auto fromSjis = importFareTable(decodeUtf8OrCp932(*cp932::encode(text)).text).value;
    ASSERT_TRUE(fromUtf8 && fromSjis);
    EXPECT_EQ(fromUtf8->records[1].name, fromSjis->records[1].name);
    EXPECT_EQ(cp932::decode(fromSjis->records[1].name), QStringLiteral("本町"));
}

TEST(TicketsBeyondPanel, NamesEachNumberAboveTheCellsWithItsStops) {
    const auto got =
        importFareTable(
            QStringLiteral(
                "停留所,整理券,A,B,C,D\nA,18\nB,19,170\nC,19,170,170\nD,20,190,170,170\n"))
            .value;
    ASSERT_TRUE(got);
    const QStringList lines = ticketsBeyondPanel(got->records);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ticket 19 (B, C)"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("ticket 20 (D)"))) << lines[1].toStdString();
    std::vector<RawFareRecord> fits(got->records.begin(), got->records.begin() + 1);
    EXPECT_TRUE(ticketsBeyondPanel(fits).isEmpty());
}

}  // namespace
