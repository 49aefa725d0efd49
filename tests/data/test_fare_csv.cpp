// Fare data as CSV: the text form that zfdtool dumps and builds, and its file check.
#include "data/FareCsv.h"

#include "data/ByteText.h"
#include "platform/Cp932.h"
#include "support/FareFixture.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;
using test::fareRecord;
using test::numberedRoute;

using zarumina::test::rowName;

// Each value brings its own leading comma, so the result can be put straight after a ticket number
// or another fare: fares(2, "7") gives ",7,7".
QString fares(int n, const QString& value = QStringLiteral("0")) {
    QString s;
    for (int i = 0; i < n; ++i) s += u',' + value;
    return s;
}

// A failure is reported without stopping the test, and an empty list is returned. Callers
// therefore assert the number of records before they index them.
std::vector<RawFareRecord> parseOk(const QString& text) {
    const auto read = parseFareCsv(text);
    const FareCsvError& e = read.failure;
    const auto& recs = read.value;
    EXPECT_TRUE(recs) << "line " << e.line << ": " << e.message.toStdString();
    return recs ? *recs : std::vector<RawFareRecord>{};
}

// What dump handed on, gathered.
struct Dumped : FareDump {
    QString csv;  // every line, each ended by "\n"
    QStringList warnings;
};

// Runs the dump over a file held in memory and keeps both its result and what it passed to the
// callbacks.
Dumped dump(const QByteArray& file) {
    QBuffer buf;
    buf.setData(file);
    buf.open(QIODevice::ReadOnly);
    Dumped d;
    // The cast assigns the base part alone. The callbacks have filled csv and warnings by the time
    // the result is stored, and assigning a whole Dumped would wipe them.
    static_cast<FareDump&>(d) = dumpFareFile(
        buf, [&](const QString& line) { d.csv += line + u'\n'; },
        [&](const QString& w) { d.warnings.append(w); });
    return d;
}

// What check reported, gathered.
struct Checked : FareFileCheck {
    // Kept apart from the count in the result, so that a test can compare the two. It stays empty
    // if the callback is never called.
    std::optional<int16_t> told;  // the count as check told it
    QStringList problems;
};

// Works as dump does: the callbacks fill the derived members during the call, and the result then
// replaces the base part alone.
Checked check(const QByteArray& file) {
    QBuffer buf;
    buf.setData(file);
    buf.open(QIODevice::ReadOnly);
    Checked c;
    static_cast<FareFileCheck&>(c) = checkFareFile(
        buf, [&](int16_t n) { c.told = n; }, [&](const QString& p) { c.problems.append(p); });
    return c;
}

// Gives the low byte first, as the fare file stores its record count. A negative value comes out
// in two's complement: -3 gives FD FF.
QByteArray le16(int v) {
    QByteArray b(2, '\0');
    b[0] = static_cast<char>(v & 0xFF);
    b[1] = static_cast<char>((v >> 8) & 0xFF);
    return b;
}

// --- Writing

struct QuoteCase {
    const char* name;
    QString field;
    QString written;
};

class QuoteField : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteField, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(quoteFareCsvField(GetParam().field), GetParam().written);
}

// A field is quoted when it holds a comma, a quote or a line break, or when a space stands at
// either end; a space inside needs nothing. In the Quote case the two inner quotes are doubled and
// an outer pair is added, which puts three quotes in a row at the start.
INSTANTIATE_TEST_SUITE_P(All, QuoteField,
                         ::testing::Values(QuoteCase{"Plain", "市役所前", "市役所前"},
                                           QuoteCase{"Empty", "", ""},
                                           QuoteCase{"InnerSpace", "Ａ 駅", "Ａ 駅"},
                                           QuoteCase{"Comma", "本町,一丁目", "\"本町,一丁目\""},
                                           QuoteCase{"Quote", "\"駅\"前", "\"\"\"駅\"\"前\""},
                                           QuoteCase{"LeadingSpace", " 駅前", "\" 駅前\""},
                                           QuoteCase{"TrailingSpace", "駅前 ", "\"駅前 \""},
                                           QuoteCase{"LineFeed", "駅\n前", "\"駅\n前\""},
                                           QuoteCase{"CarriageReturn", "駅\r前", "\"駅\r前\""}),
                         rowName);

TEST(FareCsvFormat, WritesNameTicketAnd150Fares) {
    const QString line =
        formatFareCsvLine(fareRecord(QStringLiteral("本町,一丁目"), 2, {170, 0, -1}));
    // Three fares are given and 147 zeros follow, which makes the full 150: the fares that the
    // record was not given are written as 0, not left out.
    EXPECT_EQ(line, QStringLiteral("\"本町,一丁目\",2,170,0,-1") + fares(147));
}

TEST(FareCsvFormat, UndecodableNameIsWrittenWithReplacementCharacters) {
    RawFareRecord r = fareRecord(QString(), -3, {32767, -32768});
    // The bytes are set directly because no string encodes to them: 89 77 is 駅, and FF is no
    // character in this encoding, so it comes out as U+FFFD.
    r.name = QByteArray("\x89\x77\xff");
    EXPECT_EQ(formatFareCsvLine(r), QStringLiteral("駅\uFFFD,-3,32767,-32768") + fares(148));
}

// --- Reading

TEST(FareCsvParse, ReadsNamesTicketsAndFares) {
    // Two fares are written out before the 148 repeated ones, so index 1 is the second fare and
    // index 149 the last. The second line repeats -1 rather than 0, so its last fare cannot pass
    // for one that was filled in.
    const auto recs = parseOk(QStringLiteral("駅前,1,0,-1") + fares(148) + u'\n' +
                              QStringLiteral("市役所前,2,170,0") + fares(148, "-1") + u'\n');
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].name, cp932::encode(QStringLiteral("駅前")));
    EXPECT_EQ(recs[0].ticketNumber, 1);
    EXPECT_EQ(recs[0].fares[1], -1);
    EXPECT_EQ(recs[1].fares[0], 170);
    EXPECT_EQ(recs[1].fares[149], -1);
}

// Accepted variations of the format: each gives the same single record.
struct AcceptCase {
    const char* name;
    QString text;
    QString stopName;
    int16_t ticket;
    int16_t fare1;
    int16_t fare150;
};

class FareCsvAccepts : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(FareCsvAccepts, OneRecord) {
    const AcceptCase& c = GetParam();
    const auto recs = parseOk(c.text);
    // Asserted first, since parseOk gives an empty list on failure and the lines below index
    // record 0.
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(cp932::decode(recs[0].name), c.stopName);
    EXPECT_EQ(recs[0].ticketNumber, c.ticket);
    EXPECT_EQ(recs[0].fares[0], c.fare1);
    EXPECT_EQ(recs[0].fares[149], c.fare150);
}

// Empty lines around a record add no records of their own. Spaces around a number are dropped,
// while those inside a quoted name are kept. A leading zero does not mean octal: 0170 is 170, not
// 120.
INSTANTIATE_TEST_SUITE_P(All, FareCsvAccepts,
                         ::testing::Values(
                             // Fewer than 150 fares: the rest are 0
                             AcceptCase{"NameAndTicketOnly", "駅前,4", "駅前", 4, 0, 0},
                             AcceptCase{"OneFare", "駅前,4,-1", "駅前", 4, -1, 0},
                             AcceptCase{"All150", "駅前,4" + fares(150, "7"), "駅前", 4, 7, 7},
                             // Quoting
                             AcceptCase{"QuotedComma", "\"本町,一丁目\",2,170", "本町,一丁目", 2,
                                        170, 0},
                             AcceptCase{"DoubledQuote", "\"\"\"駅\"\"\",2", "\"駅\"", 2, 0, 0},
                             AcceptCase{"KeptSpaces", "\" 駅前 \",2", " 駅前 ", 2, 0, 0},
                             AcceptCase{"QuotedLineBreak", "\"駅\n前\",2,5", "駅\n前", 2, 5, 0},
                             AcceptCase{"QuotedNumber", "駅,\"3\",\"-1\"", "駅", 3, -1, 0},
                             AcceptCase{"EmptyName", ",1,170", "", 1, 170, 0},
                             AcceptCase{"QuotedEmptyName", "\"\",1", "", 1, 0, 0},
                             // Line ends, byte-order mark, empty lines
                             AcceptCase{"NoFinalLineEnd", "駅,1,2", "駅", 1, 2, 0},
                             AcceptCase{"CrLf", "駅,1,2\r\n", "駅", 1, 2, 0},
                             AcceptCase{"ByteOrderMark", "\uFEFF駅,1,2\n", "駅", 1, 2, 0},
                             AcceptCase{"EmptyLines", "\n\r\n駅,1,2\n\n", "駅", 1, 2, 0},
                             // Numbers
                             AcceptCase{"Extremes", "駅,-32768,32767", "駅", -32768, 32767, 0},
                             AcceptCase{"SpacesAroundNumbers", "駅, 5 , -1 ", "駅", 5, -1, 0},
                             AcceptCase{"PlusSign", "駅,+5,+0", "駅", 5, 0, 0},
                             AcceptCase{"LeadingZeros", "駅,007,0170", "駅", 7, 170, 0}),
                         rowName);

TEST(FareCsvParse, EmptyTextHasNoRecords) {
    // The result alone cannot tell no records from a failure, since both are empty here. It is the
    // check inside parseOk that makes a refusal fail this test.
    EXPECT_TRUE(parseOk(QString()).empty());
    EXPECT_TRUE(parseOk(QStringLiteral("\n\n")).empty());
}

// Refused input names the line on which the bad record starts.
struct RefuseCase {
    const char* name;
    QString text;
    int line;
    const char* messagePart;
};

class FareCsvRefuses : public ::testing::TestWithParam<RefuseCase> {};

TEST_P(FareCsvRefuses, NamesTheLine) {
    const RefuseCase& c = GetParam();
    const auto read = parseFareCsv(c.text);
    const FareCsvError& e = read.failure;
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(e.line, c.line);
    EXPECT_TRUE(e.message.contains(QString::fromUtf8(c.messagePart))) << e.message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    All, FareCsvRefuses,
    ::testing::Values(
        // Field counts
        RefuseCase{"NameOnly", "駅,1\n駅\n", 2, "1 fields"},
        RefuseCase{"TooManyFares", "駅,1" + fares(151), 1, "153 fields"},
        RefuseCase{"TrailingComma", "駅,1,170,", 1, "field 4 (Fares(2))"},
        // Numbers
        RefuseCase{"Text", "駅,1,abc", 1, "field 3 (Fares(1)): \"abc\" is not a whole number"},
        RefuseCase{"Fraction", "駅,1,2.5", 1, "not a whole number"},
        RefuseCase{"Empty", "駅,,1", 1, "field 2 (ticket number)"},
        RefuseCase{"SignOnly", "駅,-", 1, "not a whole number"},
        RefuseCase{"FullWidthDigits", "駅,１", 1, "not a whole number"},
        RefuseCase{"Above16Bits", "駅,1\n駅,2,32768", 2, "32768 is outside -32768..32767"},
        RefuseCase{"Below16Bits", "駅,-32769", 1, "outside"},
        RefuseCase{"ManyDigits", "駅,1,99999999999999999999", 1, "outside"},
        // Names
        RefuseCase{"UnwritableName", "駅,1\n\nカフェé,2", 3,
                   "character U+00e9 (position 4) cannot be written in Shift-JIS"},
        RefuseCase{"EmojiName", "😀駅😀,1", 1, "U+1f600 (position 1)"},
        RefuseCase{"NameTooLong", QString(32768, u'駅') + ",1", 1, "65536 bytes"},
        // Quoting
        RefuseCase{"UnterminatedQuote", "駅,1\n\"駅\n前,2\n", 2, "unterminated"},
        RefuseCase{"TextAfterQuote", "\"駅\"前,1", 1, "after a closing quote"},
        RefuseCase{"StrayQuote", "駅\"前,1", 1, "double quote inside an unquoted field"},
        // Lines are counted across line breaks inside quotes and across CRLF
        RefuseCase{"LineAfterQuotedBreaks", "\"駅\n\n前\",1\r\n\"a\r\nb\",2\r\n駅,x", 6,
                   "not a whole number"}),
    rowName);

TEST(FareCsvParse, RefusesMoreRecordsThanTheCountHolds) {
    QString text;
    for (int i = 0; i < 32768; ++i) text += QStringLiteral("駅,1\n");
    const auto read = parseFareCsv(text);
    const FareCsvError& e = read.failure;
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(e.line, 32768);
    EXPECT_TRUE(e.message.contains(QStringLiteral("more than 32767")));
}

TEST(FareCsvBuild, CountIsTheNumberOfRecords) {
    const auto file = buildFareFile("駅,1,170\n前,2\n").value;
    ASSERT_TRUE(file);
    // The second line gives no fares, and its record must equal one whose fares are all 0.
    EXPECT_EQ(*file, encodeFareFile(2, {fareRecord(QStringLiteral("駅"), 1, {170}),
                                        fareRecord(QStringLiteral("前"), 2, {})}));
    // An empty text still builds, into a file of just the two count bytes. The check further down
    // calls such a file unusable, so a successful build does not mean that a file can be used.
    EXPECT_EQ(buildFareFile("").value, le16(0));
}

TEST(FareCsvBuild, RefusesInvalidUtf8NamingTheLine) {
    // 0x89 is a continuation byte in UTF-8 and cannot start a character, so the second line is
    // invalid from its first byte.
    const auto read = buildFareFile("駅,1\n\x89\x77,2\n");
    const FareCsvError& e = read.failure;
    EXPECT_FALSE(read.ok());  // Shift-JIS bytes, not UTF-8
    EXPECT_EQ(e.line, 2);
    EXPECT_TRUE(e.message.contains(QStringLiteral("UTF-8")));
}

// An invalid byte is named by its own line, lines counted as the fields count them: LF,
// CR LF and a lone CR each end one line (also inside a quoted name).
struct Utf8LineCase {
    const char* name;
    QByteArray csv;
    int line;
};

class FareCsvBuildUtf8 : public ::testing::TestWithParam<Utf8LineCase> {};

// The message is compared whole, since the line number is carried separately and the text is the
// same for each case.
TEST_P(FareCsvBuildUtf8, NamesTheLineOfTheInvalidByte) {
    const auto read = buildFareFile(GetParam().csv);
    const FareCsvError& e = read.failure;
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(e.line, GetParam().line);
    EXPECT_EQ(e.message, QStringLiteral("not valid UTF-8"));
}

INSTANTIATE_TEST_SUITE_P(
    All, FareCsvBuildUtf8,
    ::testing::Values(Utf8LineCase{"Lf", "a,1\nb,2\n\xff,3\n", 3},
                      Utf8LineCase{"CrLf", "a,1\r\nb,2\r\n\xff,3\r\n", 3},
                      Utf8LineCase{"LoneCr", "a,1\rb,2\r\xff,3\r", 3},
                      Utf8LineCase{"EmptyLinesOfEachKind", "\n\r\n\r\xff,1", 4},
                      Utf8LineCase{"LfThenCrIsTwoLines", "a,1\n\rb,\xff", 3},
                      Utf8LineCase{"Mixed", "a,1\r\nb,2\rc,3\nd,4\r\n\xe9\x41,5", 5},
                      Utf8LineCase{"InsideAQuotedName", "a,1\r\"b\rc\r\xff\",2", 4},
                      Utf8LineCase{"CutSequenceAtALineEnd", "a,1\r\xe9\x85\r\xe9\x85\x8d,2", 2},
                      Utf8LineCase{"AfterAByteOrderMark",
                                   "\xef\xbb\xbf"
                                   "a,1\r\xc0\x80,2",
                                   2},
                      Utf8LineCase{"LastLineWithoutEnd", "a,1\rb,2\r\xff", 3}),
    rowName);

// Only the file's first bytes can be a byte-order mark. A U+FEFF anywhere else belongs to
// its field, and a name cannot hold it: refused, never dropped.
struct BomCase {
    const char* name;
    QByteArray csv;
    int line;              // 0: built
    const char* position;  // where the refused character stands
};

class FareCsvBuildBom : public ::testing::TestWithParam<BomCase> {};

TEST_P(FareCsvBuildBom, OnlyTheFirstIsAMark) {
    const BomCase& c = GetParam();
    const auto read = buildFareFile(c.csv);
    const FareCsvError& e = read.failure;
    const auto& file = read.value;
    if (c.line == 0) {
        ASSERT_TRUE(file) << e.line << ": " << e.message.toStdString();
        // The mark must leave no trace in the file: the first name is the bare 駅, as if the text
        // had begun with it.
        EXPECT_EQ(*file, encodeFareFile(2, {fareRecord(QStringLiteral("駅"), 1, {}),
                                            fareRecord(QStringLiteral("前"), 2, {})}));
        return;
    }
    EXPECT_FALSE(file);
    EXPECT_EQ(e.line, c.line);
    EXPECT_TRUE(e.message.contains(QStringLiteral("U+feff (position %1)").arg(c.position)))
        << e.message.toStdString();
    // The message has to say what the character is, because a U+FEFF cannot be seen in an editor.
    EXPECT_TRUE(e.message.contains(QStringLiteral("byte-order mark"))) << e.message.toStdString();
}

// A macro, because only a string literal joins with the literals next to it; a constant could not
// be used this way.
#define BOM "\xef\xbb\xbf"
INSTANTIATE_TEST_SUITE_P(
    All, FareCsvBuildBom,
    ::testing::Values(BomCase{"AtTheStart", BOM "駅,1\n前,2\n", 0, ""},
                      BomCase{"AtTheStartOfLineTwo", "駅,1\n" BOM "前,2\n", 2, "1"},
                      BomCase{"AfterACrOnlyLine", "駅,1\r" BOM "前,2\r", 2, "1"},
                      BomCase{"AfterAnEmptyFirstLine", "\n" BOM "駅,1\n前,2\n", 2, "1"},
                      BomCase{"TwoAtTheStart", BOM BOM "駅,1\n前,2\n", 1, "1"},
                      BomCase{"InsideAName", "駅" BOM ",1\n前,2\n", 1, "2"},
                      BomCase{"QuotedOnItsSecondLine", "駅,1\n\"前\r\n" BOM "\",2\n", 2, "4"}),
    rowName);
#undef BOM

// The same rule for text that is already decoded, where the mark arrives as one character instead
// of three bytes.
TEST(FareCsvParse, OnlyALeadingU_FEFFIsSkipped) {
    const auto read = parseFareCsv(QStringLiteral("\uFEFF駅,1\n\uFEFF前,2\n"));
    const FareCsvError& e = read.failure;
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(e.line, 2);
    EXPECT_TRUE(e.message.contains(QStringLiteral("U+feff (position 1)")));
}

// A read-only device over bytes that cannot seek and does not tell its size, as a pipe.
class SequentialBytes final : public QIODevice {
public:
    // Opens itself, so it can be read as soon as it is made. The data is in place before that,
    // since members are initialised ahead of the constructor's body.
    explicit SequentialBytes(QByteArray data) : data_(std::move(data)) { open(ReadOnly); }
    bool isSequential() const override { return true; }
    // QIODevice may read ahead into a buffer of its own. Those bytes are already past at_ but not
    // yet handed to the reader, so the base class's count has to be added.
    qint64 bytesAvailable() const override {
        return data_.size() - at_ + QIODevice::bytesAvailable();
    }

protected:
    // Copies at most what is left and moves at_ on, which is the one record of the position here.
    // Once the data is used up, n is 0 and nothing is copied.
    qint64 readData(char* dst, qint64 max) override {
        const qint64 n = std::min<qint64>(max, data_.size() - at_);
        std::copy_n(data_.constData() + at_, n, dst);
        at_ += n;
        return n;
    }
    // QIODevice declares this pure virtual, so it has to be defined even for a device that is
    // opened for reading alone.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 at_ = 0;
};

// Calls the form of build that goes from device to device. The built bytes are dropped on return,
// as the tests using this look at the number of records or the failure.
Read<int16_t, FareCsvError> buildFrom(QIODevice& csv) {
    QByteArray file;
    QBuffer out(&file);
    out.open(QIODevice::WriteOnly);
    return buildFareFile(csv, out);
}

// n records whose lines (line end not counted) take exactly lineBytes each: "a," then
// spaces (allowed around a number) then the ticket number 1.
QByteArray paddedRecords(int n, qsizetype lineBytes, const QByteArray& lineEnd = "\n") {
    // The 3 bytes taken off are "a," and the final 1, so lineBytes must be at least 3. With 4 the
    // line is "a, 1".
    QByteArray line = "a," + QByteArray(lineBytes - 3, ' ') + "1" + lineEnd;
    return line.repeated(n);
}

// The limits build reads to, each at its edge: the limit is accepted, one more refused
// naming the line (0: the file), from a device that tells its size and from one that
// does not.
struct LimitCase {
    const char* name;
    // A function rather than the bytes, so that the largest inputs, of 64 MiB, are made when their
    // test runs and not for every case at once when the cases are registered.
    std::function<QByteArray()> csv;
    int records;  // built; -1: refused
    int line;
    const char* message;
};

class FareCsvBuildLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(FareCsvBuildLimits, AcceptTheLimitAndRefuseOneMore) {
    const LimitCase& c = GetParam();
    const QByteArray csv = c.csv();
    // Both devices are made anew on each pass, because a build reads its input to the end or stops
    // somewhere within it.
    for (const bool sequential : {false, true}) {
        SCOPED_TRACE(sequential ? "sequential" : "seekable");
        QByteArray data = csv;
        QBuffer seekable(&data);
        seekable.open(QIODevice::ReadOnly);
        SequentialBytes pipe(csv);
        const auto read = buildFrom(sequential ? static_cast<QIODevice&>(pipe) : seekable);
        const FareCsvError& e = read.failure;
        const auto& n = read.value;
        if (c.records >= 0) {
            // Compared without taking the value out first, so a refusal shows up as a failed
            // comparison with the message beside it.
            EXPECT_EQ(n, c.records) << e.line << ": " << e.message.toStdString();
            // Goes on to the other kind of device; returning here would leave the sequential one
            // untested for accepted input.
            continue;
        }
        EXPECT_FALSE(n);
        EXPECT_EQ(e.line, c.line);
        EXPECT_TRUE(e.message.contains(QString::fromUtf8(c.message))) << e.message.toStdString();
    }
}

// This is the 262144 that the expected messages below spell out, so the two have to change
// together.
constexpr qsizetype kLineLimit = 256 * 1024;

// One record of the given length (line end not counted) whose quoted name spans two lines
// of half-width kana (three bytes of UTF-8, one of Shift-JIS each), padded with spaces
// before its ticket number.
QByteArray quotedRecord(qsizetype bytes) {
    // Each half is 90000 bytes of UTF-8, so neither line of the name comes near the line limit by
    // itself; the record reaches it through their sum. In Shift-JIS the name takes 60002 bytes
    // with its line break, which is within the 65535 a name may have.
    const QByteArray kana = QByteArray("ｱ").repeated(30000);
    const QByteArray head = "\"" + kana + "\r\n" + kana + "\",";
    // The head takes 180005 bytes, so at the limit of 262144 there are 82138 spaces and then the
    // ticket number. The final line feed is left out of the length.
    return head + QByteArray(bytes - head.size() - 1, ' ') + "1\n";
}

INSTANTIATE_TEST_SUITE_P(
    All, FareCsvBuildLimits,
    ::testing::Values(
        LimitCase{"Records301", [] { return paddedRecords(301, 4); }, 301, 0, ""},
        LimitCase{"Records302", [] { return paddedRecords(302, 4); }, -1, 302,
                  "more than 301 records"},
        LimitCase{"LineAtTheLimit", [] { return "b,2\r\n" + paddedRecords(1, kLineLimit); }, 2, 0,
                  ""},
        LimitCase{"LineAtTheLimitCrLf",
                  [] { return "b,2\r\n" + paddedRecords(1, kLineLimit, "\r\n"); }, 2, 0, ""},
        LimitCase{"LineOverTheLimit",
                  [] { return "b,2\r\n" + paddedRecords(1, kLineLimit + 1, "\r\n"); }, -1, 2,
                  "record longer than 262144 bytes"},
        LimitCase{"LineOverTheLimitWithoutEnd",
                  [] { return "b,2\r" + paddedRecords(1, kLineLimit + 1, ""); }, -1, 2,
                  "record longer than 262144 bytes"},
        LimitCase{"ByteOrderMarkIsNotTheRecords",
                  [] { return "\xef\xbb\xbf" + paddedRecords(1, kLineLimit); }, 1, 0, ""},
        // Line breaks inside quotes are the record's
        LimitCase{"QuotedLinesAtTheLimit", [] { return quotedRecord(kLineLimit); }, 1, 0, ""},
        LimitCase{"QuotedLinesOverTheLimit", [] { return "b,1\n" + quotedRecord(kLineLimit + 1); },
                  -1, 2, "record longer than 262144 bytes"},
        LimitCase{"LineWithoutEnd", [] { return QByteArray(4 * kLineLimit, '\0'); }, -1, 1,
                  "record longer than"},
        LimitCase{"FileAtTheLimit", [] { return paddedRecords(256, kLineLimit - 1); }, 256, 0, ""},
        LimitCase{"FileOverTheLimit", [] { return paddedRecords(256, kLineLimit - 1) + "\n"; }, -1,
                  0, "file larger than 67108864 bytes (64 MiB)"}),
    rowName);

// --- Round trips through dump and build

TEST(FareCsvRoundTrip, DumpThenBuildGivesTheSameBytes) {
    // The table is full, and its first records are replaced by the awkward ones: a name that needs
    // quoting with the extreme fares, spaces at both ends, an empty name, a line break inside a
    // name, and half-width characters mixed with wide ones.
    auto recs = numberedRoute(301);
    recs[0] = fareRecord(QStringLiteral("本町,\"一丁目\""), -1, {-1, 0, 32767, -32768});
    recs[1] = fareRecord(QStringLiteral(" 先頭と末尾に空白 "), 0, {});
    recs[2] = fareRecord(QString(), 3, {5});
    recs[3] = fareRecord(QStringLiteral("二行の\r\n名前"), 4, {6});
    recs[4] = fareRecord(QStringLiteral("ｱｲｳ①～"), 5, {7});
    const QByteArray file = encodeFareFile(301, recs);
    const Dumped d = dump(file);
    ASSERT_FALSE(d.failure);
    // A warning would mean that a name lost bytes in decoding, and the comparison at the end could
    // then not hold.
    EXPECT_TRUE(d.warnings.isEmpty());
    const auto read = buildFareFile(d.csv.toUtf8());
    const FareCsvError& e = read.failure;
    const auto& rebuilt = read.value;
    ASSERT_TRUE(rebuilt) << e.line << ": " << e.message.toStdString();
    EXPECT_EQ(*rebuilt, file);
}

// The longest records a fare file can hold fit the limits of build: a full table of
// names of 65535 half-width kana (three bytes of UTF-8 each) dumps to CSV that builds back
// byte for byte.
TEST(FareCsvRoundTrip, TheLargestFileFitsTheLimits) {
    std::vector<RawFareRecord> recs(301);
    for (RawFareRecord& r : recs) {
        // One byte a character in Shift-JIS and three in UTF-8, so the name grows as much as it
        // can on its way into CSV.
        r.name = QByteArray(65535, '\xb1');  // ｱ
        r.ticketNumber = -32768;
        // -32768 is the longest a number can be in text, so with its comma each takes 7 bytes. A
        // line then has 196605 + 151 * 7 = 197662 bytes, under the 262144 of a record, and the 301
        // lines with their ends make 59496563, under the 67108864 of a file.
        r.fares.fill(-32768);
    }
    const QByteArray file = encodeFareFile(301, recs);
    const QByteArray csv = dump(file).csv.toUtf8();
    // 196605 is 3 * 65535. This makes sure that the names really went out in full, as otherwise
    // the test would prove nothing about the limits.
    EXPECT_GT(csv.size(), 301 * 196605);
    const auto read = buildFareFile(csv);
    const FareCsvError& e = read.failure;
    const auto& rebuilt = read.value;
    ASSERT_TRUE(rebuilt) << e.line << ": " << e.message.toStdString();
    EXPECT_EQ(*rebuilt, file);
}

// The count in the file says 2, so the dump ends there and the four extra bytes never reach the
// CSV. Building it again gives the file without them.
TEST(FareCsvRoundTrip, BytesAfterTheLastRecordAreDropped) {
    const QByteArray file = encodeFareFile(2, numberedRoute(2));
    const Dumped d = dump(file + "tail");
    EXPECT_EQ(buildFareFile(d.csv.toUtf8()).value, file);
}

// The demo routes: their CSV sources build into usable files that dump back to the
// same text, with full-width names (two Shift-JIS bytes per character, as the stop-name
// line cuts them) and ticket numbers that never fall along the route.
struct DemoCase {
    const char* name;  // the route number
    int stops;
};

// The number of stops is stated in the cases below, so adding a stop to a demo route means
// changing it there too.
class DemoRoute : public ::testing::TestWithParam<DemoCase> {};

TEST_P(DemoRoute, BuildsChecksAndDumpsBack) {
    const auto [route, stops] = GetParam();
    QFile src(QStringLiteral(ZARUMINA_SOURCE_DIR "/demo/fares/%1.csv").arg(route));
    ASSERT_TRUE(src.open(QIODevice::ReadOnly)) << src.fileName().toStdString();
    const QByteArray csv = src.readAll();
    const auto read = buildFareFile(csv);
    const FareCsvError& e = read.failure;
    const auto& file = read.value;
    ASSERT_TRUE(file) << e.line << ": " << e.message.toStdString();
    const Checked c = check(*file);
    EXPECT_TRUE(c.usable);
    EXPECT_TRUE(c.problems.isEmpty()) << c.problems.join(u'\n').toStdString();
    EXPECT_EQ(c.count, stops);
    // The source must already be in the very form that dump writes: all 150 fares on each line, LF
    // line ends, and quotes only where needed. A shorter hand-written line would build but fail
    // here.
    EXPECT_EQ(dump(*file).csv.toUtf8(), csv);

    const auto recs = parseFareCsv(QString::fromUtf8(csv)).value;
    ASSERT_TRUE(recs);
    // Starting at 0 means that the first ticket number may not be negative. Equal numbers may
    // follow each other, since the comparison allows them.
    int16_t lastTicket = 0;
    for (const RawFareRecord& r : *recs) {
        const QString name = cp932::decode(r.name);
        // A half-width character takes one byte, so a single one in the name makes the byte count
        // fall short of twice the length.
        EXPECT_EQ(LenB_ASCII(name), 2 * name.size()) << name.toStdString();
        EXPECT_GE(r.ticketNumber, lastTicket) << name.toStdString();
        lastTicket = r.ticketNumber;
    }
}

// The generator puts "Route" before the number, giving test names such as Route12.
INSTANTIATE_TEST_SUITE_P(All, DemoRoute, ::testing::Values(DemoCase{"1", 25}, DemoCase{"12", 5}),
                         [](const auto& info) { return std::string("Route") + info.param.name; });

// --- Dump

TEST(FareCsvDump, ShortFileDumpsTheCompleteRecordsAndFails) {
    const QByteArray file = encodeFareFile(3, numberedRoute(3));
    // One byte short cuts into the last fare of record 3. The two records before it are still
    // handed on, and the failure names the third.
    const Dumped d = dump(file.left(file.size() - 1));
    ASSERT_TRUE(d.failure);
    EXPECT_EQ(d.failure->number, kInputPastEndOfFile);
    EXPECT_TRUE(d.failure->description.contains(QStringLiteral("レコード 3")));
    EXPECT_EQ(d.csv.count(u'\n'), 2);
    EXPECT_TRUE(d.csv.startsWith(QStringLiteral("停留所1,1,")));
}

// Records after the 301st cannot be loaded, so dump never reads them: a count of 32767
// costs no more than a full table, whatever the file holds after record 301.
struct DumpLimitCase {
    const char* name;
    QByteArray file;
    // The number of lines expected, which is also the number of records reported. pastTable tells
    // whether the count promised more than the 301 that were read.
    int lines;
    bool pastTable;
};

class FareCsvDumpLimit : public ::testing::TestWithParam<DumpLimitCase> {};

TEST_P(FareCsvDumpLimit, StopsAfterThe301stRecord) {
    const Dumped d = dump(GetParam().file);
    // The text after the check is evaluated only when the check fails, so the failure is not
    // looked into when there is none.
    EXPECT_FALSE(d.failure) << d.failure->description.toStdString();
    EXPECT_EQ(d.records, GetParam().lines);
    EXPECT_EQ(d.csv.count(u'\n'), GetParam().lines);
    EXPECT_EQ(d.pastTable, GetParam().pastTable);
}

// The count and the records are given to the encoder separately, so a file can claim 32767 records
// and hold 301. In CountOf32767 the data ends right after record 301, and an attempt to read one
// more would fail for want of bytes.
INSTANTIATE_TEST_SUITE_P(
    All, FareCsvDumpLimit,
    ::testing::Values(
        DumpLimitCase{"Full", encodeFareFile(301, numberedRoute(301)), 301, false},
        DumpLimitCase{"OneMore", encodeFareFile(302, numberedRoute(302)), 301, true},
        DumpLimitCase{"CountOf32767", encodeFareFile(32767, numberedRoute(301)), 301, true},
        DumpLimitCase{"CountOf32767AndJunk",
                      encodeFareFile(32767, numberedRoute(301)) + QByteArray(700, '\xff'), 301,
                      true}),
    rowName);

// An undecodable name is a warning and not a failure. The warning lists the raw bytes, since the
// CSV shows a replacement character in their place and the original can no longer be seen there.
TEST(FareCsvDump, WarnsOfUndecodableNames) {
    auto recs = numberedRoute(2);
    recs[1].name = QByteArray("\x89\x77\xff");
    const Dumped d = dump(encodeFareFile(2, recs));
    EXPECT_FALSE(d.failure);
    ASSERT_EQ(d.warnings.size(), 1);
    EXPECT_TRUE(d.warnings[0].contains(QStringLiteral("record 2")));
    EXPECT_TRUE(d.warnings[0].contains(QStringLiteral("89 77 ff")));
}

// --- Check

struct CheckCase {
    const char* name;
    QByteArray file;
    // Has no value when the file is too short to hold the two bytes of a count, which differs from
    // a count of 0.
    std::optional<int16_t> count;
    int recordsRead;
    bool usable;
    QStringList problems;  // a part of each expected problem, in order
};

class FareFileChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(FareFileChecks, ReportsCountProblemsAndUsability) {
    const CheckCase& c = GetParam();
    const Checked r = check(c.file);
    EXPECT_EQ(r.count, c.count);
    EXPECT_EQ(r.told, c.count) << "the count is told as soon as it is read";
    // The number in the result must agree with the problems passed to the callback, so a caller
    // may rely on either.
    EXPECT_EQ(r.problemCount, r.problems.size());
    EXPECT_EQ(r.recordsRead, c.recordsRead);
    EXPECT_EQ(r.usable, c.usable);
    // Asserted before the loop, which indexes both lists together; the order of the problems is
    // part of what is expected.
    ASSERT_EQ(r.problems.size(), c.problems.size()) << r.problems.join(u'\n').toStdString();
    for (qsizetype i = 0; i < c.problems.size(); ++i)
        EXPECT_TRUE(r.problems[i].contains(c.problems[i])) << r.problems[i].toStdString();
}

// The count written always matches the records here. Cases where the two differ call the encoder
// themselves.
QByteArray routeFile(int n) { return encodeFareFile(static_cast<int16_t>(n), numberedRoute(n)); }

// record counts from 1, as the messages do. The name is taken as raw bytes, so it can be one that
// does not decode.
QByteArray withName(int n, int record, const QByteArray& name) {
    auto recs = numberedRoute(n);
    recs[static_cast<size_t>(record - 1)].name = name;
    return encodeFareFile(static_cast<int16_t>(n), recs);
}

// Each record cut in Short takes 311 bytes, so the file ends 10 bytes into the fourth. In Negative
// no record is read, and the three bytes after the count are reported as trailing. CountOf32767
// expects no problem about its "junk", because reading stops at record 301 and what follows is not
// looked at. ShortAndOver301 fixes the order: the short file is told before the count. A bad or
// duplicate name code is reported but leaves the file usable.
INSTANTIATE_TEST_SUITE_P(
    All, FareFileChecks,
    ::testing::Values(
        CheckCase{"Good", routeFile(25), 25, 25, true, {}},
        CheckCase{"TwoRecords", routeFile(2), 2, 2, true, {}},
        CheckCase{"Full", routeFile(301), 301, 301, true, {}},
        // Counts that route setting refuses or cannot store
        CheckCase{"Empty", QByteArray(), std::nullopt, 0, false, {"no record count"}},
        CheckCase{"OneByte", QByteArray("\x02"), std::nullopt, 0, false, {"no record count"}},
        CheckCase{"Zero", le16(0), 0, 0, false, {"record count 0 outside 2..301"}},
        CheckCase{"One", routeFile(1), 1, 1, false, {"record count 1 outside"}},
        CheckCase{"Negative",
                  le16(-3) + "xyz",
                  -3,
                  0,
                  false,
                  {"record count -3 outside", "3 bytes after the last record"}},
        // Records after the 301st are not read, nor what follows them
        CheckCase{"Over301",
                  routeFile(302),
                  302,
                  301,
                  false,
                  {"record count 302 outside 2..301: records after 301 do not fit the fare "
                   "table (not read)"}},
        CheckCase{"CountOf32767",
                  encodeFareFile(32767, numberedRoute(301)) + "junk",
                  32767,
                  301,
                  false,
                  {"record count 32767 outside"}},
        // Short files
        CheckCase{"Short",
                  routeFile(5).left(2 + 3 * 311 + 10),
                  5,
                  3,
                  false,
                  {"short file: record 4 of 5 is cut off"}},
        CheckCase{"ShortAndOver301",
                  routeFile(302).left(2 + 311),
                  302,
                  1,
                  false,
                  {"record 2 of 302", "record count 302 outside"}},
        // Usable files with something to say
        CheckCase{
            "TrailingBytes", routeFile(3) + "junk", 3, 3, true, {"4 bytes after the last record"}},
        CheckCase{"UndecodableName",
                  withName(3, 2, "\x89\xff"),
                  3,
                  3,
                  true,
                  {"record 2: stop name is not valid Shift-JIS (bytes 89 ff)"}},
        CheckCase{"DuplicateCode",
                  withName(3, 3, "\xed\x40"),
                  3,
                  3,
                  true,
                  {"record 3: stop name uses a duplicate Shift-JIS code"}}),
    rowName);

// A device that cannot seek has its bytes after the last record counted as they come, a
// piece at a time.
TEST(FareFileCheck, CountsTheTrailingBytesOfADeviceThatCannotSeek) {
    // 200 KiB of trailing bytes, on a device where their number cannot be found from a size and a
    // position, so it has to come from reading them through.
    SequentialBytes pipe(routeFile(2) + QByteArray(200 * 1024, 'x'));
    QStringList problems;
    const FareFileCheck c = checkFareFile(
        pipe, [](int16_t) {}, [&](const QString& p) { problems.append(p); });
    EXPECT_TRUE(c.usable);
    EXPECT_EQ(c.trailingBytes, 200 * 1024);
    // The whole list is compared, so the trailing bytes must come as one problem with the full
    // sum, 200 * 1024 = 204800, and not as one for each piece read.
    EXPECT_EQ(problems, QStringList{"204800 bytes after the last record (never read)"});
}

}  // namespace
