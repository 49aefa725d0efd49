// Drawing a ticket: texts stay inside their boxes whatever their length, and each bar code
// drawn decodes back, with a real decoder, to the content it was given.
#include "controls/TicketDrawing.h"

#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <QImage>

#include <zbar.h>

namespace zarumina {
using test::PrintTo;

namespace {

using namespace zbar;  // the decoder's C functions live in its namespace in C++

// Each rendering test builds a ticket in memory with at most one element, passes it through
// renderTicket and judges the image alone. Bar codes are handed to ZBar and compared as text,
// while texts and the oversized bar code are judged by where their dark pixels fall. The choice of
// text size is also tested directly, without drawing. Both tables label their cases with the row's
// name through this lambda.
auto rowName = [](const auto& info) { return std::string(info.param.name); };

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

// Every symbol the decoder finds in image, as "TYPE:data".
std::vector<std::string> decode(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<unsigned char> bytes;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        bytes.insert(bytes.end(), line, line + grey.width());
    }
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    // ZBAR_NONE applies the setting to every symbology, so a code read as the wrong type is
    // reported too.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* zi = zbar_image_create();
    zbar_image_set_format(zi, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zi, static_cast<unsigned>(grey.width()),
                        static_cast<unsigned>(grey.height()));
    // With no cleanup handler the pixels stay owned by bytes, which must outlive zi.
    zbar_image_set_data(zi, bytes.data(), bytes.size(), nullptr);
    zbar_scan_image(scanner, zi);
    std::vector<std::string> found;
    // Symbols belong to the image, so their data is copied into strings before it is destroyed.
    for (const zbar_symbol_t* s = zbar_image_first_symbol(zi); s; s = zbar_symbol_next(s))
        found.push_back(std::string(zbar_get_symbol_name(zbar_symbol_get_type(s))) + ":" +
                        zbar_symbol_get_data(s));
    zbar_image_destroy(zi);
    zbar_image_scanner_destroy(scanner);
    return found;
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
    // The parts are joined in this order: 012, 005 and 03 make 01200503.
    e.barcode.content = {BarcodePart::Route, BarcodePart::Ticket, BarcodePart::Stop};
    plugin.elements.push_back(e);
    TicketValues v;
    v.route = 12;
    v.ticket = 5;
    v.row = 3;  // route 012, ticket 005, stop 03
    const std::vector<std::string> found = decode(renderTicket(plugin, v));
    // Exactly one symbol, so a stray second reading fails; the assertion also guards found[0]
    // below.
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
