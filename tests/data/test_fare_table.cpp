// The fare table: 301 rows, stores one field at a time, refuses what does not fit.
#include "data/FareTable.h"

#include <gtest/gtest.h>

#include "support/RowNames.h"

#include <QVariant>

#include <limits>
#include <memory>

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;

// A table with a little data in it, and a copy to tell what a refused store changed.
class FareTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        table = std::make_unique<FareTable>();
        ASSERT_FALSE(table->SetFareData(1, 1, QStringLiteral("駅前")));
        ASSERT_FALSE(table->SetFareData(1, 2, 1));
        ASSERT_FALSE(table->SetFareData(301, 152, 999));
        before = std::make_unique<FareTable>(*table);
    }
    std::unique_ptr<FareTable> table;
    std::unique_ptr<FareTable> before;
};

TEST_F(FareTableTest, ClearEmptiesEveryRow) {
    table->ClearFareTable();
    EXPECT_EQ(*table, FareTable{});
    EXPECT_EQ(table->row(1).StopName, QString());
    EXPECT_EQ(table->row(1).TicketNumber, 0);
    EXPECT_EQ(table->row(301).fare(150), 0);
}

TEST_F(FareTableTest, ColumnsSelectNameTicketAndFares) {
    ASSERT_FALSE(table->SetFareData(7, 1, QStringLiteral("市役所前")));
    ASSERT_FALSE(table->SetFareData(7, 2, 5));
    ASSERT_FALSE(table->SetFareData(7, 3, 170));    // Fares(1)
    ASSERT_FALSE(table->SetFareData(7, 20, 260));   // Fares(18), the last cell
    ASSERT_FALSE(table->SetFareData(7, 152, 990));  // Fares(150)
    const FareRow r = table->row(7);
    EXPECT_EQ(r.StopName, QStringLiteral("市役所前"));
    EXPECT_EQ(r.TicketNumber, 5);
    EXPECT_EQ(r.fare(1), 170);
    EXPECT_EQ(r.fare(18), 260);
    EXPECT_EQ(r.fare(150), 990);
    EXPECT_EQ(r.Fares[149], 990);
}

TEST_F(FareTableTest, NumberInNameColumnIsStoredAsText) {
    ASSERT_FALSE(table->SetFareData(2, 1, 12));
    EXPECT_EQ(table->row(2).StopName, QStringLiteral("12"));
}

TEST_F(FareTableTest, RowsOutsideTheTableReadEmpty) {
    EXPECT_EQ(table->row(0), FareRecord{});
    EXPECT_EQ(table->row(302), FareRecord{});
    EXPECT_EQ(table->row(-1), FareRecord{});
}

// A store at the edges of the table lands in the one field its row and column name and
// nowhere else: column 1 the name, 2 the ticket number, c the fare c - 2; the first and
// the last row, the first and the last fare (whose neighbour in memory is the next row).
struct EdgeCase {
    const char* name;
    int32_t row;
    int column;
    QVariant data;
    enum Field { Name, Ticket, Fare } field;
    int fare;  // k of Fares(k) for a fare
};

class FareTableEdges : public FareTableTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(FareTableEdges, StoreLandsInItsFieldOnly) {
    const EdgeCase& c = GetParam();
    ASSERT_FALSE(table->SetFareData(c.row, c.column, c.data));
    FareRecord expected = before->row(c.row).record();
    switch (c.field) {
        case EdgeCase::Name:
            expected.StopName = c.data.toString();
            break;
        case EdgeCase::Ticket:
            expected.TicketNumber = static_cast<int16_t>(c.data.toInt());
            break;
        case EdgeCase::Fare:
            expected.Fares[static_cast<size_t>(c.fare - 1)] = static_cast<int16_t>(c.data.toInt());
            break;
    }
    EXPECT_EQ(table->row(c.row), expected);
    EXPECT_EQ(table->row(c.row).fare(0), 0);
    EXPECT_EQ(table->row(c.row).fare(kFareColumns + 1), 0);
    for (int r = 0; r <= kTableRows + 1; ++r)
        if (r != c.row) ASSERT_EQ(table->row(r), before->row(r).record()) << "row " << r;
}

INSTANTIATE_TEST_SUITE_P(
    All, FareTableEdges,
    ::testing::Values(EdgeCase{"FirstRowName", 1, 1, QStringLiteral("始発"), EdgeCase::Name, 0},
                      EdgeCase{"LastRowName", 301, 1, QStringLiteral("終点"), EdgeCase::Name, 0},
                      EdgeCase{"FirstRowTicketMin", 1, 2, -32768, EdgeCase::Ticket, 0},
                      EdgeCase{"LastRowTicketMax", 301, 2, 32767, EdgeCase::Ticket, 0},
                      EdgeCase{"FirstRowFirstFare", 1, 3, -1, EdgeCase::Fare, 1},
                      EdgeCase{"LastRowFirstFare", 301, 3, 170, EdgeCase::Fare, 1},
                      EdgeCase{"FirstRowLastFare", 1, 152, 32767, EdgeCase::Fare, 150},
                      EdgeCase{"LastRowLastFare", 301, 152, -32768, EdgeCase::Fare, 150},
                      EdgeCase{"LastFareBeforeAnotherRow", 2, 152, -1, EdgeCase::Fare, 150},
                      EdgeCase{"LastCellFare", 150, 20, 260, EdgeCase::Fare, 18}),
    zarumina::test::rowName);

// Out-of-range rows and columns and numbers past 16 bits fail and store nothing.
struct RefusedCase {
    const char* name;
    int32_t row;
    int column;
    QVariant data;
    int failure;
};

class FareTableRefuses : public FareTableTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(FareTableRefuses, FailsAndLeavesTheTable) {
    const RefusedCase& c = GetParam();
    const auto f = table->SetFareData(c.row, c.column, c.data);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->number, c.failure);
    EXPECT_FALSE(f->description.isEmpty());
    EXPECT_EQ(*table, *before);
}

INSTANTIATE_TEST_SUITE_P(
    All, FareTableRefuses,
    ::testing::Values(
        // Rows outside 1..301, whatever the column
        RefusedCase{"Row0", 0, 3, 100, kSubscriptOutOfRange},
        RefusedCase{"RowNegative", -1, 2, 1, kSubscriptOutOfRange},
        RefusedCase{"Row302", 302, 3, 100, kSubscriptOutOfRange},
        RefusedCase{"Row302Name", 302, 1, QStringLiteral("駅"), kSubscriptOutOfRange},
        RefusedCase{"RowMax", std::numeric_limits<int32_t>::max(), 3, 1, kSubscriptOutOfRange},
        // Columns outside 1..152
        RefusedCase{"Column0", 1, 0, 100, kSubscriptOutOfRange},
        RefusedCase{"ColumnNegative", 1, -1, 100, kSubscriptOutOfRange},
        RefusedCase{"Column153", 1, 153, 100, kSubscriptOutOfRange},
        // Numbers that do not fit 16 bits, after rounding
        RefusedCase{"Fare32768", 1, 3, 32768, kOverflow},
        RefusedCase{"FareMinus32769", 1, 3, -32769, kOverflow},
        RefusedCase{"Ticket40000", 1, 2, 40000, kOverflow},
        RefusedCase{"RoundsUpPastMax", 1, 3, 32767.5, kOverflow},
        RefusedCase{"Huge", 1, 152, 1e12, kOverflow},
        RefusedCase{"LongLong", 1, 3, QVariant(qlonglong(1) << 40), kOverflow},
        RefusedCase{"UnsignedPastMax", 1, 3, QVariant(40000u), kOverflow},
        RefusedCase{"UnsignedLongLongHuge", 1, 3, QVariant(~qulonglong(0)), kOverflow},
        RefusedCase{"Int16MinusOneAsUnsigned", 1, 3, QVariant(uint(-1)), kOverflow},
        // Data that is no number at all
        RefusedCase{"Text", 1, 3, QStringLiteral("abc"), kTypeMismatch},
        RefusedCase{"NotANumber", 1, 3, std::numeric_limits<double>::quiet_NaN(), kTypeMismatch},
        RefusedCase{"Infinity", 1, 2, std::numeric_limits<double>::infinity(), kTypeMismatch}),
    zarumina::test::rowName);

// Numbers are stored as they come, fractions rounded half to even.
struct StoredCase {
    const char* name;
    QVariant data;
    int16_t stored;
};

class FareTableStores : public FareTableTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(FareTableStores, FareAndTicketNumber) {
    const StoredCase& c = GetParam();
    ASSERT_FALSE(table->SetFareData(5, 3, c.data));
    ASSERT_FALSE(table->SetFareData(5, 2, c.data));
    EXPECT_EQ(table->row(5).fare(1), c.stored);
    EXPECT_EQ(table->row(5).TicketNumber, c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    All, FareTableStores,
    ::testing::Values(
        // The no-fare markers arrive unchanged
        StoredCase{"MarkerMinus1", -1, -1}, StoredCase{"MarkerZero", 0, 0},
        StoredCase{"Fare", 210, 210}, StoredCase{"Max", 32767, 32767},
        StoredCase{"Min", -32768, -32768}, StoredCase{"Int16", QVariant::fromValue<short>(-5), -5},
        StoredCase{"LongLong", QVariant(qlonglong(-300)), -300},
        StoredCase{"Unsigned", QVariant(32767u), 32767},
        StoredCase{"UnsignedLongLong", QVariant(qulonglong(7)), 7},
        // Halves go to the even neighbour
        StoredCase{"TwoPointFive", 2.5, 2}, StoredCase{"ThreePointFive", 3.5, 4},
        StoredCase{"MinusTwoPointFive", -2.5, -2}, StoredCase{"OnePointFive", 1.5, 2},
        StoredCase{"PointFive", 0.5, 0}, StoredCase{"MinusPointFive", -0.5, 0},
        StoredCase{"MinHalfToEven", -32768.5, -32768},
        // Other fractions to the nearest integer
        StoredCase{"TwoPointFour", 2.4, 2}, StoredCase{"TwoPointSix", 2.6, 3},
        StoredCase{"MinusTwoPointSix", -2.6, -3},
        // Numeric text converts like a number
        StoredCase{"NumericText", QStringLiteral("170"), 170},
        StoredCase{"FractionText", QStringLiteral("2.5"), 2}),
    zarumina::test::rowName);

}  // namespace
