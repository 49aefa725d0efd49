// The feed's CSV reader: records split the same wherever the blocks it reads end (between
// CR and LF, inside a quoted field, on a doubled quote), line numbers of every line end,
// and UTF-8 checked as the file format demands.
#include "data/GtfsFeedCsv.h"

#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "support/TrickleDevice.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace zarumina;
using test::PrintTo;

struct Rec {
    int line;
    std::vector<QString> fields;
    bool operator==(const Rec&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rec& r) {
    os << "line " << r.line << ":";
    for (const QString& f : r.fields)
        os << " [" << f.left(40).toStdString() << (f.size() > 40 ? "..." : "") << "]";
    return os;
}

std::vector<Rec> readAll(const QByteArray& bytes, std::optional<FeedCsvError>* error = nullptr,
                         qint64 maxRecordBytes = 1 << 16, qint64 step = 0) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    test::TrickleDevice trickle(bytes, step);
    QIODevice& dev = step > 0 ? static_cast<QIODevice&>(trickle) : buffer;
    FeedCsv csv(dev, {qint64{1} << 30, maxRecordBytes, QDeadlineTimer::Forever});
    std::vector<Rec> out;
    if (csv.readHeader()) {
        const int columns = csv.column("c") + 1;  // header "a,b,c"
        while (csv.next()) {
            Rec r{csv.line(), {}};
            for (int c = 0; c < columns; ++c) {
                r.fields.push_back(csv.text(c));
                // The text and the bytes of a field follow one rule of blanks.
                EXPECT_EQ(r.fields.back(), QString::fromUtf8(csv.field(c)));
            }
            out.push_back(r);
        }
    }
    if (error) *error = csv.error();
    return out;
}

// The same three records placed so that every byte of the second falls once on the end of
// the first block read.
TEST(FeedCsv, RecordsDoNotDependOnWhereABlockEnds) {
    const QByteArray tricky = "x,\"q\"\"uo\r\nte\",end\r\n";  // a doubled quote, a CR LF inside
    const std::vector<Rec> want = {
        {3, {QStringLiteral("x"), QStringLiteral("q\"uo\r\nte"), QStringLiteral("end")}},
        {5, {QStringLiteral("y"), QStringLiteral("2"), QStringLiteral("")}},
        {7, {QStringLiteral("last"), QStringLiteral("1"), QStringLiteral("2")}},
    };
    for (qsizetype shift = 0; shift <= tricky.size() + 1; ++shift) {
        SCOPED_TRACE(shift);
        const QByteArray head = "a,b,c\r\n";
        // Line 2 pads the text so that the tricky record starts `shift` bytes before the
        // block's end.
        const qsizetype pad = kFeedCsvBlockBytes - shift - head.size() - 4;
        const QByteArray text =
            head + "p," + QByteArray(pad, 'p') + "\r\n" + tricky + "y,2,\r\rlast,1,2";
        std::optional<FeedCsvError> e;
        const auto got = readAll(text, &e, 2 * kFeedCsvBlockBytes);
        EXPECT_FALSE(e) << e->message.toStdString();
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[1], want[0]);
        EXPECT_EQ(got[2], want[1]);
        EXPECT_EQ(got[3], want[2]);
    }
}

struct TextCase {
    const char* name;
    QByteArray text;
    std::vector<Rec> want;
    int errorLine;  // 0: no error
    const char* says;
};

class FeedCsvText : public ::testing::TestWithParam<TextCase> {};

// Read whole, and a byte or three at a time.
TEST_P(FeedCsvText, ReadsAsTheFormatSays) {
    for (const qint64 step : {0, 1, 3}) {
        SCOPED_TRACE(step);
        std::optional<FeedCsvError> e;
        EXPECT_EQ(readAll(GetParam().text, &e, 1 << 16, step), GetParam().want);
        if (GetParam().errorLine == 0) {
            EXPECT_FALSE(e) << e->message.toStdString();
        } else {
            ASSERT_TRUE(e);
            EXPECT_EQ(e->line, GetParam().errorLine);
            EXPECT_TRUE(e->message.contains(QString::fromUtf8(GetParam().says)))
                << e->message.toStdString();
        }
    }
}

Rec rec(int line, QString a, QString b = {}, QString c = {}) { return {line, {a, b, c}}; }

INSTANTIATE_TEST_SUITE_P(
    Texts, FeedCsvText,
    ::testing::Values(
        TextCase{"ByteOrderMarkAndBlanks",
                 "\xEF\xBB\xBF a ,b,c\n 駅 ,\t2\t,3\n",
                 {rec(2, "駅", "2", "3")},
                 0,
                 ""},
        // Only the ASCII blanks around a field go, in its text as in its bytes: an
        // ideographic or no-break space is part of a name or an id.
        TextCase{"OtherSpacesArePartOfTheField",
                 "a,b,c\n\xE3\x80\x80駅前\xE3\x80\x80 ,\xC2\xA0R1, 3\t\n",
                 {rec(2, "\u3000駅前\u3000", "\u00A0R1", "3")},
                 0,
                 ""},
        TextCase{"EmptyLinesAreSkipped",
                 "a,b,c\n\r\n\r\n1,2,3\r\r4,5,6",
                 {rec(4, "1", "2", "3"), rec(6, "4", "5", "6")},
                 0,
                 ""},
        TextCase{"AShortRecordHasEmptyFields", "a,b,c\n1\n", {rec(2, "1")}, 0, ""},
        TextCase{"ALoneCrInsideQuotesIsALineBreak",
                 "a,b,c\n\"x\ry\",2,3\n4,5,6\n",
                 {rec(2, "x\ry", "2", "3"), rec(4, "4", "5", "6")},
                 0,
                 ""},
        TextCase{"TextAfterAClosingQuote",
                 "a,b,c\n1,2,3\n\"x\"y,2,3\n",
                 {rec(2, "1", "2", "3")},
                 3,
                 "text after a closing quote"},
        TextCase{"AQuoteInsideAnUnquotedField", "a,b,c\nx\"y,2,3\n", {}, 2, "double quote"},
        TextCase{"AnUnterminatedQuote",
                 "a,b,c\n1,2,3\n\"x\n\n",
                 {rec(2, "1", "2", "3")},
                 3,
                 "unterminated"},
        TextCase{"InvalidUtf8", "a,b,c\n\xE9t\xE9,2,3\n", {}, 2, "not valid UTF-8"},
        TextCase{"AnOverlongForm", "a,b,c\n\xC0\xAF,2,3\n", {}, 2, "not valid UTF-8"},
        TextCase{"ASurrogate", "a,b,c\n\xED\xA0\x80,2,3\n", {}, 2, "not valid UTF-8"},
        TextCase{"ACutSequenceAtTheEnd", "a,b,c\n1,2,\xE9\xA7", {}, 2, "not valid UTF-8"},
        // 65536 bytes with its line end fit; one more does not.
        TextCase{"ARecordAsLongAsItsBound",
                 "a,b,c\n" + QByteArray((1 << 16) - 1, 'x') + "\n",
                 {rec(2, QString((1 << 16) - 1, u'x'))},
                 0,
                 ""},
        TextCase{"ARecordLongerThanItsBound",
                 "a,b,c\n1,2,3\n" + QByteArray(1 << 16, 'x') + "\n4,5,6\n",
                 {rec(2, "1", "2", "3")},
                 3,
                 "a record longer than 65536 bytes"}),
    zarumina::test::rowName);

}  // namespace
