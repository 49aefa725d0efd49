// The broadcast data file: the three-field lines, what is refused, and the file name.
#include <gtest/gtest.h>

#include "support/RowNames.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/BroadcastData.h"
#include "platform/Cp932.h"

namespace zarumina {
namespace {

using test::PrintTo;

// Gives the CP932 bytes the parser works on, so that the cases below can be written as readable
// text.
QByteArray sjis(const QString& s) { return cp932::encodeLossy(s); }

// The input is raw bytes rather than a string, so that a case can also hold sequences that no text
// encodes to.
struct GoodCase {
    const char* name;
    QByteArray bytes;
    std::vector<BroadcastRecord> expected;
};

class BroadcastGoodLines : public ::testing::TestWithParam<GoodCase> {};

// The two sizes are asserted equal before the loop, because the index runs over the parsed records
// and would pass the end of expected if there were more of them.
TEST_P(BroadcastGoodLines, ReadsTheRecords) {
    const BroadcastParse p = parseBroadcastData(GetParam().bytes);
    ASSERT_TRUE(p.ok()) << p.error.toStdString();
    ASSERT_EQ(p.records.size(), GetParam().expected.size());
    for (size_t i = 0; i < p.records.size(); ++i) {
        EXPECT_EQ(p.records[i].Text, GetParam().expected[i].Text) << i;
        EXPECT_EQ(p.records[i].StepFlag, GetParam().expected[i].StepFlag) << i;
        EXPECT_EQ(p.records[i].SoundFlag, GetParam().expected[i].SoundFlag) << i;
    }
}

// The literal of InvalidShiftJis is split after \x20 because a hex escape takes every hex digit
// after it, and the b would join it. The byte 0x81 opens a two-byte character that a space cannot
// finish, so it alone is replaced and the space stays: "a", U+FFFD, " b".
INSTANTIATE_TEST_SUITE_P(
    Format, BroadcastGoodLines,
    ::testing::Values(
        // The example line of the format.
        GoodCase{"Plain", sjis(u"次は市役所前です,1,2\r\n"_qs), {{u"次は市役所前です"_qs, 1, 2}}},
        GoodCase{"LastLineWithoutEnd",
                 sjis(u"次は本町です,0,1\r\n次は旭町です,1,3"_qs),
                 {{u"次は本町です"_qs, 0, 1}, {u"次は旭町です"_qs, 1, 3}}},
        // Quotes allow commas; a doubled quote is one quote.
        GoodCase{"QuotedWithCommas",
                 sjis(u"\"次は、市役所前です。お降りの方は、ボタンで\",1,1\r\n"_qs),
                 {{u"次は、市役所前です。お降りの方は、ボタンで"_qs, 1, 1}}},
        GoodCase{"DoubledQuote", sjis(u"\"「\"\"A\"\"」\",0,0\r\n"_qs), {{u"「\"A\"」"_qs, 0, 0}}},
        GoodCase{"SpacesBeforeFields", QByteArray("  abc , 1,  -3\r\n"), {{u"abc"_qs, 1, -3}}},
        GoodCase{"SpacesBeforeAQuotedText",
                 sjis(u"  \"次は、本町です\",2,0\r\n"_qs),
                 {{u"次は、本町です"_qs, 2, 0}}},
        GoodCase{"EmptyFlagsAreZero", QByteArray("abc,,\r\n"), {{u"abc"_qs, 0, 0}}},
        GoodCase{"FlagsAtTheLimits", QByteArray("a,32767,-32768\r\n"), {{u"a"_qs, 32767, -32768}}},
        GoodCase{"EmptyText", QByteArray(",1,0\r\n"), {{QString(), 1, 0}}},
        // Other line ends read the same as CR LF.
        GoodCase{"LfOnly", QByteArray("a,1,0\nb,0,2\n"), {{u"a"_qs, 1, 0}, {u"b"_qs, 0, 2}}},
        GoodCase{"CrOnly", QByteArray("a,1,0\rb,0,2\r"), {{u"a"_qs, 1, 0}, {u"b"_qs, 0, 2}}},
        GoodCase{"TrailingEmptyLinesIgnored", QByteArray("a,1,0\r\n\r\n\r\n"), {{u"a"_qs, 1, 0}}},
        // Bytes that are no Shift-JIS become U+FFFD; the line still reads.
        GoodCase{"InvalidShiftJis",
                 QByteArray("a\x81\x20"
                            "b,1,1\r\n"),
                 {{QString(u"a\uFFFD b"_qs), 1, 1}}}),
    zarumina::test::rowName);

// errorLine counts from 1. It is 0 when the fault lies with the file as a whole, as when it holds
// no record.
struct BadCase {
    const char* name;
    QByteArray bytes;
    int errorLine;
};

class BroadcastBadFiles : public ::testing::TestWithParam<BadCase> {};

TEST_P(BroadcastBadFiles, FailWithTheLineAndNoRecords) {
    const BroadcastParse p = parseBroadcastData(GetParam().bytes);
    EXPECT_FALSE(p.ok());
    EXPECT_FALSE(p.error.isEmpty());
    EXPECT_EQ(p.errorLine, GetParam().errorLine) << p.error.toStdString();
    EXPECT_TRUE(p.records.empty());
}

// An empty line is refused here because a record follows it, while TrailingEmptyLinesIgnored above
// accepts empty lines at the end. The flags 32768 and -32769 lie one past the limits that
// FlagsAtTheLimits accepts.
INSTANTIATE_TEST_SUITE_P(
    Refused, BroadcastBadFiles,
    ::testing::Values(BadCase{"Empty", QByteArray(), 0},
                      BadCase{"OnlyLineEnds", QByteArray("\r\n\r\n"), 0},
                      BadCase{"TwoFields", QByteArray("a,1,0\r\nb,1\r\n"), 2},
                      BadCase{"FourFields", QByteArray("a,1,0,5\r\n"), 1},
                      BadCase{"EmptyLineBetween", QByteArray("a,1,0\r\n\r\nb,1,0\r\n"), 2},
                      BadCase{"StepFlagAbove16Bits", QByteArray("a,32768,0\r\n"), 1},
                      BadCase{"SoundFlagBelow16Bits", QByteArray("a,0,-32769\r\n"), 1},
                      BadCase{"FlagNotANumber", QByteArray("a,x,0\r\n"), 1},
                      BadCase{"FlagWithFraction", QByteArray("a,1.5,0\r\n"), 1},
                      BadCase{"UnterminatedQuote", QByteArray("\"abc,1,0\r\n"), 1},
                      BadCase{"TextAfterQuote", QByteArray("\"ab\"c,1,0\r\n"), 1},
                      BadCase{"LineTooLong",
                              QByteArray(kMaxBroadcastLineBytes + 1, 'a') + ",1,0\r\n", 1}),
    zarumina::test::rowName);

// The fields after the text add 4 bytes and the line end 2 more, so the line stays just within the
// limit whether or not its end is counted.
TEST(BroadcastData, LongLineWithinTheLimitReads) {
    const QByteArray text(kMaxBroadcastLineBytes - 8, 'a');
    const BroadcastParse p = parseBroadcastData(text + ",1,0\r\n");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.records.at(0).Text.size(), text.size());
}

TEST(BroadcastData, FileTooLargeIsRefusedFromTheDevice) {
    // Each line takes 32 bytes and is valid by itself, so the size is what gets the file refused.
    // The loop stops at the first size past the limit.
    QByteArray big;
    while (big.size() <= kMaxBroadcastFileBytes) big += "abcdefghijklmnopqrstuvwxyz,1,1\r\n";
    // The buffer reads from big in place, so big must outlive it and stay unchanged meanwhile.
    QBuffer buffer(&big);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_FALSE(readBroadcastData(buffer).ok());
}

// The ASCII quotes in the text have to be doubled inside a quoted field to survive the trip, while
// the full-width comma is no separator.
TEST(BroadcastData, EncodedLinesReadBack) {
    const BroadcastRecord rec{u"次は、\"港\"です"_qs, 1, -2};
    const BroadcastParse p = parseBroadcastData(encodeBroadcastLine(rec) + "\r\n");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.records.at(0).Text, rec.Text);
    EXPECT_EQ(p.records.at(0).StepFlag, 1);
    EXPECT_EQ(p.records.at(0).SoundFlag, -2);
}

class BroadcastFileName : public ::testing::Test {
protected:
    // Makes an empty file. A failed assertion here ends this helper but not the test that called
    // it.
    void touch(const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The final slash is needed because the file name is joined straight onto this string.
    QString folder() const { return dir.path() + u'/'; }
    // Each test gets a fixture of its own, hence a fresh folder that is removed with it, so files
    // made by one test cannot match in another.
    QTemporaryDir dir;
};

// Both spellings are made, so that a search ignoring letter case would have two candidates. On a
// file system that ignores case both calls make one file, and the exact name is still expected.
TEST_F(BroadcastFileName, ExactNameFirst) {
    touch(u"12tp.csv"_qs);
    touch(u"12Tp.csv"_qs);
    EXPECT_EQ(broadcastFilePath(folder(), u"12"_qs), folder() + u"12tp.csv"_qs);
}

TEST_F(BroadcastFileName, OtherLetterCaseIsFound) {
    touch(u"12TP.CSV"_qs);
    EXPECT_EQ(broadcastFilePath(folder(), u"12"_qs), folder() + u"12TP.CSV"_qs);
}

// The name 120tp.csv begins with the route number 12, so a match by prefix would wrongly take it.
// The path expected names a file that does not exist.
TEST_F(BroadcastFileName, NothingMatchingGivesTheExactName) {
    touch(u"120tp.csv"_qs);
    EXPECT_EQ(broadcastFilePath(folder(), u"12"_qs), folder() + u"12tp.csv"_qs);
}

TEST_F(BroadcastFileName, FileExistsIsTrueForFilesOnly) {
    touch(u"a.wav"_qs);
    // The folder carries a sound file's suffix, so the name alone cannot tell it from a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"b.wav"_qs));
    EXPECT_TRUE(FileExists(dir.filePath(u"a.wav"_qs)));
    EXPECT_FALSE(FileExists(dir.filePath(u"b.wav"_qs)));  // a folder
    EXPECT_FALSE(FileExists(dir.filePath(u"c.wav"_qs)));
    EXPECT_FALSE(FileExists(dir.filePath(u"*.wav"_qs)));  // no wildcard search
    EXPECT_FALSE(FileExists(QString()));
}

}  // namespace
}  // namespace zarumina
