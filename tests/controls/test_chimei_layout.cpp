// The stop-name line's arithmetic: cell placement, face choice, substitutions, scroll steps.
#include <gtest/gtest.h>

#include "support/RowNames.h"

#include "controls/ChimeiLayout.h"

namespace zarumina::chimei {
namespace {

using zarumina::test::PrintTo;

// ---- Placement of the cells ----

struct PlaceCase {
    const char* name;
    int cells;
    bool prefix;
    // Pixels: the left edge of the first cell, the distance from one cell's left edge to the next,
    // and the width of the whole strip. Pitch is 0 when there is no second cell to place.
    int first, pitch, width;
    // True only in rows whose strip is wider than the 432-pixel line; a strip of exactly 432
    // stands still.
    bool scrolls;
};

class PlaceCells : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceCells, FirstPitchWidthAndScroll) {
    const PlaceCase& c = GetParam();
    const CellPlacement p = placeCells(c.cells, c.prefix);
    EXPECT_EQ(p.first, c.first);
    EXPECT_EQ(p.pitch, c.pitch);
    EXPECT_EQ(p.stripWidth, c.width);
    EXPECT_EQ(p.scrolls, c.scrolls);
}

// A full cell is 54 pixels wide, so eight fill the 432-pixel line, and the prefix takes the first
// 108, which leaves room for six. Past that the strip grows by 54 a cell: nine cells give 9 * 54 =
// 486, seven behind the prefix 108 + 7 * 54 = 486. Fewer cells are spread out instead: five at
// pitch 81 from 27 end at 27 + 4 * 81 + 54 = 405, which leaves 27 free on both sides.
INSTANTIATE_TEST_SUITE_P(Table, PlaceCells,
                         ::testing::Values(
                             // without the prefix: the whole line
                             PlaceCase{"c0", 0, false, 0, 0, 432, false},
                             PlaceCase{"c1", 1, false, 188, 0, 432, false},
                             PlaceCase{"c2", 2, false, 135, 108, 432, false},
                             PlaceCase{"c3", 3, false, 81, 108, 432, false},
                             PlaceCase{"c4", 4, false, 67, 81, 432, false},
                             PlaceCase{"c5", 5, false, 27, 81, 432, false},
                             PlaceCase{"c6", 6, false, 21, 66, 432, false},
                             PlaceCase{"c7", 7, false, 18, 57, 432, false},
                             PlaceCase{"c8_fills_the_line", 8, false, 0, 54, 432, false},
                             PlaceCase{"c9_scrolls", 9, false, 0, 54, 486, true},
                             PlaceCase{"c10_scrolls", 10, false, 0, 54, 540, true},
                             PlaceCase{"c12_scrolls", 12, false, 0, 54, 648, true},
                             // with the prefix: the six cells right of "次は"
                             PlaceCase{"p0", 0, true, 0, 0, 432, false},
                             PlaceCase{"p1", 1, true, 242, 0, 432, false},
                             PlaceCase{"p2", 2, true, 188, 108, 432, false},
                             PlaceCase{"p3", 3, true, 162, 81, 432, false},
                             PlaceCase{"p4", 4, true, 135, 72, 432, false},
                             PlaceCase{"p5", 5, true, 135, 54, 432, false},
                             PlaceCase{"p6_fills_the_line", 6, true, 108, 54, 432, false},
                             PlaceCase{"p7_scrolls", 7, true, 108, 54, 486, true},
                             PlaceCase{"p8_scrolls", 8, true, 108, 54, 540, true},
                             PlaceCase{"p12_scrolls", 12, true, 108, 54, 756, true}),
                         zarumina::test::rowName);

// ---- Character codes and faces ----

TEST(PieceCode, SignedShiftJisCodeOfTheFirstCharacter) {
    // A two-byte code does not fit in the positive range of int16_t, so 0x889F comes back as
    // -30561. The expected value needs the same cast, or the comparison would be between -30561
    // and 34975.
    EXPECT_EQ(pieceCode(QStringLiteral("亜")), static_cast<int16_t>(0x889F));
    EXPECT_EQ(pieceCode(QStringLiteral("あ")), static_cast<int16_t>(0x82A0));
    EXPECT_EQ(pieceCode(QStringLiteral("A")), 0x41);
    EXPECT_EQ(pieceCode(QStringLiteral("ｱ")), 0xB1);  // half-width katakana, single byte
    // Only the first character counts; whatever follows it must not change the code.
    EXPECT_EQ(pieceCode(QStringLiteral("AB")), 0x41);
    EXPECT_EQ(pieceCode(QStringLiteral("駅前")), static_cast<int16_t>(0x8977));
    // Empty text has no first character and gives 0, which none of the other texts here return.
    EXPECT_EQ(pieceCode(QString()), 0);
    EXPECT_EQ(pieceCode(QStringLiteral("😀")), 0x3F);  // not in Shift-JIS: "?"
}

struct FaceCase {
    const char* name;
    int16_t fontMode;
    uint16_t code;  // as Shift-JIS writes it; single bytes 0..255
    Face face;
};

class NameFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(NameFace, ByModeAndCode) {
    const FaceCase& c = GetParam();
    // The cast gives nameFace the same signed form that pieceCode returns. In that form two-byte
    // codes are negative and single bytes positive, so 0x41 is greater than 0x889F although its
    // unsigned value is smaller. This is the order in which single bytes fall on the kanji side in
    // modes 2 and 3.
    EXPECT_EQ(nameFace(c.fontMode, static_cast<int16_t>(c.code)), c.face);
}

constexpr Face G = Face::Gothic;
constexpr Face M = Face::Mincho;

// The rows sit on both sides of each limit: 0x889E and 0x889F for the first kanji, 0x824E and
// 0x824F for the first full-width digit, 0x829A and 0x829B for the last small letter. Moving a
// limit by one code fails a row.
INSTANTIATE_TEST_SUITE_P(
    Table, NameFace,
    ::testing::Values(
        // 0 and unknown modes: Gothic throughout
        FaceCase{"m0_kanji", 0, 0x889F, G}, FaceCase{"m0_kana", 0, 0x82A0, G},
        FaceCase{"m0_ascii", 0, 0x41, G}, FaceCase{"m9_kanji", 9, 0x889F, G},
        FaceCase{"mneg_kana", -1, 0x82A0, G},
        // 1: Mincho throughout
        FaceCase{"m1_kanji", 1, 0x889F, M}, FaceCase{"m1_digit", 1, 0x824F, M},
        FaceCase{"m1_ascii", 1, 0x41, M},
        // 2: before the first kanji Mincho; kanji and single bytes Gothic
        FaceCase{"m2_symbol", 2, 0x8140, M}, FaceCase{"m2_kana", 2, 0x82A0, M},
        FaceCase{"m2_katakana", 2, 0x8341, M}, FaceCase{"m2_lead87", 2, 0x8740, M},
        FaceCase{"m2_last_before_kanji", 2, 0x889E, M}, FaceCase{"m2_first_kanji", 2, 0x889F, G},
        FaceCase{"m2_level2", 2, 0xE040, G}, FaceCase{"m2_ascii", 2, 0x41, G},
        FaceCase{"m2_halfwidth_kana", 2, 0xB1, G},
        // 3: the reverse of 2
        FaceCase{"m3_kana", 3, 0x82A0, G}, FaceCase{"m3_last_before_kanji", 3, 0x889E, G},
        FaceCase{"m3_first_kanji", 3, 0x889F, M}, FaceCase{"m3_ascii", 3, 0x41, M},
        // 4: full-width digits and Latin letters Gothic, everything else Mincho
        FaceCase{"m4_below_digits", 4, 0x824E, M}, FaceCase{"m4_digit0", 4, 0x824F, G},
        FaceCase{"m4_capitalA", 4, 0x8260, G}, FaceCase{"m4_small_z", 4, 0x829A, G},
        FaceCase{"m4_after_z", 4, 0x829B, M}, FaceCase{"m4_kana", 4, 0x82A0, M},
        FaceCase{"m4_kanji", 4, 0x889F, M}, FaceCase{"m4_ascii", 4, 0x41, M}),
    zarumina::test::rowName);

TEST(PrefixFaces, ByTsugiwaFontModeAndTheLastFaceOutsideTheTable) {
    struct Row {
        int16_t mode;
        Face tsugi, wa;
    };
    // Modes 0 to 3 fix both faces by themselves, so each is tried with either last face and must
    // give the same answer. The mode is streamed out because a plain loop would not otherwise tell
    // which row failed.
    for (const Row& r : {Row{0, G, G}, Row{1, G, M}, Row{2, M, M}, Row{3, M, G}}) {
        for (Face last : {G, M}) {
            EXPECT_EQ(tsugiFace(r.mode, last), r.tsugi) << r.mode;
            EXPECT_EQ(waFace(r.mode, last), r.wa) << r.mode;
        }
    }
    // Outside the table the last face is handed back unchanged, for a mode above the range as well
    // as for a negative one.
    for (int16_t mode : {int16_t{4}, int16_t{-1}}) {
        EXPECT_EQ(tsugiFace(mode, M), M);
        EXPECT_EQ(tsugiFace(mode, G), G);
        EXPECT_EQ(waFace(mode, M), M);
    }
}

TEST(HorizontalForm, FourVerticalFormsAndNothingElse) {
    EXPECT_EQ(horizontalForm(QStringLiteral("丨")), QStringLiteral("ー"));
    EXPECT_EQ(horizontalForm(QStringLiteral("｜")), QStringLiteral("－"));
    EXPECT_EQ(horizontalForm(QStringLiteral("↓")), QStringLiteral("→"));
    EXPECT_EQ(horizontalForm(QStringLiteral("↑")), QStringLiteral("←"));
    // The whole string has to be one of the four forms: a doubled vertical stroke stays as it is,
    // and so do the ASCII bar, the empty text and characters that are already horizontal.
    for (const char16_t* same : {u"ー", u"←", u"駅", u"丨丨", u"", u"|"}) {
        const QString s = QString::fromUtf16(same);
        EXPECT_EQ(horizontalForm(s), s);
    }
}

// ---- Scroll steps ----

struct SpeedCase {
    int16_t speed;
    double pixels;
};
// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter, which would otherwise appear as raw bytes.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << "speed" << c.speed; }

class StepSize : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(StepSize, PixelsPerStep) {
    EXPECT_DOUBLE_EQ(pixelsPerStep(GetParam().speed), GetParam().pixels);
}

// The rows fit speed / 200 taken twice, once cut to a whole number and once exact. Speed 199 gives
// 0 + 0.995, speed 200 gives 1 + 1 = 2, and so the step doubles on reaching 200.
INSTANTIATE_TEST_SUITE_P(Table, StepSize,
                         ::testing::Values(SpeedCase{1, 0.005}, SpeedCase{5, 0.025},
                                           SpeedCase{100, 0.5}, SpeedCase{199, 0.995},
                                           SpeedCase{200, 2}, SpeedCase{1000, 10},
                                           SpeedCase{2000, 20}),
                         [](const auto& info) {
                             return "speed" + std::to_string(info.param.speed);
                         });

// A step moves by the fraction left over from the step before and then by its own whole part. The
// first has nothing left over, so at speed 200 it moves 1 pixel (432 to 431) and the following
// ones 2 (431 to 429, then ten steps to 409).
TEST(ScrollMotion, FirstStepMovesByTheWholePartThenByWholeAndFraction) {
    ScrollMotion m;
    m.start(648);
    EXPECT_EQ(m.left(), 432.0f);
    m.advance(1, 200, 1500);
    EXPECT_EQ(m.left(), 431.0f);
    m.advance(1, 200, 1500);
    EXPECT_EQ(m.left(), 429.0f);
    m.advance(10, 200, 1500);
    EXPECT_EQ(m.left(), 409.0f);
}

TEST(ScrollMotion, SlowSpeedMovesByFractions) {
    ScrollMotion m;
    m.start(540);
    m.advance(1000, 5, 1500);  // 999 fractions of 0.025 after the first whole step of 0
    // A tolerance is needed because 0.025 has no exact binary form and the position is a float.
    // The expected place is 432 - 24.975 = 407.025.
    EXPECT_NEAR(m.left(), 432 - 999 * 0.025, 1e-3);
}

// A 10-cell name: 540 pixels wide, starts at 432 and wraps when its left edge reaches -540.
class ScrollPass : public ::testing::Test {
protected:
    void SetUp() override { m.start(540); }
    ScrollMotion m;
};

TEST_F(ScrollPass, WrapsToTheRightEdgeAndPausesBeforeReEntering) {
    // Speed 200: left after n steps = 433 - 2n; n = 486 leaves -539, n = 487 wraps.
    m.advance(486, 200, 1500);
    EXPECT_EQ(m.left(), -539.0f);
    EXPECT_EQ(m.passes(), 0);
    // The wrapping step already spends one millisecond of the pause, hence 1499 of 1500 left. The
    // position is back at 432 at once, not when the pause ends.
    m.advance(1, 200, 1500);
    EXPECT_EQ(m.passes(), 1);
    EXPECT_EQ(m.left(), 432.0f);
    EXPECT_EQ(m.pauseLeftMs(), 1499);
    m.advance(1499, 200, 1500);
    EXPECT_EQ(m.left(), 432.0f);  // hidden through the whole pause
    EXPECT_EQ(m.pauseLeftMs(), 0);
    m.advance(1, 200, 1500);
    EXPECT_EQ(m.left(), 430.0f);  // the wrap's fraction, then a whole step
}

// Without a pause the wrapping step also carries on with its move, so step 487 ends at 432 - 2 =
// 430 instead of resting at 432.
TEST_F(ScrollPass, NoPauseReEntersAtOnce) {
    m.advance(487, 200, 0);
    EXPECT_EQ(m.passes(), 1);
    EXPECT_EQ(m.left(), 430.0f);
}

// A negative pause must not be stored as time left: it behaves like 0 and reads back as 0.
TEST_F(ScrollPass, NegativePauseCountsAsNone) {
    m.advance(487, 200, -5);
    EXPECT_EQ(m.left(), 430.0f);
    EXPECT_EQ(m.pauseLeftMs(), 0);
}

TEST_F(ScrollPass, SpeedChangesApplyAtTheNextStep) {
    m.advance(1, 200, 1500);  // 431
    // The left-over fraction belongs to the speed of the step that produced it; only the whole
    // part uses the new speed. Hence 431 - 1 - 2 = 428.
    m.advance(1, 400, 1500);  // -1 (fraction of 200), -2 (whole of 400)
    EXPECT_EQ(m.left(), 428.0f);
}

TEST_F(ScrollPass, RestartBeginsAFreshPassAtTheRightEdge) {
    m.advance(300, 200, 1500);
    m.start(486);
    EXPECT_EQ(m.left(), 432.0f);
    EXPECT_EQ(m.stripWidth(), 486);
    EXPECT_EQ(m.pauseLeftMs(), 0);
    // Moving by 1 and not 2 shows that start() also drops the fraction left over from the
    // interrupted pass.
    m.advance(1, 200, 1500);
    EXPECT_EQ(m.left(), 431.0f);
}

}  // namespace
}  // namespace zarumina::chimei
