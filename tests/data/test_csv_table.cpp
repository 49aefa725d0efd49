// The CSV reading shared by the imports: the text's encoding, the names of cells, and a
// feed file read as a stream within its bounds.
#include "data/CsvTable.h"

#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

using namespace zarumina;

// Checks three parts of CSV reading: telling UTF-8 from Shift-JIS, naming a cell, and pulling
// records from a device. A stream is used in a fixed order: read the header, look up columns by
// name, then call next until it gives nothing. That result means either the end or a failure, so
// error is looked at afterwards.
TEST(DecodeUtf8OrCp932, TellsTheEncoding) {
    const QString text = QStringLiteral("駅前,本町");
    const DecodedText utf8 = decodeUtf8OrCp932("\xEF\xBB\xBF" + text.toUtf8());
    EXPECT_EQ(utf8.text, text);  // the byte-order mark dropped
    EXPECT_EQ(utf8.encoding, TextEncoding::Utf8);
    const DecodedText sjis = decodeUtf8OrCp932(*cp932::encode(text));
    EXPECT_EQ(sjis.text, text);
    EXPECT_EQ(sjis.encoding, TextEncoding::Cp932);
}

TEST(CellName, IsTheSpreadsheetName) {
    EXPECT_EQ(cellName(0, 1), QStringLiteral("A1"));
    EXPECT_EQ(cellName(25, 9), QStringLiteral("Z9"));
    EXPECT_EQ(cellName(26, 10), QStringLiteral("AA10"));
    // Columns count from 0 and rows from 1. One letter covers columns 0 to 25 and two letters 26
    // to 701, so 27 * 26 = 702 is the first with three.
    EXPECT_EQ(cellName(27 * 26, 2), QStringLiteral("AAA2"));
}

struct Stream {
    explicit Stream(const QByteArray& bytes, qint64 maxBytes = 1 << 20, qint64 maxRecord = 1024)
        : data(bytes), csv(buffer, maxBytes, maxRecord) {
        buffer.setBuffer(&data);
        buffer.open(QIODevice::ReadOnly);
    }
    // The order of these members matters: buffer reads from data, and csv is built on buffer, so
    // each must exist before the next and be destroyed after it.
    QByteArray data;
    QBuffer buffer;
    CsvStream csv;
};

TEST(CsvStream, FindsFieldsByHeaderName) {
    // The header has a byte-order mark and spaces around the comma; neither may become part of a
    // column name.
    Stream s("\xEF\xBB\xBFstop_id , stop_name\r\nA,\"駅前,北口\"\r\nB\r\n");
    ASSERT_TRUE(s.csv.readHeader());
    EXPECT_EQ(s.csv.column(QStringLiteral("stop_name")), 1);
    EXPECT_EQ(s.csv.column(QStringLiteral("zone_id")), -1);
    auto a = s.csv.next();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->line, 2);
    EXPECT_EQ(CsvStream::field(*a, 1), QStringLiteral("駅前,北口"));
    auto b = s.csv.next();
    ASSERT_TRUE(b);
    EXPECT_EQ(CsvStream::field(*b, 1), QString());  // a short record: the field is empty
    EXPECT_FALSE(s.csv.next());
    EXPECT_FALSE(s.csv.error());
}

TEST(CsvStream, StopsAtItsBoundsNamingTheLine) {
    Stream big("id\n" + QByteArray("x\n").repeated(100), 50, 1024);
    ASSERT_TRUE(big.csv.readHeader());
    while (big.csv.next()) {
    }
    ASSERT_TRUE(big.csv.error());
    EXPECT_TRUE(big.csv.error()->message.contains(QStringLiteral("larger than 50 bytes")));
    EXPECT_EQ(big.csv.error()->line, 25);  // lines 1..24 take 49 bytes, line 25 makes 51

    // The record of 100 bytes exceeds the limit of 64 although the whole stream is far below its
    // own limit.
    Stream longRecord("id\nshort\n" + QByteArray(100, 'x') + "\n", 1 << 20, 64);
    ASSERT_TRUE(longRecord.csv.readHeader());
    EXPECT_TRUE(longRecord.csv.next());
    EXPECT_FALSE(longRecord.csv.next());
    ASSERT_TRUE(longRecord.csv.error());
    EXPECT_EQ(longRecord.csv.error()->line, 3);
    EXPECT_TRUE(longRecord.csv.error()->message.contains(QStringLiteral("longer than 64")));

    Stream bad("id\nok\n\xff\xfe\n");
    ASSERT_TRUE(bad.csv.readHeader());
    EXPECT_TRUE(bad.csv.next());
    EXPECT_FALSE(bad.csv.next());
    ASSERT_TRUE(bad.csv.error());
    EXPECT_EQ(bad.csv.error()->line, 3);
    EXPECT_EQ(bad.csv.error()->message, QStringLiteral("not valid UTF-8"));

    Stream empty("");
    EXPECT_FALSE(empty.csv.readHeader());
}

}  // namespace
