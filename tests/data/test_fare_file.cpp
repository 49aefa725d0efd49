// The fare data file: reading the count and the records, and storing them into the table
// as route setting does.
#include "data/FareFile.h"

#include "platform/Cp932.h"
#include "support/FailingDevice.h"
#include "support/FareFixture.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <memory>

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;
using test::fareRecord;
using test::numberedRoute;

// Takes an int so that one helper covers signed counts and unsigned lengths: -5 gives FB FF and
// 65535 gives FF FF. It shares no code with encodeFareFile, so the layout test does not check the
// encoder against itself.
QByteArray le16(int v) {
    QByteArray b(2, '\0');
    b[0] = static_cast<char>(v & 0xFF);
    b[1] = static_cast<char>((v >> 8) & 0xFF);
    return b;
}

// Reads bytes as route setting does: the count, then count records, then stores them.
class FareFileTest : public ::testing::Test {
protected:
    // Each test starts with its own table; a test that loads twice sees what the first load left
    // in it.
    void SetUp() override { table = std::make_unique<FareTable>(); }

    // The count read, or the failure of reading or storing.
    std::optional<Failure> load(const QByteArray& bytes, int* count = nullptr) {
        QBuffer buf;
        // The data has to be set before the buffer is opened, as QBuffer refuses setData on an
        // open device.
        buf.setData(bytes);
        buf.open(QIODevice::ReadOnly);
        return load(buf, count);
    }
    // Reads all the records before it stores the first one. A failed read therefore leaves the
    // table as it was, while a failed store can leave the earlier rows filled. The tests below
    // depend on both.
    std::optional<Failure> load(QIODevice& dev, int* count = nullptr) {
        FareFileReader reader(dev);
        const auto n = reader.readCount();
        if (!n.ok()) return n.failure;
        // Written before the records are read, so the caller gets the count even when a later step
        // fails.
        if (count) *count = *n.value;
        const auto recs = reader.readRecords(*n.value);
        if (!recs.ok()) return recs.failure;
        return storeFareRecords(*table, *recs.value);
    }
    // Rows count from 1 and kTableRows is included. The ASSERT leaves just this helper at the
    // first row that is not empty; the calling test goes on.
    void expectRowsEmptyFrom(int first) {
        for (int r = first; r <= kTableRows; ++r) {
            ASSERT_EQ(table->row(r), FareRecord{}) << "row " << r;
        }
    }
    std::unique_ptr<FareTable> table;
};

// The header count and the records are separate arguments to encodeFareFile, so other tests can
// make a file whose count does not match its contents. Here they agree.
QByteArray route(int n) { return encodeFareFile(static_cast<int16_t>(n), numberedRoute(n)); }

TEST_F(FareFileTest, EncodesTheLittleEndianLayout) {
    const QByteArray bytes =
        encodeFareFile(1, {fareRecord(QStringLiteral("駅"), 0x0102, {-1, 170})});
    // The count takes 2 bytes and the name 駅 another 2. The fixed 304 are the name length (2), the
    // ticket number (2) and 150 fares of 2 bytes each.
    ASSERT_EQ(bytes.size(), 2 + 304 + 2);
    EXPECT_EQ(bytes.left(2), le16(1));
    EXPECT_EQ(bytes.mid(2, 2), le16(2));                 // L
    EXPECT_EQ(bytes.mid(4, 2), QByteArray("\x89\x77"));  // the name in Shift-JIS
    // The two bytes of 0x0102 differ, so a swapped byte order would show.
    EXPECT_EQ(bytes.mid(6, 2), QByteArray("\x02\x01"));  // ticket number
    EXPECT_EQ(bytes.mid(8, 2), QByteArray("\xff\xff"));  // Fares(1) = -1
    EXPECT_EQ(bytes.mid(10, 2), le16(170));              // Fares(2)
    // The record was given two fares; those not given are written as 0.
    EXPECT_EQ(bytes.right(2), le16(0));                  // Fares(150)
}

// The header's count is read as it is; the checks on it belong to route setting.
struct CountCase {
    const char* name;
    QByteArray bytes;
    int count;
};

// Adds WithParamInterface to the shared fixture instead of using TestWithParam, which would bring
// in a second ::testing::Test base.
class FareFileCount : public FareFileTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(FareFileCount, ReadsTheHeader) {
    // A value that no row expects, so a count that was not written cannot pass.
    int n = -12345;
    // No failure is expected: a zero or negative count loads as a file without records.
    EXPECT_FALSE(load(GetParam().bytes, &n));
    EXPECT_EQ(n, GetParam().count);
    if (n <= 0) expectRowsEmptyFrom(1);
}

// NegativeWithBytesAfter puts three complete records behind a count of -1. They must not be
// loaded, so the count decides and not the size of the file.
INSTANTIATE_TEST_SUITE_P(
    All, FareFileCount,
    ::testing::Values(CountCase{"Zero", le16(0), 0}, CountCase{"Negative", le16(-5), -5},
                      CountCase{"MostNegative", le16(-32768), -32768},
                      CountCase{"NegativeWithBytesAfter", le16(-1) + route(3).mid(2), -1},
                      CountCase{"One", route(1), 1}, CountCase{"Two", route(2), 2}),
    zarumina::test::rowName);

TEST_F(FareFileTest, HeaderShorterThanTwoBytesFails) {
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\x05")}) {
        const auto f = load(bytes);
        ASSERT_TRUE(f) << bytes.size() << " bytes";
        EXPECT_EQ(f->number, kInputPastEndOfFile);
        // A failure in the header names the record count (レコード数) and no record number.
        EXPECT_TRUE(f->description.contains(QStringLiteral("レコード数")));
    }
}

TEST_F(FareFileTest, ShorterRouteAfterLongerOneLeavesNoTrace) {
    ASSERT_FALSE(load(route(40)));
    // Makes sure the long route really reached row 40; otherwise the empty rows checked at the end
    // would prove nothing.
    ASSERT_EQ(table->row(40).TicketNumber, 40);
    const auto two = numberedRoute(2);
    ASSERT_FALSE(load(encodeFareFile(2, two)));
    EXPECT_EQ(table->row(1).StopName, QStringLiteral("停留所1"));
    EXPECT_EQ(table->row(2).StopName, QStringLiteral("停留所2"));
    EXPECT_EQ(table->row(2).TicketNumber, 2);
    EXPECT_EQ(table->row(2).Fares, two[1].fares);
    // Storing two records has to clear rows 3 to 40 as well as overwrite rows 1 and 2.
    expectRowsEmptyFrom(3);
}

TEST_F(FareFileTest, EmptyNameRecordIs304Bytes) {
    const QByteArray bytes = encodeFareFile(
        2, {fareRecord(QString(), 1, {0}), fareRecord(QStringLiteral("終点"), 2, {170})});
    // The first record has no name bytes, so it is just the fixed part; 終点 adds 4 bytes to the
    // second.
    ASSERT_EQ(bytes.size(), 2 + 304 + (304 + 4));
    ASSERT_FALSE(load(bytes));
    EXPECT_EQ(table->row(1).StopName, QString());
    EXPECT_EQ(table->row(1).TicketNumber, 1);
    // The second record arrives whole only if the reader took nothing for the empty name. One byte
    // too many would shift all the fields after it.
    EXPECT_EQ(table->row(2).StopName, QStringLiteral("終点"));
    EXPECT_EQ(table->row(2).fare(1), 170);
}

// The fares include both ends of the signed 16-bit range, and -1 next to 0, so a marker that was
// clamped or turned into 0 would be caught.
TEST_F(FareFileTest, MarkersAndExtremeFaresArriveUnchanged) {
    const auto recs = std::vector{fareRecord(QStringLiteral("甲"), -1, {-1, 0, -1, 32767, -32768}),
                                  fareRecord(QStringLiteral("乙"), 0, {0, -1})};
    ASSERT_FALSE(load(encodeFareFile(2, recs)));
    EXPECT_EQ(table->row(1).TicketNumber, -1);
    EXPECT_EQ(table->row(1).Fares, recs[0].fares);
    EXPECT_EQ(table->row(2).Fares, recs[1].fares);
}

TEST_F(FareFileTest, Exactly301RecordsLoadCompletely) {
    const auto recs = numberedRoute(301);
    ASSERT_FALSE(load(encodeFareFile(301, recs)));
    // Row 301 is the last that can be stored, and it holds recs[300].
    EXPECT_EQ(table->row(301).StopName, QStringLiteral("停留所301"));
    EXPECT_EQ(table->row(301).TicketNumber, 301);
    EXPECT_EQ(table->row(301).Fares, recs[300].fares);
}

TEST_F(FareFileTest, Record302FailsWhileStoringAfterRows1To301) {
    const auto f = load(route(302));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->number, kSubscriptOutOfRange);
    EXPECT_TRUE(f->description.contains(QStringLiteral("302"))) << f->description.toStdString();
    // Storing is not undone on failure: the rows before the refused record keep their new
    // contents.
    EXPECT_EQ(table->row(1).StopName, QStringLiteral("停留所1"));
    EXPECT_EQ(table->row(301).TicketNumber, 301);
}

// A damaged count of 32,767 records with long names: loading stops at the record that
// cannot be stored and reads no further, however much the file holds.
TEST_F(FareFileTest, LoadingStopsAtTheFirstRecordThatCannotBeStored) {
    // The header claims 32,767 records but the file holds 400. A loader that read everything first
    // would run off the end and fail with kInputPastEndOfFile instead of the subscript error.
    std::vector<RawFareRecord> recs(400);
    // 60,000 is above 32,767, so the name length also has to be read as unsigned.
    for (auto& r : recs) r.name = QByteArray(60000, 'a');
    QByteArray bytes = encodeFareFile(32767, recs);
    // This buffer works on bytes itself, not on a copy, so bytes must outlive it.
    QBuffer buf(&bytes);
    ASSERT_TRUE(buf.open(QIODevice::ReadOnly));
    FareFileReader reader(buf);
    ASSERT_EQ(reader.readCount().value, 32767);
    FareTable t;
    // Unlike load() in the fixture, this call takes turns reading and storing, which is why it can
    // stop early.
    const auto f = loadFareRecords(reader, 32767, t);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->number, kSubscriptOutOfRange);
    EXPECT_TRUE(f->description.contains(QStringLiteral("302"))) << f->description.toStdString();
    // The count, 302 records and nothing after them.
    EXPECT_EQ(buf.pos(), 2 + 302 * (kFareRecordFixedBytes + 60000));
}

TEST_F(FareFileTest, InvalidShiftJisNameLoadsWithReplacementCharacters) {
    RawFareRecord bad = fareRecord(QString(), 1, {170});
    bad.name = QByteArray("\x89\x77\xff\x91");  // 駅, an invalid byte, a cut-off lead byte
    ASSERT_FALSE(load(encodeFareFile(2, {bad, fareRecord(QStringLiteral("終点"), 2, {})})));
    // Each bad byte gives one replacement character. The lead byte at the end of the name does not
    // take the first byte of the ticket number as its trail byte, so the fare after it is still
    // 170.
    EXPECT_EQ(table->row(1).StopName, QStringLiteral("駅\uFFFD\uFFFD"));
    EXPECT_EQ(table->row(1).fare(1), 170);
    EXPECT_EQ(table->row(2).StopName, QStringLiteral("終点"));
}

TEST_F(FareFileTest, BytesAfterTheLastRecordAreNeverRead) {
    const QByteArray file = route(3);
    QBuffer buf;
    buf.setData(file + QByteArray(1000, '\xAB'));
    buf.open(QIODevice::ReadOnly);
    ASSERT_FALSE(load(buf));
    // The position is 2 + 3 * 311 = 935, exactly the end of the third record: the reader must not
    // read ahead on the device.
    EXPECT_EQ(buf.pos(), file.size());
    EXPECT_EQ(table->row(3).TicketNumber, 3);
    expectRowsEmptyFrom(4);
}

// A file that ends before its N records: the reader fails naming the record that is cut
// off, and nothing of it reaches the table.
struct ShortCase {
    const char* name;
    int cutAt;  // bytes kept of a 3-record file
    // The record the message must name, counted from 1.
    int record;
};

class FareFileShort : public FareFileTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(FareFileShort, FailsNamingTheRecord) {
    // Names "停留所1".."停留所3": 7 bytes each, 311-byte records.
    const QByteArray file = route(3);
    ASSERT_EQ(file.size(), 2 + 3 * 311);
    // Puts a name from an earlier route in row 1, so that a table cleared or partly filled by the
    // failed load would show.
    ASSERT_FALSE(table->SetFareData(1, 1, QStringLiteral("前の系統")));
    const auto f = load(file.left(GetParam().cutAt));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->number, kInputPastEndOfFile);
    EXPECT_TRUE(f->description.contains(QStringLiteral("レコード %1").arg(GetParam().record)))
        << f->description.toStdString();
    // Holds even where two complete records were read before the cut, since nothing is stored
    // until all three are in.
    EXPECT_EQ(table->row(1).StopName, QStringLiteral("前の系統")) << "table untouched";
}

// The sums follow the layout: 2 + 2 + 3 = 7 keeps the count, the name length and three of the
// seven name bytes. A cut exactly between records blames the next one: 2 + 2 * 311 = 624 leaves
// records 1 and 2 whole and names record 3.
INSTANTIATE_TEST_SUITE_P(All, FareFileShort,
                         ::testing::Values(ShortCase{"NoRecords", 2, 1},
                                           ShortCase{"InFirstLength", 3, 1},
                                           ShortCase{"InFirstName", 2 + 2 + 3, 1},
                                           ShortCase{"InFirstTicketNumber", 2 + 2 + 7 + 1, 1},
                                           ShortCase{"InFirstFares", 2 + 100, 1},
                                           ShortCase{"OneByteShortOfFirst", 2 + 311 - 1, 1},
                                           ShortCase{"AfterSecondRecord", 2 + 2 * 311, 3},
                                           ShortCase{"OneByteShortOfThird", 2 + 3 * 311 - 1, 3}),
                         zarumina::test::rowName);

TEST_F(FareFileTest, NameLengthPastEndOfFileFails) {
    // L = 65535 with only a few bytes behind it: refused without reading past the end.
    QByteArray bytes = le16(2) + le16(0xFFFF) + QByteArray(40, 'x');
    const auto f = load(bytes);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->number, kInputPastEndOfFile);
    EXPECT_TRUE(f->description.contains(QStringLiteral("レコード 1")));
}

TEST_F(FareFileTest, HugeCountOnShortFileFails) {
    const auto f = load(le16(32767) + route(2).mid(2));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->number, kInputPastEndOfFile);
    // Two records are there, so the first missing one is named, not the last that the count
    // promises.
    EXPECT_TRUE(f->description.contains(QStringLiteral("レコード 3")));
}

// A device that fails in the middle of the file: a device error, not a short file.
struct DeviceCase {
    const char* name;
    // Bytes the device delivers before its read error.
    qint64 failAfter;
    int record;  // 0: the header
};

class FareFileDeviceError : public FareFileTest,
                            public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(FareFileDeviceError, FailsWithTheDeviceError) {
    test::FailingDevice dev(route(3), GetParam().failAfter);
    const auto f = load(dev);
    ASSERT_TRUE(f);
    // The reader has to tell a failed read from the end of the data; both give it fewer bytes than
    // it asked for.
    EXPECT_EQ(f->number, kDeviceIoError);
    EXPECT_TRUE(f->description.contains(QStringLiteral("simulated read error")))
        << f->description.toStdString();
    const QString place = GetParam().record == 0
                              ? QStringLiteral("レコード数")
                              : QStringLiteral("レコード %1").arg(GetParam().record);
    EXPECT_TRUE(f->description.contains(place)) << f->description.toStdString();
    // In the later rows one or two records were read in full before the error, and they must not
    // be stored either.
    expectRowsEmptyFrom(1);
}

// A failure after 1 byte falls inside the two-byte count. 2 + 311 + 50 = 363 lies 50 bytes into
// record 2, past its 11 bytes of length, name and ticket number and so among its fares.
INSTANTIATE_TEST_SUITE_P(All, FareFileDeviceError,
                         ::testing::Values(DeviceCase{"InHeader", 1, 0},
                                           DeviceCase{"AfterHeader", 2, 1},
                                           DeviceCase{"InFirstName", 6, 1},
                                           DeviceCase{"InSecondFares", 2 + 311 + 50, 2},
                                           DeviceCase{"InLastByte", 2 + 3 * 311 - 1, 3}),
                         zarumina::test::rowName);

TEST_F(FareFileTest, DeviceFailingAfterTheLastRecordLoads) {
    // The error waits at byte 935, right behind record 3, with ten more bytes after it. The load
    // succeeds because the reader asks for nothing beyond the last record.
    test::FailingDevice dev(route(3) + QByteArray(10, 'x'), 2 + 3 * 311);
    EXPECT_FALSE(load(dev));
    EXPECT_EQ(table->row(3).TicketNumber, 3);
}

}  // namespace
