// Stop names as the stop-name line can draw them: the full-width forms the conversions
// write, and the characters zfdtool check names because the line cannot draw them.
#include "data/FareCsvNames.h"

#include "platform/Cp932.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace {

using namespace zarumina;
using test::PrintTo;

// The const char* texts are UTF-8, which is how the test reads them in and compares the result.
struct WidthCase {
    const char* name;
    const char* in;
    const char* out;
};

class FullWidthName : public ::testing::TestWithParam<WidthCase> {};

TEST_P(FullWidthName, IsWhatTheLineDraws) {
    const QString got = fullWidthName(QString::fromUtf8(GetParam().in));
    // toStdString gives UTF-8 bytes, so a look-alike character with another code point fails here.
    EXPECT_EQ(got.toStdString(), GetParam().out);
    // Whatever it was, it is Shift-JIS of two bytes a character now.
    const auto bytes = cp932::encode(got);
    // An assertion that stops the test, because the next check dereferences the result.
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(undrawableCharacters(*bytes).isEmpty());
}

// A half-width kana and its voiced mark are two characters that join into one: ｶﾞ gives ガ.
// Shift-JIS has no voiced ワ, so ﾜﾞ stays two characters, ワ゛. EverySign leaves out the comma, the
// parentheses and the hyphen, which the rows above it cover.
INSTANTIATE_TEST_SUITE_P(
    Names, FullWidthName,
    ::testing::Values(WidthCase{"DigitsAfterKana", "テスト300", "テスト３００"},
                      WidthCase{"AComma", "中町,三丁目", "中町，三丁目"},
                      WidthCase{"LettersSignsAndASpace", "JR駅前 (A-1)", "ＪＲ駅前　（Ａ－１）"},
                      WidthCase{"EverySign", "!\"#$%&'*+./:;<=>?@[\\]^_`{|}~",
                                "！＂＃＄％＆＇＊＋．／：；＜＝＞？＠［＼］＾＿｀｛｜｝～"},
                      WidthCase{"HalfWidthKana", "ｼﾐﾝﾎｰﾙ", "シミンホール"},
                      WidthCase{"VoicedMarksJoinTheirKana", "ｶﾞｽﾊﾟｰｸｳﾞｨﾗ", "ガスパークヴィラ"},
                      WidthCase{"AMarkWithoutAForm", "ﾜﾞ", "ワ゛"},
                      WidthCase{"ALoneMark", "ﾞﾟ", "゛゜"},
                      WidthCase{"KanaSigns", "｢ﾃｽﾄ｣､｡･", "「テスト」、。・"},
                      WidthCase{"FullWidthStaysAsItIs", "市役所前１２３", "市役所前１２３"}),
    zarumina::test::rowName);

struct DrawCase {
    const char* name;
    QByteArray cp932;
    // Expected descriptions in text order, repeats kept. Empty means the line can draw the whole
    // name.
    QStringList undrawable;
};

class UndrawableCharacters : public ::testing::TestWithParam<DrawCase> {};

TEST_P(UndrawableCharacters, AreNamedInOrder) {
    EXPECT_EQ(undrawableCharacters(GetParam().cp932), GetParam().undrawable);
}

// The literal is split before 300 because a hex escape takes in every hex digit after it, so
// \x67300 would be one escape. Printable characters are expected in quotes, a user-defined or
// control character as its code point. In the last two rows 中 comes first and is drawable, so it
// is not listed.
INSTANTIATE_TEST_SUITE_P(
    Names, UndrawableCharacters,
    ::testing::Values(DrawCase{"FullWidth", "\x83\x65\x83\x58\x83\x67\x82\x52", {}},  // テスト３
                      DrawCase{"AsciiDigits",
                               "\x83\x65\x83\x58\x83\x67"
                               "300",
                               {"\"3\"", "\"0\"", "\"0\""}},
                      DrawCase{"HalfWidthKana", "\xC3\xBD\xC4", {"\"ﾃ\"", "\"ｽ\"", "\"ﾄ\""}},
                      // A trail byte in ASCII's range belongs to its double-byte character.
                      DrawCase{"ATrailByteInAsciisRange", "\x83\x41\x95\x5C", {}},  // ア表
                      DrawCase{"AUserDefinedCharacter", "\x92\x86\xF0\x40", {"U+E000"}},
                      DrawCase{"AControlCharacter", "\x92\x86\x09", {"U+0009"}}),
    zarumina::test::rowName);

TEST(NamesBeyondLine, NameTheRecordTheStopAndTheCharacters) {
    std::vector<RawFareRecord> recs(3);
    recs[0].name = *cp932::encode(QStringLiteral("駅前"));
    recs[1].name = *cp932::encode(QStringLiteral("テスト300"));
    recs[2].name = *cp932::encode(QStringLiteral("本町"));
    // One message is expected for three records. It counts records from 1, so recs[1] is record 2,
    // and shows the name as text, not as Shift-JIS bytes.
    const QStringList lines = namesBeyondLine(recs);
    ASSERT_EQ(lines.size(), 1);
    // Checks just the start of the message, so text may follow the list. The 0 is named twice,
    // once for each place it stands in.
    EXPECT_TRUE(lines[0].startsWith(
        QStringLiteral("record 2 (テスト300): the stop-name line cannot draw \"3\", \"0\", \"0\"")))
        << lines[0].toStdString();
}

}  // namespace
