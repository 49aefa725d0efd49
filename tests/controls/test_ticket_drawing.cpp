// Drawing a ticket: texts stay inside their boxes whatever their length, and each bar code
// drawn decodes back, with a real decoder, to the content it was given.
#include "controls/TicketDrawing.h"

#include "support/BarCodeReader.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

namespace zarumina {
using test::PrintTo;

namespace {

using zarumina::test::rowName;

// Has no elements; each test adds its own. The values printed below lie within these limits: route
// 12 under 999, row 3 between 1 and 99.
TicketPlugin blankTicket(int w, int h) {
    TicketPlugin p;
    p.info.PreviewWidth = w;
    p.info.PreviewHeight = h;
    p.info.RouteMax = 999;
    p.info.BarcodeRouteScheme = 1;
    p.info.StopRangeFrom = 1;
    p.info.StopRangeTo = 99;
    return p;
}

struct Symbol {
    const char* name;
    Symbology symbology;
    int w, h;             // the box, which is the whole ticket
    const char* decoded;  // what the decoder must read: its name and the data
};
std::ostream& operator<<(std::ostream& os, const Symbol& r) { return os << r.name; }

class BarcodeDrawing : public ::testing::TestWithParam<Symbol> {};

TEST_P(BarcodeDrawing, DecodesToItsContent) {
    const Symbol& c = GetParam();
    TicketPlugin plugin = blankTicket(c.w, c.h);
    TicketElement e;
    e.kind = TicketElement::Kind::Barcode;
    e.barcode.symbology = c.symbology;
    e.barcode.box = {0, 0, c.w, c.h};
    e.barcode.content = {BarcodePart::Route, BarcodePart::Ticket, BarcodePart::Stop};
    plugin.elements.push_back(e);
    TicketValues v;
    v.route = 12;
    v.ticket = 5;
    v.row = 3;  // route 012, ticket 005, stop 03
    const std::vector<std::string> found =
        readBarCodes(renderTicket(plugin, v), BarCodeText::TypeAndData);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], c.decoded);
}

// Codabar reports its start and stop letters, hence the A at each end. Interleaved 2 of 5 codes
// digits in pairs, and eight digits suit it. The small QR box is 21 modules plus a quiet zone of
// four on each side: 29.
INSTANTIATE_TEST_SUITE_P(
    Table, BarcodeDrawing,
    ::testing::Values(Symbol{"nw7", Symbology::Nw7, 400, 80, "Codabar:A01200503A"},
                      Symbol{"itf", Symbology::Itf, 400, 80, "I2/5:01200503"},
                      Symbol{"code39", Symbology::Code39, 400, 80, "CODE-39:01200503"},
                      Symbol{"code128", Symbology::Code128, 400, 80, "CODE-128:01200503"},
                      Symbol{"qr", Symbology::Qr, 120, 120, "QR-Code:01200503"},
                      // at one pixel a module, the smallest that codes
                      Symbol{"qr_small", Symbology::Qr, 29, 29, "QR-Code:01200503"}),
    rowName);

TEST(BarcodeDrawing, TooLongForItsBoxStaysInsideIt) {
    TicketPlugin plugin = blankTicket(100, 60);
    TicketElement e;
    e.kind = TicketElement::Kind::Barcode;
    e.barcode.symbology = Symbology::Code39;
    // A Code 39 character takes at least 12 modules, so eight digits with start and stop need 120
    // pixels even at one pixel a module, four times this width.
    e.barcode.box = {20, 10, 30, 20};
    e.barcode.content = {BarcodePart::Route, BarcodePart::Ticket, BarcodePart::Stop};
    plugin.elements.push_back(e);
    const QImage image = renderTicket(plugin, TicketValues{});
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++dark;
                EXPECT_TRUE(x >= 20 && x < 50 && y >= 10 && y < 30) << x << "," << y;
            }
    // Without this, drawing nothing at all would pass.
    EXPECT_GT(dark, 0);
}

// A text is drawn, and only inside its box, however long it is.
struct Fit {
    const char* name;
    const char* stopName;
    TicketBox box;
    int size;
};
std::ostream& operator<<(std::ostream& os, const Fit& r) { return os << r.name; }

class TextFitting : public ::testing::TestWithParam<Fit> {};

TEST_P(TextFitting, LandsInsideItsBox) {
    const Fit& c = GetParam();
    TicketPlugin plugin = blankTicket(200, 80);
    TicketElement e;
    e.kind = TicketElement::Kind::Text;
    e.text.source = TextSource::StopName;
    e.text.box = c.box;
    e.text.size = c.size;
    e.text.align = TextAlign::Center;
    plugin.elements.push_back(e);
    TicketValues v;
    v.stopName = QString::fromUtf8(c.stopName);
    const QImage image = renderTicket(plugin, v);
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The threshold is lighter than mid-grey, so most of a glyph's softened edge counts as
            // ink too.
            if (qGray(image.pixel(x, y)) >= 160) continue;
            const bool in = x >= c.box.x && x < c.box.x + c.box.width && y >= c.box.y &&
                            y < c.box.y + c.box.height;
            // The conditional yields the counter itself, so one increment serves both.
            ++(in ? inside : outside);
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

// The sixteen characters of the second row would take about 320 pixels at size 20, against a box
// of 80. The third box ends at x = 190 on a ticket 200 wide, leaving room to catch spill on its
// right. The last is limited by height: size 100 in a box 10 high.
INSTANTIATE_TEST_SUITE_P(
    Table, TextFitting,
    ::testing::Values(
        Fit{"short_name", "駅前", {10, 10, 120, 30}, 20},
        Fit{"long_name_shrinks", "市立総合医療センター東口前停留所", {10, 10, 80, 20}, 20},
        Fit{"name_longer_than_the_smallest_size",
            "東西南北中央通り商店街入口前ロータリー",
            {150, 50, 40, 12},
            30},
        Fit{"size_above_the_box", "整理券", {0, 0, 60, 10}, 100}),
    rowName);

TEST(TextFitting, ShrinksOnlyWhenNeeded) {
    TicketText e;
    e.box = {0, 0, 200, 40};
    e.size = 16;
    EXPECT_EQ(fittedTextPixels(e, QStringLiteral("駅前")), 16);
    e.box = {0, 0, 40, 40};
    // Ten characters at 16 pixels need about 160, four times the box, so the size must drop, but
    // never below kMinTextPixels.
    const int smaller = fittedTextPixels(e, QStringLiteral("市立総合医療センター"));
    EXPECT_LT(smaller, 16);
    EXPECT_GE(smaller, kMinTextPixels);
}

TEST(TicketDrawing, BackgroundFillsTheTicket) {
    TicketPlugin plugin = blankTicket(30, 20);
    plugin.background = 0xFFEE00;
    const QImage image = renderTicket(plugin, TicketValues{});
    EXPECT_EQ(image.size(), QSize(30, 20));
    // pixel() returns alpha in the top byte, so it is masked off before comparing; the background
    // reads as red, green, blue from the high byte down.
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFEE00u);
    EXPECT_EQ(image.pixel(29, 19) & 0xFFFFFF, 0xFFEE00u);
}

}  // namespace
}  // namespace zarumina

namespace zarumina {
namespace {

// The fitted size is the largest at which the text fits its box, measured as the ticket
// draws it (the element's face, unhinted glyphs).
struct LargestFit {
    const char* name;
    const char* text;
    TicketBox box;
    int size;
    bool bold;
    TicketFace face;
};
std::ostream& operator<<(std::ostream& os, const LargestFit& r) { return os << r.name; }

class TextFittingSize : public ::testing::TestWithParam<LargestFit> {};

TEST_P(TextFittingSize, IsTheLargestThatFits) {
    const LargestFit& c = GetParam();
    TicketText e;
    e.box = c.box;
    e.size = c.size;
    e.bold = c.bold;
    e.face = c.face;
    const QString text = QString::fromUtf8(c.text);
    auto fits = [&](int pixels) {
        QFont f(c.face == TicketFace::Mincho ? QStringLiteral("IPAMincho")
                                             : QStringLiteral("IPAGothic"));
        f.setPixelSize(pixels);
        f.setBold(c.bold);
        f.setStyleStrategy(QFont::NoFontMerging);
        f.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetricsF fm(f);
        return fm.horizontalAdvance(text) <= c.box.width && fm.height() <= c.box.height;
    };
    const int pixels = fittedTextPixels(e, text);
    ASSERT_GE(pixels, kMinTextPixels);
    ASSERT_LE(pixels, c.size);
    if (pixels > kMinTextPixels) EXPECT_TRUE(fits(pixels)) << pixels;
    if (pixels < c.size) EXPECT_FALSE(fits(pixels + 1)) << pixels;
}

const char* const kLongKanji =
    "東西南北中央通り商店街入口前ロータリー市立総合医療センター東口前停留所"
    "東西南北中央通り商店街入口前ロータリー市立総合医療センター東口前停留所";

INSTANTIATE_TEST_SUITE_P(
    Table, TextFittingSize,
    ::testing::Values(
        LargestFit{"fits_at_its_size", "駅前", {0, 0, 200, 40}, 16, false, TicketFace::Gothic},
        LargestFit{
            "too_wide", "市立総合医療センター", {0, 0, 90, 40}, 30, false, TicketFace::Gothic},
        LargestFit{"too_tall", "駅", {0, 0, 400, 50}, 400, false, TicketFace::Gothic},
        LargestFit{"long_at_the_largest_size",
                   kLongKanji,
                   {0, 0, 2000, 2000},
                   400,
                   false,
                   TicketFace::Gothic},
        LargestFit{"bold_mincho", kLongKanji, {0, 0, 1234, 300}, 399, true, TicketFace::Mincho},
        LargestFit{
            "half_width", "0123456789-ABCDEFGHIJ", {0, 0, 301, 77}, 250, false, TicketFace::Gothic},
        LargestFit{"not_even_at_the_smallest",
                   kLongKanji,
                   {0, 0, 100, 10},
                   40,
                   false,
                   TicketFace::Gothic}),
    rowName);

// A ticket is drawn within its bounds: an element past one is left out, so that a plugin
// of the largest size and count cannot hold the program. Each element has a colour of
// its own; what a pixel shows tells which elements were drawn.
QColor nth(int i) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (0x10000u * (i + 1)))); }
TicketRgb nthRgb(int i) { return nth(i).rgb() & 0xFFFFFFu; }

TEST(TicketBounds, TextsShowAtMost4096CharactersInAll) {
    // 17 rows of 256 kanji each, apart: 16 rows are the 4096 characters.
    TicketPlugin plugin = blankTicket(2000, 17 * 12);
    for (int i = 0; i < 17; ++i) {
        TicketElement e;
        e.kind = TicketElement::Kind::Text;
        e.text.text = QString(256, QChar(0x7530));  // 田
        e.text.box = {0, i * 12, 2000, 12};
        e.text.size = 7;
        e.text.color = nthRgb(i);
        plugin.elements.push_back(e);
    }
    const QImage image = renderTicket(plugin, TicketValues{});
    for (int i = 0; i < 17; ++i) {
        int ink = 0;
        for (int y = i * 12; y < i * 12 + 12; ++y)
            for (int x = 0; x < 2000; ++x) ink += qGray(image.pixel(x, y)) < 160;
        if (i < 16)
            EXPECT_GT(ink, 0) << "row " << i;
        else
            EXPECT_EQ(ink, 0) << "row " << i;
    }
}

TEST(TicketBounds, BoxesPaintAtMost64TimesTheLargestTicket) {
    TicketPlugin plugin = blankTicket(kMaxTicketSide, kMaxTicketSide);
    for (int i = 0; i < 66; ++i) {
        TicketElement e;
        e.kind = TicketElement::Kind::Frame;
        e.frame.box = {0, 0, kMaxTicketSide, kMaxTicketSide};
        e.frame.width = 0;
        e.frame.fill = nthRgb(i);
        plugin.elements.push_back(e);
    }
    const QImage image = renderTicket(plugin, TicketValues{});
    EXPECT_EQ(image.pixelColor(1000, 1000).name(), nth(63).name());  // the 64th, not the 65th
}

TEST(TicketBounds, OverlappingLargeTextsCoverAtMostTheLargestTicket) {
    // 40 texts of four kanji at size 400 on top of each other, each covering most of its
    // 2000 x 500 box: the bound of 2000 x 2000 pixels holds four to eight of them.
    TicketPlugin plugin = blankTicket(kMaxTicketSide, 500);
    for (int i = 0; i < 40; ++i) {
        TicketElement e;
        e.kind = TicketElement::Kind::Text;
        e.text.text = QString(4, QChar(0x56DE));  // 回, ink in its middle
        e.text.box = {0, 0, kMaxTicketSide, 500};
        e.text.size = 400;
        e.text.color = nthRgb(i);
        plugin.elements.push_back(e);
    }
    const QImage image = renderTicket(plugin, TicketValues{});
    int last = -1;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < kMaxTicketSide; ++x) {
            const QRgb px = image.pixel(x, y) & 0xFFFFFFu;
            for (int i = 0; i < 40; ++i)
                if (px == nthRgb(i)) last = std::max(last, i);
        }
    EXPECT_GE(last, 3);
    EXPECT_LE(last, 7);
}

}  // namespace
}  // namespace zarumina

namespace zarumina {
namespace {

// A box's outline is four bands of its width inside the box, each band checked pixel by
// pixel: a pixel closer than the width to an edge of the box is outline, the rest of the
// box is fill (or background), and nothing outside the box changes. Bands wider than
// half the box meet and cover it.
struct Outline {
    const char* name;
    TicketBox box;
    int width;
    bool filled;
};
std::ostream& operator<<(std::ostream& os, const Outline& r) { return os << r.name; }

class BoxOutline : public ::testing::TestWithParam<Outline> {};

TEST_P(BoxOutline, EachBandLiesInsideTheBox) {
    const Outline& c = GetParam();
    constexpr TicketRgb kBackground = 0xFFFFFF, kOutline = 0x0000FF, kFill = 0x00FF00;
    TicketPlugin plugin = blankTicket(30, 20);
    plugin.background = kBackground;
    TicketElement e;
    e.kind = TicketElement::Kind::Frame;
    e.frame.box = c.box;
    e.frame.width = c.width;
    e.frame.color = kOutline;
    if (c.filled) e.frame.fill = kFill;
    plugin.elements.push_back(e);
    const QImage image = renderTicket(plugin, TicketValues{});
    const TicketBox& b = c.box;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool inside = x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
            const int fromLeft = x - b.x, fromRight = b.x + b.width - 1 - x;
            const int fromTop = y - b.y, fromBottom = b.y + b.height - 1 - y;
            const char* band = !inside                ? "outside"
                               : fromTop < c.width    ? "top band"
                               : fromBottom < c.width ? "bottom band"
                               : fromLeft < c.width   ? "left band"
                               : fromRight < c.width  ? "right band"
                                                      : "inside the bands";
            const TicketRgb expected = !inside                                   ? kBackground
                                       : std::string(band) != "inside the bands" ? kOutline
                                       : c.filled                                ? kFill
                                                                                 : kBackground;
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFFu, expected) << band << " at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoxOutline,
    ::testing::Values(Outline{"one_pixel", {3, 4, 20, 10}, 1, true},
                      Outline{"three_pixels", {3, 4, 20, 10}, 3, true},
                      Outline{"unfilled", {2, 2, 9, 7}, 2, false},
                      Outline{"no_outline", {3, 4, 20, 10}, 0, true},
                      Outline{"whole_ticket", {0, 0, 30, 20}, 4, true},
                      // bands that meet in the middle of an odd box
                      Outline{"wider_than_half_the_height", {3, 4, 20, 5}, 3, true},
                      Outline{"wider_than_half_the_width", {3, 4, 5, 12}, 3, true},
                      Outline{"box_of_one_pixel", {5, 5, 1, 1}, 1, true}),
    rowName);

}  // namespace
}  // namespace zarumina
