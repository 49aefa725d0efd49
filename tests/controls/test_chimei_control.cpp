// The stop-name control draws names as dots: placement, faces, the "次は" prefix, colours,
// properties and their store.
#include <gtest/gtest.h>

#include "controls/ChimeiCtl_DX.h"
#include "controls/DotGlyphs.h"
#include "support/Fakes.h"
#include "support/RowNames.h"

namespace zarumina {
namespace {

using test::PrintTo;

using chimei::DotPattern;
using chimei::Face;
using chimei::GlyphSize;

// Colours are written blue, green, red from the high byte down, so 0x80C0FF is red 0xFF, green
// 0xC0, blue 0x80. The three values match what NewInstanceValues expects of a fresh control, so
// tests that set no colour can compare against them.
constexpr Bgr kFore = 0x80C0FF;
constexpr Bgr kBack = 0x404040;
constexpr Bgr kTsugi = 0x79B9FF;

// QColor::rgb() gives an opaque value, which lets it be compared directly with what
// QImage::pixel() returns.
QRgb rgb(Bgr c) { return toQColor(c).rgb(); }

// The expected pattern comes from the same rendering and sampling functions that
// test_chimei_glyphs.cpp checks. The tests here therefore judge which glyph is drawn, where and in
// which colour, not the shape of the glyph itself.
DotPattern glyph(const QString& ch, Face face, GlyphSize size = GlyphSize::Large,
                 bool bold = false) {
    return chimei::sampleDots(chimei::renderSurface(ch, face, size, bold));
}

// The dots of the cell at (x, 0) of an image: a dot is lit when all four pixels of its
// 2 x 2 square have the colour. The gaps of the 3-pixel pitch must show the background.
DotPattern cellDots(const QImage& img, int x, Bgr color, int y = 0) {
    DotPattern d;
    for (int j = 0; j < chimei::kDotsPerCell; ++j) {
        for (int i = 0; i < chimei::kDotsPerCell; ++i) {
            // The pitch is two lit pixels and one gap, so dot (17, 0) of a cell at x = 188 starts
            // at pixel 239 and the cell spans 18 * 3 = 54 pixels.
            const int px = x + 3 * i, py = y + 3 * j;
            bool all = true;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    if (py + dy >= 0 && img.pixel(px + dx, py + dy) != rgb(color)) all = false;
            if (all) d.set(i, j);
        }
    }
    return d;
}

// Pixels of the strip that are not the background.
int inkPixels(const QImage& strip, Bgr back) {
    // Any colour other than the background counts, so stray pixels in a wrong colour are found
    // too, which cellDots would miss.
    int n = 0;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            if (strip.pixel(x, y) != rgb(back)) ++n;
    return n;
}

// Fixture with one control on a fake sleeper. Each test hands over a name with show() and then
// reads the strip image, which is complete when SetChimei returns.
class ChimeiControl : public ::testing::Test {
protected:
    void SetUp() override {
        sleeper.processEvents = false;
        ctl.setManualScroll(true);
    }
    void show(const QString& name) {
        // SetChimei writes the converted name back into its argument, so it needs a copy that may
        // change.
        QString t = name;
        ctl.SetChimei(t);
    }
    const QImage& strip() const { return ctl.stripImage(); }

    // The control is constructed from the sleeper, so the sleeper has to be declared first:
    // members are built in this order and destroyed in reverse.
    test::FakeSleeper sleeper;
    ChimeiCtl_DX ctl{sleeper};
};

// A damaged fare file's name of 65,535 bytes scrolls a strip of the first cells only.
TEST_F(ChimeiControl, AnEndlessNameDrawsABoundedStrip) {
    // 30,000 full-width characters would need a strip of 1,620,000 pixels at 54 each. The width
    // stops at kMaxCells cells, while text() still returns the whole name.
    show(QString(30000, u'駅'));
    EXPECT_TRUE(ctl.isScrolling());
    EXPECT_EQ(strip().width(), ChimeiCtl_DX::kMaxCells * 54);
    EXPECT_EQ(ctl.text().size(), 30000);
}

// ---- Placement ----

struct PlaceCase {
    const char* name;
    const char16_t* text;
    int16_t tsugiwaMode;
    std::vector<int> cells;  // x of each piece on the strip
};

// The fixture is already a ::testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ChimeiPlacement : public ChimeiControl, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ChimeiPlacement, EachPieceLandsInItsCellAndNothingElseIsDrawn) {
    const PlaceCase& c = GetParam();
    ctl.setTsugiwaMode(c.tsugiwaMode);
    const QString text = QString::fromUtf16(c.text);
    show(text);
    // 432 pixels are eight cells of 54. The names in the table fit that line, together with the
    // two prefix cells where there are any, so the strip keeps the width of the line and rests at
    // 0.
    ASSERT_EQ(strip().width(), 432);
    EXPECT_FALSE(ctl.isScrolling());
    EXPECT_EQ(ctl.stripLeft(), 0.0f);
    int dots = 0;
    // The names in the table use full-width characters of one UTF-16 unit each, so piece k is
    // simply character k. A half-width pair or a surrogate pair would break this step.
    for (size_t k = 0; k < c.cells.size(); ++k) {
        const DotPattern want = glyph(text.mid(static_cast<qsizetype>(k), 1), Face::Gothic);
        EXPECT_EQ(cellDots(strip(), c.cells[k], kFore), want) << "piece " << k;
        dots += want.count();
    }
    if (c.tsugiwaMode != 0) {
        const DotPattern tsugi = glyph(QStringLiteral("次"), Face::Gothic);
        const DotPattern wa = glyph(QStringLiteral("は"), Face::Gothic,
                                    c.tsugiwaMode == 1 ? GlyphSize::Small : GlyphSize::Large);
        EXPECT_EQ(cellDots(strip(), 0, kTsugi), tsugi);
        EXPECT_EQ(cellDots(strip(), 54, kTsugi), wa);
        dots += tsugi.count() + wa.count();
    }
    // A lit dot is four pixels. Equality of the totals proves that the gaps, the space between the
    // cells and the rest of the strip are empty, which the checks of single cells cannot show.
    EXPECT_EQ(inkPixels(strip(), kBack), 4 * dots);
}

// Short names are spread out and centred in the space left. Two pieces stand 108 apart and span
// 162, so they start at (432 - 162) / 2 = 135; five stand 81 apart, span 378 and start at 27. A
// prefix takes the first 108 pixels. A lone piece is expected at 188, one pixel left of the exact
// middle, 189.
INSTANTIATE_TEST_SUITE_P(
    Names, ChimeiPlacement,
    ::testing::Values(
        PlaceCase{"one", u"駅", 0, {188}}, PlaceCase{"one_prefix", u"駅", 1, {242}},
        PlaceCase{"two", u"本町", 0, {135, 243}}, PlaceCase{"two_prefix", u"本町", 2, {188, 296}},
        PlaceCase{"route_selecting", u"系統選別中", 0, {27, 108, 189, 270, 351}},
        PlaceCase{
            "eight_fill_the_line", u"中央公園前駅北口", 0, {0, 54, 108, 162, 216, 270, 324, 378}},
        PlaceCase{
            "six_fill_the_prefixed_line", u"中央公園前駅", 1, {108, 162, 216, 270, 324, 378}}),
    zarumina::test::rowName);

// The strip grows by whole cells: 9 * 54 = 486. It starts at 432, the right edge of the line, so
// nothing of it shows yet. The ninth piece sits at 8 * 54 = 432 on the strip, which is a position
// within the strip and not on the line.
TEST_F(ChimeiControl, NamesTooLongForTheLineGetAWideStripThatStartsHidden) {
    show(QStringLiteral("中央公園前駅北口行"));  // 9 cells
    EXPECT_EQ(strip().width(), 486);
    EXPECT_TRUE(ctl.isScrolling());
    EXPECT_EQ(ctl.stripLeft(), 432.0f);
    EXPECT_EQ(cellDots(strip(), 432, kFore), glyph(QStringLiteral("行"), Face::Gothic));

    ctl.setTsugiwaMode(2);
    show(QStringLiteral("中央公園前駅北"));  // 7 cells after the prefix
    EXPECT_EQ(strip().width(), 486);
    EXPECT_TRUE(ctl.isScrolling());
    EXPECT_EQ(cellDots(strip(), 432, kFore), glyph(QStringLiteral("北"), Face::Gothic));
}

TEST_F(ChimeiControl, TheEmptyTextClearsTheLine) {
    show(QStringLiteral("駅"));
    show(QString());
    EXPECT_EQ(inkPixels(strip(), kBack), 0);
    EXPECT_TRUE(ctl.text().isEmpty());
}

TEST_F(ChimeiControl, TheLineShowsTheStripOnePixelAboveItsTopWithGapsBetweenDots) {
    show(QStringLiteral("駅"));
    // The grabbed image is brought to RGB32 so that its pixels compare with the opaque values of
    // rgb(). The upper pixel row of the topmost dots falls at line row -1 and is cut off, which is
    // why the lower row is the one compared.
    const QImage shot = ctl.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(432, 56));
    // Strip row 3j + 1 is line row 3j: compare the lower pixel row of every dot.
    const DotPattern want = glyph(QStringLiteral("駅"), Face::Gothic);
    for (int j = 0; j < 18; ++j) {
        for (int i = 0; i < 18; ++i) {
            const QRgb dot = shot.pixel(188 + 3 * i, 3 * j);
            EXPECT_EQ(dot == rgb(kFore), want.lit(i, j)) << i << "," << j;
            EXPECT_EQ(shot.pixel(188 + 3 * i + 2, 3 * j), rgb(kBack));  // the gap
        }
    }
}

// ---- Faces, weights and substitutions ----

TEST_F(ChimeiControl, FontModeFourDrawsDigitsAndLettersInGothicAndTheRestInMincho) {
    // Two pieces without a prefix stand at 135 and 243, as in the placement table, so each face
    // can be checked in a known cell.
    ctl.setFontMode(4);
    show(QStringLiteral("Ａ駅"));
    EXPECT_EQ(cellDots(strip(), 135, kFore), glyph(QStringLiteral("Ａ"), Face::Gothic));
    EXPECT_EQ(cellDots(strip(), 243, kFore), glyph(QStringLiteral("駅"), Face::Mincho));
}

TEST_F(ChimeiControl, FontModeTwoDrawsKanjiInGothicAndKanaInMincho) {
    ctl.setFontMode(2);
    show(QStringLiteral("あ駅"));
    EXPECT_EQ(cellDots(strip(), 135, kFore), glyph(QStringLiteral("あ"), Face::Mincho));
    EXPECT_EQ(cellDots(strip(), 243, kFore), glyph(QStringLiteral("駅"), Face::Gothic));
}

// The name and the prefix have separate bold switches. Both directions are tried, because a single
// shared switch would pass one half of this test.
TEST_F(ChimeiControl, FontBoldDrawsTheNameBoldButNotThePrefix) {
    ctl.setFontBold(true);
    ctl.setTsugiwaMode(2);
    show(QStringLiteral("駅"));
    EXPECT_EQ(cellDots(strip(), 242, kFore),
              glyph(QStringLiteral("駅"), Face::Gothic, GlyphSize::Large, true));
    EXPECT_EQ(cellDots(strip(), 0, kTsugi), glyph(QStringLiteral("次"), Face::Gothic));

    ctl.setFontBold(false);
    ctl.setTsugiwaBold(true);
    show(QStringLiteral("駅"));
    EXPECT_EQ(cellDots(strip(), 242, kFore), glyph(QStringLiteral("駅"), Face::Gothic));
    EXPECT_EQ(cellDots(strip(), 0, kTsugi),
              glyph(QStringLiteral("次"), Face::Gothic, GlyphSize::Large, true));
    EXPECT_EQ(cellDots(strip(), 54, kTsugi),
              glyph(QStringLiteral("は"), Face::Gothic, GlyphSize::Large, true));
}

// Expected faces of the two prefix characters, which can differ from each other: font modes 1 and
// 3 mix Gothic and Mincho.
struct PrefixFaceCase {
    const char* name;
    int16_t tsugiwaFontMode;
    int16_t tsugiwaMode;
    Face tsugi, wa;
};

class ChimeiPrefix : public ChimeiControl, public ::testing::WithParamInterface<PrefixFaceCase> {};

TEST_P(ChimeiPrefix, FacesAndSizeOfHa) {
    // The name's own font mode is left alone here, so a face seen in the prefix comes from the
    // prefix's setting. Mode 1 draws a small "は" and mode 2 one of the same size as "次".
    const PrefixFaceCase& c = GetParam();
    ctl.setTsugiwaFontMode(c.tsugiwaFontMode);
    ctl.setTsugiwaMode(c.tsugiwaMode);
    show(QStringLiteral("駅"));
    const GlyphSize waSize = c.tsugiwaMode == 1 ? GlyphSize::Small : GlyphSize::Large;
    EXPECT_EQ(cellDots(strip(), 0, kTsugi), glyph(QStringLiteral("次"), c.tsugi));
    EXPECT_EQ(cellDots(strip(), 54, kTsugi), glyph(QStringLiteral("は"), c.wa, waSize));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ChimeiPrefix,
    ::testing::Values(PrefixFaceCase{"f0_small", 0, 1, Face::Gothic, Face::Gothic},
                      PrefixFaceCase{"f1_small", 1, 1, Face::Gothic, Face::Mincho},
                      PrefixFaceCase{"f2_small", 2, 1, Face::Mincho, Face::Mincho},
                      PrefixFaceCase{"f3_small", 3, 1, Face::Mincho, Face::Gothic},
                      PrefixFaceCase{"f0_same", 0, 2, Face::Gothic, Face::Gothic},
                      PrefixFaceCase{"f1_same", 1, 2, Face::Gothic, Face::Mincho},
                      PrefixFaceCase{"f2_same", 2, 2, Face::Mincho, Face::Mincho},
                      PrefixFaceCase{"f3_same", 3, 2, Face::Mincho, Face::Gothic}),
    zarumina::test::rowName);

TEST_F(ChimeiControl, APrefixFontModeOutsideTheTableKeepsTheFaceLastPrinted) {
    // The first name has to be shown before the mode is set to 7: it leaves Mincho as the face
    // last printed, and the prefix, which finds no face of its own for 7, then takes that one
    // over.
    ctl.setFontMode(1);  // the name is printed in Mincho
    show(QStringLiteral("駅"));
    ctl.setTsugiwaFontMode(7);
    ctl.setTsugiwaMode(2);
    show(QStringLiteral("駅"));
    EXPECT_EQ(cellDots(strip(), 0, kTsugi), glyph(QStringLiteral("次"), Face::Mincho));
    EXPECT_EQ(cellDots(strip(), 54, kTsugi), glyph(QStringLiteral("は"), Face::Mincho));
}

TEST_F(ChimeiControl, VerticalFormsAreShownInTheirHorizontalCounterparts) {
    show(QStringLiteral("丨↑"));
    EXPECT_EQ(cellDots(strip(), 135, kFore), glyph(QStringLiteral("ー"), Face::Gothic));
    EXPECT_EQ(cellDots(strip(), 243, kFore), glyph(QStringLiteral("←"), Face::Gothic));
    EXPECT_EQ(ctl.text(), QStringLiteral("丨↑"));  // the caller's name is not changed

    // Drawing a piece directly replaces the caller's string with the horizontal form. SetChimei
    // must therefore not pass on its own text, or text() would change as well.
    QString piece = QStringLiteral("｜");
    int32_t x = 0, y = 0;
    ctl.DrawDot54(x, y, piece);
    EXPECT_EQ(piece, QStringLiteral("－"));
}

TEST_F(ChimeiControl, TheTextComesBackAsShiftJisHoldsIt) {
    QString t = QStringLiteral("駅前");
    ctl.SetChimei(t);
    EXPECT_EQ(t, QStringLiteral("駅前"));
    // The emoji has no Shift-JIS code. Its two UTF-16 units come back as a single question mark,
    // and the control keeps the converted name, not the one it was given.
    QString odd = QStringLiteral("駅😀");
    ctl.SetChimei(odd);
    EXPECT_EQ(odd, QStringLiteral("駅?"));
    EXPECT_EQ(ctl.text(), odd);
}

TEST_F(ChimeiControl, HalfWidthCharactersShareACellTwoByTwo) {
    show(QStringLiteral("AB駅"));  // 4 bytes, two cells: "AB" and "駅"
    EXPECT_EQ(cellDots(strip(), 135, kFore), glyph(QStringLiteral("AB"), Face::Gothic));
    EXPECT_EQ(cellDots(strip(), 243, kFore), glyph(QStringLiteral("駅"), Face::Gothic));
    // Pieces are cut by bytes, two to a cell. "A" takes one byte and "駅" two, so the first cut
    // falls in the middle of "駅". Only the stored text is checked, not what is drawn.
    show(QStringLiteral("A駅"));  // 3 bytes: a split character must not crash
    EXPECT_EQ(ctl.text(), QStringLiteral("A駅"));
}

// ---- Colours ----

TEST_F(ChimeiControl, BackColorErasesTheLineUntilTheNextName) {
    show(QStringLiteral("駅"));
    // Setting the colour wipes the strip at once, and the name is not redrawn in the new colours.
    // The pixel at (200, 20) lies inside the cell at 188 where the name stood.
    ctl.setBackColor(0x102030);
    EXPECT_EQ(inkPixels(strip(), 0x102030), 0);
    const QImage shot = ctl.grab().toImage();
    EXPECT_EQ(shot.pixelColor(200, 20), toQColor(0x102030));
    EXPECT_EQ(ctl.BackColor(), 0x102030u);
    show(QStringLiteral("駅"));
    EXPECT_EQ(cellDots(strip(), 188, kFore), glyph(QStringLiteral("駅"), Face::Gothic));
}

TEST_F(ChimeiControl, ForeColorAppliesFromTheNextName) {
    show(QStringLiteral("駅"));
    // Unlike the back colour, this leaves the strip as it is: the old name keeps its old colour
    // until SetChimei draws again.
    ctl.setForeColor(0x00FF00);
    const DotPattern want = glyph(QStringLiteral("駅"), Face::Gothic);
    EXPECT_EQ(cellDots(strip(), 188, kFore), want);
    show(QStringLiteral("駅"));
    EXPECT_EQ(cellDots(strip(), 188, 0x00FF00), want);
}

// ---- Properties and their store ----

TEST_F(ChimeiControl, NewInstanceValues) {
    // The two main colours of a new instance differ from the defaults of the store, 0x808080 and
    // 0x00BEFF, which the store test below relies on.
    EXPECT_EQ(ctl.BackColor(), 0x404040u);
    EXPECT_EQ(ctl.ForeColor(), 0x80C0FFu);
    EXPECT_EQ(ctl.Speed(), 5);
    EXPECT_EQ(ctl.ScrollStartWait(), 1500);
    EXPECT_EQ(ctl.Appearance(), 1);
    EXPECT_EQ(ctl.TsugiwaMode(), 0);
    EXPECT_EQ(ctl.TsugiwaColor(), 0x79B9FFu);
    EXPECT_FALSE(ctl.FontBold());
    EXPECT_FALSE(ctl.TsugiwaBold());
    EXPECT_EQ(ctl.size(), QSize(432, 56));
}

TEST_F(ChimeiControl, TsugiwaModeOutsideZeroToTwoIsStoredAsZeroButALoadedValueStays) {
    for (int16_t v : {int16_t{3}, int16_t{-1}, int16_t{100}}) {
        ctl.setTsugiwaMode(v);
        EXPECT_EQ(ctl.TsugiwaMode(), 0) << v;
    }
    ctl.setTsugiwaMode(2);
    EXPECT_EQ(ctl.TsugiwaMode(), 2);

    // Loading bypasses the setter's range check, so 3 stays. The map holds no colours, so the fore
    // colour falls to the store's default 0x00BEFF, and the name is looked for in that colour.
    ctl.readProperties({{QStringLiteral("TsugiwaMode"), 3}});
    EXPECT_EQ(ctl.TsugiwaMode(), 3);
    show(QStringLiteral("駅"));  // drawn like mode 2: the prefix with a same-size "は"
    EXPECT_EQ(cellDots(strip(), 54, 0x79B9FF), glyph(QStringLiteral("は"), Face::Gothic));
    EXPECT_EQ(cellDots(strip(), 242, 0x00BEFF), glyph(QStringLiteral("駅"), Face::Gothic));
}

TEST_F(ChimeiControl, TheStoreReadsMissingKeysAsItsDefaultsAndWritesOnlyOtherValues) {
    // A speed other than the default shows that a missing key resets the property instead of
    // leaving it as it was.
    ctl.setSpeed(40);
    ctl.readProperties({});
    EXPECT_EQ(ctl.BackColor(), 0x808080u);
    EXPECT_EQ(ctl.ForeColor(), 0x00BEFFu);
    EXPECT_EQ(ctl.Speed(), 5);
    EXPECT_EQ(ctl.ScrollStartWait(), 1500);
    EXPECT_EQ(ctl.TsugiwaColor(), 0x79B9FFu);
    // After loading an empty map the properties equal the store's defaults, so there is nothing to
    // write.
    EXPECT_TRUE(ctl.writeProperties().isEmpty());
    EXPECT_EQ(inkPixels(strip(), 0x808080), 0);

    // The panel's instance stores its two colours only.
    ctl.setBackColor(4210752);
    // 4210752 is 0x404040 and 8438015 is 0x80C0FF, the colours of a new instance. They differ from
    // the store's defaults and so must be written. QVariantMap sorts its keys, which fixes the
    // order expected below.
    ctl.setForeColor(8438015);
    const QVariantMap panel = ctl.writeProperties();
    EXPECT_EQ(panel.keys(),
              (QStringList{QStringLiteral("BackColor"), QStringLiteral("ForeColor")}));
    EXPECT_EQ(panel.value(QStringLiteral("BackColor")).toLongLong(), 4210752);

    // Round trip through the store into a second control. The wait of 0 has to be written like any
    // other value that is not the default; treated as absent, it would come back as 1500.
    ctl.setSpeed(200);
    ctl.setScrollStartWait(0);
    ctl.setFontBold(true);
    ctl.setTsugiwaFontMode(3);
    ChimeiCtl_DX other{sleeper};
    other.readProperties(ctl.writeProperties());
    EXPECT_EQ(other.Speed(), 200);
    EXPECT_EQ(other.ScrollStartWait(), 0);
    EXPECT_TRUE(other.FontBold());
    EXPECT_EQ(other.TsugiwaFontMode(), 3);
    EXPECT_EQ(other.BackColor(), 4210752u);
}

TEST_F(ChimeiControl, TheGlyphCacheKeepsEachPieceOnce) {
    // Four pieces but two different ones give two entries. Bold is part of the key, so the bold
    // pair adds two more and the plain ones stay.
    show(QStringLiteral("本町本町"));
    EXPECT_EQ(ctl.glyphCacheSize(), 2);
    ctl.setFontBold(true);
    show(QStringLiteral("本町"));
    EXPECT_EQ(ctl.glyphCacheSize(), 4);
}

}  // namespace
}  // namespace zarumina
