// Byte-wise text: lengths and ranges counted in Shift-JIS bytes, as the stop-name line cuts
// a name into two-byte cells.
#include <gtest/gtest.h>

#include "support/RowNames.h"

#include <QString>

#include "data/ByteText.h"

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;

struct LenCase {
    const char* name;
    QString text;
    int bytes;
};

class LenBAscii : public ::testing::TestWithParam<LenCase> {};

TEST_P(LenBAscii, CountsShiftJisBytes) { EXPECT_EQ(LenB_ASCII(GetParam().text), GetParam().bytes); }

INSTANTIATE_TEST_SUITE_P(
    All, LenBAscii,
    ::testing::Values(LenCase{"Empty", QString(), 0},
                      LenCase{"FullWidth", QStringLiteral("県立総合医療センター前"), 22},
                      LenCase{"Ascii", QStringLiteral("No.12"), 5},
                      LenCase{"Mixed", QStringLiteral("Ａ駅1"), 5},
                      LenCase{"HalfWidthKatakana", QStringLiteral("ｴｷﾏｴ"), 4},
                      // a character CP932 cannot hold counts as its one-byte "?"
                      LenCase{"Unwritable", QStringLiteral("駅€"), 3},
                      LenCase{"Emoji", QStringLiteral("😀"), 1}),
    zarumina::test::rowName);

struct MidCase {
    const char* name;
    QString text;
    int start;
    int count;
    QString piece;
};

class MidBAscii : public ::testing::TestWithParam<MidCase> {};

TEST_P(MidBAscii, CutsAByteRange) {
    const MidCase& c = GetParam();
    EXPECT_EQ(MidB_ASCII(c.text, c.start, c.count), c.piece);
}

INSTANTIATE_TEST_SUITE_P(
    All, MidBAscii,
    ::testing::Values(
        // The stop-name line's two-byte cells
        MidCase{"FirstCell", QStringLiteral("市役所前"), 1, 2, QStringLiteral("市")},
        MidCase{"LastCell", QStringLiteral("市役所前"), 7, 2, QStringLiteral("前")},
        MidCase{"TwoCells", QStringLiteral("市役所前"), 3, 4, QStringLiteral("役所")},
        MidCase{"WholeText", QStringLiteral("市役所前"), 1, 8, QStringLiteral("市役所前")},
        // An odd length leaves a one-byte last piece
        MidCase{"OddLastByte", QStringLiteral("駅前A"), 5, 2, QStringLiteral("A")},
        // A range that splits a double-byte character: the lone lead byte is U+FFFD; the
        // trail byte of 駅 (0x77) reads as the ASCII "w" it is
        MidCase{"SplitsCharacters", QStringLiteral("駅前"), 2, 2, QStringLiteral("w\uFFFD")},
        MidCase{"LeadByteOnly", QStringLiteral("駅前"), 1, 1, QStringLiteral("\uFFFD")},
        // Ranges at and past the ends
        MidCase{"CutAtEnd", QStringLiteral("駅前"), 3, 100, QStringLiteral("前")},
        MidCase{"StartPastEnd", QStringLiteral("駅前"), 5, 2, QString()},
        MidCase{"StartZeroIsOne", QStringLiteral("駅前"), 0, 2, QStringLiteral("駅")},
        MidCase{"StartNegativeIsOne", QStringLiteral("駅前"), -3, 2, QStringLiteral("駅")},
        MidCase{"CountZero", QStringLiteral("駅前"), 1, 0, QString()},
        MidCase{"CountNegative", QStringLiteral("駅前"), 1, -1, QString()},
        MidCase{"EmptyText", QString(), 1, 2, QString()},
        MidCase{"HugeCount", QStringLiteral("駅前"), 1, 2147483647, QStringLiteral("駅前")}),
    zarumina::test::rowName);

TEST(MidB, CutsBytesAsMidBAsciiDoes) {
    const QByteArray sjis("\x8e\x73\x96\xf0\x8f\x8a\x91\x4f");  // 市役所前
    EXPECT_EQ(MidB(sjis, 3, 2), QByteArray("\x96\xf0"));
    EXPECT_EQ(MidB(sjis, 7, 9), QByteArray("\x91\x4f"));
    EXPECT_EQ(MidB(sjis, 9, 1), QByteArray());
    EXPECT_EQ(MidB(sjis, 0, 1), QByteArray("\x8e"));
}

}  // namespace
