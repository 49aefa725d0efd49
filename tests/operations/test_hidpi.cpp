// The panel on a screen of device pixel ratio 2: the layout in logical pixels as at 1x,
// while the segments, the dots and the built-in picture are drawn at the full resolution
// (no 2 x 2 blocks of pixel-doubled 1x images).
#include "support/RunFixture.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

using namespace zarumina;
using namespace zarumina::test;

namespace {

// Set before the test main starts the application.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");

// Whether every 2 x 2 block of area (device pixels) is of one colour.
bool doubled(const QImage& img, const QRect& area) {
    for (int y = area.top(); y + 1 <= area.bottom(); y += 2)
        for (int x = area.left(); x + 1 <= area.right(); x += 2)
            if (img.pixel(x + 1, y) != img.pixel(x, y) || img.pixel(x, y + 1) != img.pixel(x, y) ||
                img.pixel(x + 1, y + 1) != img.pixel(x, y))
                return false;
    return true;
}

TEST(HiDpi, KeepsTheLayoutInLogicalPixels) {
    ASSERT_TRUE(kScaled);
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    RunFixture f;
    Form1& panel = f.panel();
    EXPECT_EQ(panel.size(), QSize(582, 292));
    EXPECT_EQ(panel.fareCell(1).QWidget::geometry(), QRect(59, 128, 76, 29));
    EXPECT_EQ(panel.fareCell(18).QWidget::geometry(), QRect(479, 235, 76, 29));
    EXPECT_EQ(panel.ticketLabel(9).geometry(), QRect(240, 162, 52, 16));
    EXPECT_EQ(panel.stopNameLine().geometry(), QRect(109, 17, 432, 56));
}

TEST(HiDpi, DrawsTheSegmentsAtTheDeviceResolution) {
    RunFixture f;
    K_Degit& cell = f.panel().fareCell(1);
    cell.setValue(1234);
    const QImage& face = cell.face();
    EXPECT_EQ(face.devicePixelRatio(), 2.0);
    EXPECT_EQ(face.size(), QSize(152, 58));
    // The leaning segment edges step by one device pixel.
    EXPECT_FALSE(doubled(face, face.rect()));
    // At zoom 2 as well: four device pixels a logical 1x pixel.
    f.panel().setZoom(2);
    EXPECT_EQ(cell.face().size(), QSize(304, 116));
    EXPECT_EQ(cell.face().devicePixelRatio(), 2.0);
}

TEST(HiDpi, DrawsTheDotsRound) {
    RunFixture f;
    ChimeiCtl_DX& line = f.panel().stopNameLine();
    line.setBackColor(0x000000);
    line.setForeColor(0x00B0FF);
    QString name = QStringLiteral("口");
    line.SetChimei(name);
    const QImage& strip = line.stripImage();
    const QImage& shown = line.displayStrip();
    EXPECT_EQ(shown.devicePixelRatio(), 2.0);
    ASSERT_EQ(shown.size(), strip.size() * 2);
    // A lit 2 x 2 dot of the 1x strip is a round lamp of 4 x 4 device pixels.
    const char* lamp[] = {".##.", "####", "####", ".##."};
    const QRgb lit = qRgb(0xFF, 0xB0, 0x00);
    int dots = 0;
    for (int y = 0; y < 54; y += 3) {
        for (int x = 188; x < 188 + 54; x += 3) {  // the one-character cell at x = 188
            if (strip.pixel(x, y) != lit) continue;
            ++dots;
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx)
                    ASSERT_EQ(shown.pixel(2 * x + dx, 2 * y + dy) == lit, lamp[dy][dx] == '#')
                        << x << "," << y;
        }
    }
    EXPECT_GT(dots, 30);
}

TEST(HiDpi, DrawsTheBuiltInPictureAtTheDeviceResolution) {
    RunFixture f;
    const QImage shown = f.panel().grab().toImage();
    EXPECT_EQ(shown.size(), QSize(1164, 584));
    // The grid line at x = 55 covers device columns 110 and 111 only.
    const QRgb grid = qRgb(0xE0, 0xE0, 0xE0);
    EXPECT_EQ(shown.pixel(110, 300), grid);
    EXPECT_EQ(shown.pixel(111, 300), grid);
    EXPECT_NE(shown.pixel(109, 300), grid);
    EXPECT_NE(shown.pixel(112, 300), grid);
    // "運" (6, 140; 48 x 50) and the labels' text are not pixel-doubled.
    EXPECT_FALSE(doubled(shown, QRect(12, 280, 96, 100)));
    EXPECT_FALSE(doubled(shown, QRect(142, 216, 104, 32)));
}

}  // namespace
