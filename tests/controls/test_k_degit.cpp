// The digit control: value -> shown text, assignment rules, geometry, and what the face
// really lights (read back pixel by pixel at the segments of every cell).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "controls/K_Degit.h"
#include "controls/SegmentFace.h"
#include "support/ControlFakes.h"
#include "support/DrawnCells.h"
#include "support/RowNames.h"
#include "support/SevenSegments.h"

namespace zarumina {
namespace {

using test::PrintTo;

using test::FakeDigitDialog;

// The colours a new control must report before any setter is called.
constexpr Bgr kBack = 0x808080, kUnlit = 0x969696, kLit = 0x72D2F8;

// What text reads as once drawn, by the usual seven-segment shapes: "abc" -> "ABc",
// characters without a shape -> ' '.
std::string canonical(const std::string& text) {
    std::string out;
    // Works byte by byte, so the expected face texts have to be ASCII; a multi-byte character
    // would turn into several cells.
    for (char c : text) out += test::readSevenSegments(test::sevenSegmentsOf(c));
    return out;
}

using test::readFace;

// Reads the rendered widget and not the stored text, so a value that is stored but never painted
// fails the test.
std::string shownOnScreen(K_Degit& d) { return readFace(d.grab().toImage(), d); }

// A fare cell as the panel places it: four cells of size 2 in the fare display's face.
class FareCell : public ::testing::Test {
protected:
    // Keta is left at its default of four, and size 2 makes a cell 19 by 29 pixels, so the control
    // is 76 by 29.
    FareCell() : cell(&companion) {
        cell.setDegitSize(2);
        cell.setDegitStyle(1);
    }
    // Declared before cell on purpose of order: members are constructed in declaration order and
    // destroyed in reverse, so the dialog exists before the cell receives its address and outlives
    // it.
    FakeDigitDialog companion;
    K_Degit cell;
};

// ---- Value -> shown text ---------------------------------------------------------------

struct ShownRow {
    const char* name;
    QVariant value;
    // Same order as the arguments of K_Degit::shownText. All four are plain ints, so swapped
    // values in a row would still compile.
    int zeroMode, fillZero, shift, keta;
    const char* shown;
};
void PrintTo(const ShownRow& r, std::ostream* os) { *os << r.name; }

class ShownText : public ::testing::TestWithParam<ShownRow> {};

TEST_P(ShownText, FollowsTheRules) {
    const ShownRow& r = GetParam();
    // shownText is static and needs no control. toStdString yields UTF-8, which is what the
    // full-width digit row is compared against.
    EXPECT_EQ(K_Degit::shownText(r.value, r.zeroMode, r.fillZero, r.shift, r.keta).toStdString(),
              r.shown);
}

// A valid variant holding an empty string, as distinct from QVariant(), which holds nothing. The
// rules treat both as empty.
const QVariant kEmpty = QString();
const QVariant kSpace = QStringLiteral(" ");

// The steps run in this order: the zero mode may replace the value, the fill pads numbers with
// zeros, the shift appends blanks, and the rightmost keta characters remain. With fill 4, shift 1
// and keta 4, the value 5 becomes "0005", then "0005 ", then "005 ". The cut comes last, so it can
// take a sign away: -1 with fill 9 ends as "0001". A zero blanked by the mode stays blank whatever
// the fill, and a text that is not a number skips the fill but is still cut, as "1,000" to ",000".
INSTANTIATE_TEST_SUITE_P(
    Rules, ShownText,
    ::testing::Values(
        // Zero modes: empty, 0 and -1.
        ShownRow{"Mode0Zero", 0, 0, 0, 0, 4, ""}, ShownRow{"Mode0Empty", kEmpty, 0, 0, 0, 4, ""},
        ShownRow{"Mode0MinusOne", -1, 0, 0, 0, 4, "-1"}, ShownRow{"Mode1Zero", 0, 1, 0, 0, 4, "0"},
        ShownRow{"Mode1Empty", kEmpty, 1, 0, 0, 4, "0"},
        ShownRow{"Mode1MinusOne", -1, 1, 0, 0, 4, "-1"},
        ShownRow{"Mode2MinusOne", -1, 2, 0, 0, 4, "0"}, ShownRow{"Mode2Zero", 0, 2, 0, 0, 4, ""},
        ShownRow{"Mode2Empty", kEmpty, 2, 0, 0, 4, ""},
        ShownRow{"Mode3MinusOne", -1, 3, 0, 0, 4, "0"}, ShownRow{"Mode3Zero", 0, 3, 0, 0, 4, "0"},
        ShownRow{"Mode3Empty", kEmpty, 3, 0, 0, 4, "0"},
        ShownRow{"OtherModeKeepsZero", 0, 7, 0, 0, 4, "0"},
        ShownRow{"NegativeModeKeepsEmpty", kEmpty, -1, 0, 0, 4, ""},
        ShownRow{"InvalidVariantIsEmpty", QVariant(), 1, 0, 0, 4, "0"},
        ShownRow{"Int16MinusOne", QVariant::fromValue<int16_t>(-1), 2, 0, 0, 4, "0"},
        ShownRow{"DoubleZero", 0.0, 0, 0, 0, 4, ""},
        // One space is a text, neither empty nor a number.
        ShownRow{"SpaceMode0", kSpace, 0, 0, 0, 4, " "},
        ShownRow{"SpaceMode1", kSpace, 1, 0, 0, 4, " "},
        ShownRow{"SpaceMode2", kSpace, 2, 0, 0, 4, " "},
        ShownRow{"SpaceMode3", kSpace, 3, 0, 0, 4, " "},
        // Texts that read as numbers compare by value; others never equal 0 or -1.
        ShownRow{"TextZeroMode0", QStringLiteral("0"), 0, 0, 0, 4, ""},
        ShownRow{"TextZerosMode1", QStringLiteral("000"), 1, 0, 0, 4, "0"},
        ShownRow{"PaddedTextZeroMode1", QStringLiteral(" 0 "), 1, 0, 0, 4, "0"},
        ShownRow{"TextMinusOneMode2", QStringLiteral("-1"), 2, 0, 0, 4, "0"},
        ShownRow{"TextMinusOnePointZeroMode3", QStringLiteral("-1.0"), 3, 0, 0, 4, "0"},
        ShownRow{"WordMode3", QStringLiteral("abc"), 3, 0, 0, 4, "abc"},
        ShownRow{"HexLikeTextIsText", QStringLiteral("0x0"), 0, 0, 0, 4, "0x0"},
        ShownRow{"LoneMinusIsText", QStringLiteral("-"), 3, 2, 0, 4, "-"},
        // The forms a numeric text may take, filled to two digits when it is one.
        ShownRow{"PlusSign", QStringLiteral("+3"), 0, 2, 0, 4, "03"},
        ShownRow{"TrailingPoint", QStringLiteral("7."), 0, 2, 0, 4, "07"},
        ShownRow{"LeadingPoint", QStringLiteral(".5"), 0, 2, 0, 4, "01"},
        ShownRow{"FullWidthDigitIsText", QStringLiteral("５"), 0, 2, 0, 4, "５"},
        ShownRow{"EndingLineBreak", QStringLiteral(" 5 \n"), 0, 3, 0, 4, "005"},
        ShownRow{"LonePointIsText", QStringLiteral("."), 0, 2, 0, 4, "."},
        ShownRow{"LonePlusIsText", QStringLiteral("+"), 0, 2, 0, 4, "+"},
        ShownRow{"TwoSignsIsText", QStringLiteral("+-1"), 0, 2, 0, 4, "+-1"},
        ShownRow{"SpaceAfterSignIsText", QStringLiteral("- 1"), 0, 2, 0, 4, "- 1"},
        ShownRow{"TwoPointsIsText", QStringLiteral("1.2.3"), 0, 2, 0, 4, ".2.3"},
        ShownRow{"GroupedIsText", QStringLiteral("1,000"), 0, 2, 0, 4, ",000"},
        ShownRow{"ExponentIsText", QStringLiteral("1e3"), 0, 2, 0, 4, "1e3"},
        ShownRow{"TabIsText", QStringLiteral("\t5"), 0, 2, 0, 4, "\t5"},
        ShownRow{"TwoLineBreaksIsText", QStringLiteral("5\n\n"), 0, 2, 0, 4, "5\n\n"},
        ShownRow{"LineBreakFirstIsText", QStringLiteral("\n5"), 0, 2, 0, 4, "\n5"},
        // Fill zero.
        ShownRow{"Fill3Five", 5, 0, 3, 0, 4, "005"},
        ShownRow{"Fill3Word", QStringLiteral("abc"), 0, 3, 0, 4, "abc"},
        ShownRow{"Fill2MinusOne", -1, 0, 2, 0, 4, "-01"},
        ShownRow{"Fill3NumericText", QStringLiteral("00012"), 0, 3, 0, 4, "012"},
        ShownRow{"Fill3SpacedText", QStringLiteral(" 5"), 0, 3, 0, 4, "005"},
        ShownRow{"NumericTextUnfilled", QStringLiteral("00012"), 0, 0, 0, 4, "0012"},
        ShownRow{"Fill2ModeOneZero", 0, 1, 2, 0, 4, "00"},
        ShownRow{"Fill2Mode0ZeroStaysBlank", 0, 0, 2, 0, 4, ""},
        ShownRow{"FillBeyondKeta", 5, 0, 32767, 0, 4, "0005"},
        ShownRow{"FillBeyondKetaDropsMinus", -1, 0, 9, 0, 4, "0001"},
        ShownRow{"NegativeFillIsNone", 5, 0, -3, 0, 4, "5"},
        // Fractions: unfilled as printed, filled rounded with halves away from zero.
        ShownRow{"FractionUnfilled", 1.5, 0, 0, 0, 4, "1.5"},
        ShownRow{"HalfUp", 2.5, 0, 1, 0, 4, "3"}, ShownRow{"MinusHalfDown", -2.5, 0, 1, 0, 4, "-3"},
        ShownRow{"BelowHalf", 2.4, 0, 1, 0, 4, "2"}, ShownRow{"Carry", 9.5, 0, 1, 0, 4, "10"},
        ShownRow{"TextHalf", QStringLiteral("1.5"), 0, 2, 0, 4, "02"},
        ShownRow{"TextCarry", QStringLiteral("99.5"), 0, 2, 0, 4, "100"},
        ShownRow{"RoundsToZeroUnsigned", -0.4, 0, 2, 0, 4, "00"},
        // Shift and the rightmost Keta characters.
        ShownRow{"Shift1", 120, 0, 0, 1, 4, "120 "}, ShownRow{"Fill4Shift1", 5, 0, 4, 1, 4, "005 "},
        ShownRow{"LongValue", 12345, 0, 0, 0, 4, "2345"},
        ShownRow{"ShiftBeyondKeta", 5, 0, 0, 9, 4, "    "},
        ShownRow{"NegativeShiftIsNone", 5, 0, 0, -2, 4, "5"},
        ShownRow{"OneCell", 12, 0, 0, 0, 1, "2"}, ShownRow{"NoCells", 12, 0, 0, 0, 0, ""}),
    zarumina::test::rowName);

// ---- Assignment rules --------------------------------------------------------------------

struct RuleRow {
    const char* name;
    // Holding setter and getter as functions lets one test body cover all the properties.
    std::function<void(K_Degit&, int16_t)> set;
    std::function<int16_t(const K_Degit&)> get;
    // Put on the control before the input, because the limits of FillZero and Shift depend on it.
    int16_t keta;
    int16_t input;
    int16_t stored;
};
void PrintTo(const RuleRow& r, std::ostream* os) { *os << r.name; }

class AssignmentRule : public ::testing::TestWithParam<RuleRow> {};

TEST_P(AssignmentRule, StoresTheCorrectedValue) {
    const RuleRow& r = GetParam();
    K_Degit d(nullptr);
    // Must come before the setter under test: a shift of 9 is stored as 3 with four cells but as 1
    // with two. Rows that test Keta itself start from four here.
    d.setKeta(r.keta);
    r.set(d, r.input);
    EXPECT_EQ(r.get(d), r.stored);
}

// The setters share one signature and the getters another, so a row that pairs the setter of one
// property with the getter of another would compile; keep the two names in a row matched.
const auto kFillZero = [](K_Degit& d, int16_t v) { d.setFillZero(v); };
const auto kZeroMode = [](K_Degit& d, int16_t v) { d.setZeroMode(v); };
const auto kShift = [](K_Degit& d, int16_t v) { d.setShift(v); };
const auto kKeta = [](K_Degit& d, int16_t v) { d.setKeta(v); };
const auto kSize = [](K_Degit& d, int16_t v) { d.setDegitSize(v); };
const auto kStyle = [](K_Degit& d, int16_t v) { d.setDegitStyle(v); };
const auto gFillZero = [](const K_Degit& d) { return d.FillZero(); };
const auto gZeroMode = [](const K_Degit& d) { return d.ZeroMode(); };
const auto gShift = [](const K_Degit& d) { return d.Shift(); };
const auto gKeta = [](const K_Degit& d) { return d.Keta(); };
const auto gSize = [](const K_Degit& d) { return d.DegitSize(); };
const auto gStyle = [](const K_Degit& d) { return d.DegitStyle(); };

// Each property corrects in its own way. FillZero is cut to Keta but keeps negatives; ZeroMode
// above 3 becomes 0 but also keeps negatives; Shift is held within 0 to Keta - 1; Keta outside 1
// to 15 ends as 4; a DegitSize of 7 or -1 becomes 0; DegitStyle is stored as given. The negatives
// that survive matter to shownText, which treats a negative fill as none and a negative mode as
// one that replaces nothing.
INSTANTIATE_TEST_SUITE_P(
    Properties, AssignmentRule,
    ::testing::Values(RuleRow{"FillZeroAboveKeta", kFillZero, gFillZero, 4, 9, 4},
                      RuleRow{"FillZeroAtKeta", kFillZero, gFillZero, 4, 4, 4},
                      RuleRow{"FillZeroNegativeKept", kFillZero, gFillZero, 4, -3, -3},
                      RuleRow{"ZeroModeFive", kZeroMode, gZeroMode, 4, 5, 0},
                      RuleRow{"ZeroModeFour", kZeroMode, gZeroMode, 4, 4, 0},
                      RuleRow{"ZeroModeThree", kZeroMode, gZeroMode, 4, 3, 3},
                      RuleRow{"ZeroModeNegativeKept", kZeroMode, gZeroMode, 4, -1, -1},
                      RuleRow{"ShiftAboveKeta", kShift, gShift, 4, 9, 3},
                      RuleRow{"ShiftNegative", kShift, gShift, 4, -2, 0},
                      RuleRow{"ShiftTwoCells", kShift, gShift, 2, 9, 1},
                      RuleRow{"ShiftOneCell", kShift, gShift, 1, 1, 0},
                      RuleRow{"KetaZero", kKeta, gKeta, 4, 0, 4},
                      RuleRow{"KetaSixteen", kKeta, gKeta, 4, 16, 4},
                      RuleRow{"KetaNegative", kKeta, gKeta, 4, -1, 4},
                      RuleRow{"KetaFifteen", kKeta, gKeta, 4, 15, 15},
                      RuleRow{"KetaOne", kKeta, gKeta, 4, 1, 1},
                      RuleRow{"DegitSizeSeven", kSize, gSize, 4, 7, 0},
                      RuleRow{"DegitSizeNegative", kSize, gSize, 4, -1, 0},
                      RuleRow{"DegitSizeThree", kSize, gSize, 4, 3, 3},
                      RuleRow{"DegitStyleKept", kStyle, gStyle, 4, 9, 9}),
    zarumina::test::rowName);

// ---- Geometry ----------------------------------------------------------------------------

struct SizeRow {
    const char* name;
    int16_t degitSize, keta;
    int width, height;
};
void PrintTo(const SizeRow& r, std::ostream* os) { *os << r.name; }

class ControlSize : public ::testing::TestWithParam<SizeRow> {};

TEST_P(ControlSize, IsCellWidthTimesKetaByHeight) {
    const SizeRow& r = GetParam();
    K_Degit d(nullptr);
    d.setDegitSize(r.degitSize);
    d.setKeta(r.keta);
    EXPECT_EQ(d.size(), QSize(r.width, r.height));
    // The retained image has to follow the widget's size, or painting it would leave a strip
    // uncovered or cut cells off.
    EXPECT_EQ(d.face().size(), QSize(r.width, r.height));
}

// Per cell the sizes are 13 by 20 for 0, 17 by 26 for 1, 19 by 29 for 2 and 11 by 15 for 3. The
// width is that times Keta, as in 15 * 19 = 285; the height does not depend on Keta.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ControlSize,
    ::testing::Values(SizeRow{"FareCell", 2, 4, 76, 29}, SizeRow{"Size0", 0, 4, 52, 20},
                      SizeRow{"Size1", 1, 4, 68, 26}, SizeRow{"Size3", 3, 4, 44, 15},
                      SizeRow{"InvalidSizeAsSize0", 7, 4, 52, 20},
                      SizeRow{"ClockField", 0, 2, 26, 20}, SizeRow{"FifteenCells", 2, 15, 285, 29},
                      SizeRow{"InvalidKetaAsFour", 2, 16, 76, 29}),
    zarumina::test::rowName);

TEST(K_DegitNew, HasTheDefaultsAndShowsFourDarkCells) {
    K_Degit d(nullptr);
    EXPECT_EQ(d.size(), QSize(52, 20));
    EXPECT_EQ(d.Value(), QVariant(0));
    EXPECT_TRUE(d.UserSet());
    EXPECT_EQ(d.BackColor(), kBack);
    EXPECT_EQ(d.BaseForeColor(), kUnlit);
    EXPECT_EQ(d.DegitForeColor(), kLit);
    // The value is 0, yet nothing is lit: the default zero mode blanks a zero.
    EXPECT_EQ(shownOnScreen(d), "    ");
}

// ---- What the face shows ----------------------------------------------------------------

struct FaceRow {
    const char* name;
    // The order in which the test applies them. All three are int16_t, so a swap would go
    // unnoticed by the compiler.
    int16_t zeroMode, fillZero, shift;
    QVariant value;
    const char* face;  // as the cells read, left to right
};
void PrintTo(const FaceRow& r, std::ostream* os) { *os << r.name; }

class FareCellFace : public FareCell, public ::testing::WithParamInterface<FaceRow> {};

TEST_P(FareCellFace, LightsTheRightSegments) {
    const FaceRow& r = GetParam();
    cell.setZeroMode(r.zeroMode);
    cell.setFillZero(r.fillZero);
    cell.setShift(r.shift);
    // Has to be the last setter: the three before it only store their setting, and it is the new
    // value that redraws the face with them.
    cell.setValue(r.value);
    // The two checks differ for letters. Segments cannot show every letter as written, so " abc"
    // reads back from the pixels as " ABc", while shownCells keeps the text itself.
    EXPECT_EQ(shownOnScreen(cell), canonical(r.face));
    EXPECT_EQ(cell.shownCells().toStdString(), r.face);
}

// The expected text always has four characters: shorter results are padded with dark cells on the
// left, so 210 stands as " 210", and blanks from a shift stay on the right, as in "120 ".
INSTANTIATE_TEST_SUITE_P(
    Cases, FareCellFace,
    ::testing::Values(FaceRow{"AllEights", 0, 0, 0, QStringLiteral("8888"), "8888"},
                      FaceRow{"BlankIsDark", 0, 0, 0, kEmpty, "    "},
                      FaceRow{"ZeroMode0ZeroIsDark", 0, 0, 0, 0, "    "},
                      FaceRow{"ZeroMode1ZeroInLastCell", 1, 0, 0, 0, "   0"},
                      FaceRow{"ZeroMode1EmptyInLastCell", 1, 0, 0, kEmpty, "   0"},
                      FaceRow{"ZeroMode2MinusOne", 2, 0, 0, -1, "   0"},
                      FaceRow{"ZeroMode2Zero", 2, 0, 0, 0, "    "},
                      FaceRow{"ZeroMode3Empty", 3, 0, 0, kEmpty, "   0"},
                      FaceRow{"SpaceIsDark", 3, 0, 0, kSpace, "    "},
                      FaceRow{"Fare", 0, 0, 0, 210, " 210"}, FaceRow{"Minus", 0, 0, 0, -5, "  -5"},
                      FaceRow{"FillZero", 0, 3, 0, 5, " 005"},
                      FaceRow{"FillZeroWord", 0, 3, 0, QStringLiteral("abc"), " abc"},
                      FaceRow{"ShiftedFare", 0, 0, 1, 120, "120 "},
                      FaceRow{"FilledAndShifted", 0, 4, 1, 5, "005 "},
                      FaceRow{"LastFourDigits", 0, 0, 0, 12345, "2345"}),
    zarumina::test::rowName);

TEST_F(FareCell, DrawingLeavesTheStoredValueAlone) {
    cell.setFillZero(3);
    cell.setValue(5);
    // Checked separately because QVariant equality can convert between numeric types, so an int
    // turned into another number type could still compare equal.
    EXPECT_EQ(cell.Value().typeId(), QMetaType::Int);
    EXPECT_EQ(cell.Value(), QVariant(5));
    // The text keeps its leading zeros in Value() although the fill of 3 shows it as a number cut
    // to three digits.
    cell.setValue(QStringLiteral("00012"));
    EXPECT_EQ(cell.Value(), QVariant(QStringLiteral("00012")));
}

TEST_F(FareCell, ColoursGoWhereTheyBelong) {
    cell.setBackColor(0x000000);
    cell.setBaseForeColor(0x202020);
    cell.setDegitForeColor(0x00FF00);
    cell.setValue(7);
    const QImage image = cell.grab().toImage();
    // qRgb returns an opaque colour, so the alpha byte is forced on before comparing; the grabbed
    // image's alpha is of no interest here.
    EXPECT_EQ(image.pixel(0, 0) | 0xFF000000u, qRgb(0, 0, 0));
    EXPECT_EQ(readFace(image, cell), "   7");
    // Built with the cell's own 19 by 29 size so that its probe points, given within one cell,
    // fall on the segments the control painted.
    const SegmentFace face(SegmentFace::Style::Slanted, 19, 29);
    // No offset means the first cell, which is dark because 7 stands in the last one. A dark
    // segment is painted in the base colour, not left as background.
    EXPECT_EQ(image.pixel(face.probe(3)) | 0xFF000000u, qRgb(0x20, 0x20, 0x20));
    // The offset of 3 * 19 = 57 pixels moves the probe into the fourth cell, where this segment is
    // lit for a 7.
    EXPECT_EQ(image.pixel(face.probe(0) + QPoint(3 * 19, 0)) | 0xFF000000u, qRgb(0, 255, 0));
}

TEST_F(FareCell, EveryRedrawingPropertyRedrawsAtOnce) {
    cell.setValue(1);
    // A copy, not a reference: QImage shares pixels only until one side writes, so the copy keeps
    // the old picture. Each later comparison uses the face just before its own setter, so every
    // property has to cause a change by itself.
    const QImage before = cell.face();
    cell.setBaseForeColor(0x111111);
    EXPECT_NE(cell.face(), before);
    const QImage afterBase = cell.face();
    cell.setDegitForeColor(0x222222);
    EXPECT_NE(cell.face(), afterBase);
    const QImage afterLit = cell.face();
    cell.setBackColor(0x333333);
    EXPECT_NE(cell.face(), afterLit);
    const QImage afterBack = cell.face();
    cell.setDegitStyle(0);
    EXPECT_NE(cell.face(), afterBack);
    cell.setKeta(2);
    // Reducing Keta lays the stored value out again at the new width, without another setValue.
    EXPECT_EQ(shownOnScreen(cell), " 1");
}

TEST_F(FareCell, SettingsWaitForTheNextRedraw) {
    cell.setValue(5);
    const QImage before = cell.face();
    cell.setFillZero(3);
    cell.setShift(1);
    cell.setZeroMode(1);
    EXPECT_EQ(cell.face(), before);
    EXPECT_EQ(cell.shownCells().toStdString(), "   5");
    // The same value again must still redraw. Leaving early when the value is unchanged would keep
    // the pending fill and shift off the face; with them, 5 becomes "005" and then "005 ".
    cell.setValue(5);
    EXPECT_EQ(shownOnScreen(cell), "005 ");
}

TEST_F(FareCell, GrabShowsTheRetainedFace) {
    cell.setValue(987);
    // QImage equality depends on the pixel format too, so the grab is converted before it is
    // compared with the retained face.
    EXPECT_EQ(cell.grab().toImage().convertToFormat(QImage::Format_RGB32), cell.face());
}

// ---- ResetDegit ------------------------------------------------------------------------

class ResetDegit : public FareCell, public ::testing::WithParamInterface<bool> {};

TEST_P(ResetDegit, LightsOrDarkensEverySegmentAndKeepsTheSettings) {
    const bool lit = GetParam();
    // Settings chosen to spoil the result if the reset went through them: a shift of 1 would push
    // one 8 out, and mode 3 would show the empty text as 0.
    cell.setZeroMode(3);
    cell.setShift(1);
    cell.setFillZero(2);
    cell.setValue(42);
    cell.ResetDegit(lit);
    EXPECT_EQ(shownOnScreen(cell), lit ? "8888" : "    ");
    // The reset replaces the stored 42, by as many eights as there are cells or by an empty text,
    // so the previous value cannot be read back afterwards.
    EXPECT_EQ(cell.Value(), QVariant(lit ? QStringLiteral("8888") : QString()));
    EXPECT_EQ(cell.ZeroMode(), 3);
    EXPECT_EQ(cell.Shift(), 1);
    EXPECT_EQ(cell.FillZero(), 2);
}

INSTANTIATE_TEST_SUITE_P(States, ResetDegit, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Lit" : "Dark"; });

TEST(K_DegitReset, LightsEveryCellOfAWideControl) {
    K_Degit d(nullptr);
    d.setKeta(15);
    d.ResetDegit(true);
    // The row of eights follows Keta and is not a fixed four characters.
    EXPECT_EQ(shownOnScreen(d), std::string(15, '8'));
}

// ---- Settings dialog -------------------------------------------------------------------

TEST_F(FareCell, AcceptedDialogStoresItsValuesUncheckedAndRedraws) {
    cell.setValue(5);
    companion.dlg100ZeroMode = 1;
    // Above the limit on purpose: setShift would store 3 with four cells, but an accepted dialog's
    // values bypass the setters' corrections and 9 must be kept.
    companion.dlg100Shift = 9;
    companion.dlg100FillZero = 3;
    EXPECT_EQ(cell.ShowSetDlg(), 1);
    EXPECT_EQ(companion.dlg100Calls, 1);
    // The dialog is told the number of cells the control has.
    EXPECT_EQ(companion.lastKeta, 4);
    EXPECT_EQ(cell.ZeroMode(), 1);
    EXPECT_EQ(cell.Shift(), 9);
    EXPECT_EQ(cell.FillZero(), 3);
    EXPECT_EQ(shownOnScreen(cell), "    ");  // 005 shifted out by nine blanks
}

TEST_F(FareCell, AcceptedDialogRedrawsAtOnce) {
    cell.setValue(5);
    companion.dlg100FillZero = 3;
    cell.ShowSetDlg();
    // No setValue is needed after the dialog, unlike after setFillZero, which only takes effect at
    // the next redraw.
    EXPECT_EQ(shownOnScreen(cell), " 005");
}

TEST_F(FareCell, CancelledDialogKeepsTheSettings) {
    cell.setZeroMode(2);
    cell.setShift(1);
    cell.setFillZero(3);
    cell.setValue(-1);
    companion.dlg100Result = 0;
    // Set so that a cancelled dialog which copied its values anyway would change the mode from 2
    // to 1 and be noticed.
    companion.dlg100ZeroMode = 1;
    EXPECT_EQ(cell.ShowSetDlg(), 0);
    EXPECT_EQ(cell.ZeroMode(), 2);
    EXPECT_EQ(cell.Shift(), 1);
    EXPECT_EQ(cell.FillZero(), 3);
    // The value -1 counts as 0 in mode 2, is filled to "000" and then shifted by one blank. All
    // three settings therefore show in the face.
    EXPECT_EQ(shownOnScreen(cell), "000 ");
}

TEST(K_DegitDialog, WithoutADialogReportsCancel) {
    K_Degit d(nullptr);
    d.setZeroMode(1);
    // A null dialog gives the same result as a cancelled one, so a caller sees 0 in both cases and
    // the settings stay as they were.
    EXPECT_EQ(d.ShowSetDlg(), 0);
    EXPECT_EQ(d.ZeroMode(), 1);
}

// ---- Double click ----------------------------------------------------------------------

TEST_F(FareCell, DoubleClickRaisesDblClickOnly) {
    QSignalSpy spy(&cell, &K_Degit::DblClick);
    cell.setUserSet(false);  // the container decides; the control raises it regardless
    QTest::mouseDClick(&cell, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
    QTest::mouseDClick(&cell, Qt::RightButton);
    // The count is cumulative, so still 1 means that the right button raised nothing.
    EXPECT_EQ(spy.count(), 1);
    // The double click only emits the signal; opening the settings dialog is left to whoever is
    // connected to it.
    EXPECT_EQ(companion.dlg100Calls, 0);
}

}  // namespace
}  // namespace zarumina
