// The controls drawn at a whole zoom: every segment, dot and line of the picture lands on
// k times its 1x place, drawn at that size (edges one device pixel fine, never k x k
// blocks of a scaled-up 1x image), in pure colours; and the scroll paints only the
// columns that come into view.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QTest>

#include <cmath>
#include <set>

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "controls/PanelPicture.h"
#include "controls/SegmentFace.h"
#include "support/PlatformFakes.h"

namespace zarumina {
namespace {

// Whether every k x k block of img (from its top-left corner) is of one colour, as an
// image scaled up from 1x pixels is.
bool blocky(const QImage& img, int k, const QRect& area) {
    for (int y = area.top(); y + k <= area.bottom() + 1; y += k)
        for (int x = area.left(); x + k <= area.right() + 1; x += k)
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx)
                    if (img.pixel(x + dx, y + dy) != img.pixel(x, y)) return false;
    return true;
}

std::set<QRgb> coloursOf(const QImage& img) {
    std::set<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) colours.insert(img.pixel(x, y) | 0xFF000000u);
    return colours;
}

// ---- Digit cells

TEST(ZoomedDigits, TakeKTimesTheCellsAndDrawTheSameSegmentsAtThatSize) {
    const QRgb back = qRgb(0x10, 0x10, 0x10), unlit = qRgb(0x50, 0x50, 0x50),
               lit = qRgb(0xFF, 0xB0, 0x00);
    for (int k : {1, 2, 3, 4}) {
        SCOPED_TRACE(k);
        K_Degit cell(nullptr);
        cell.setDegitSize(2);  // 19 x 29 pixels a cell, four cells
        cell.setDegitStyle(1);
        cell.setColors(0x101010, 0x505050, 0x00B0FF);
        cell.setValue(1234);
        K_Degit big(nullptr);
        big.setDegitSize(2);
        big.setDegitStyle(1);
        big.setColors(0x101010, 0x505050, 0x00B0FF);
        big.setValue(1234);
        big.setZoom(k);

        EXPECT_EQ(big.size(), QSize(76 * k, 29 * k));
        EXPECT_EQ(big.face().size(), QSize(76 * k, 29 * k));
        EXPECT_EQ(big.shownCells(), QStringLiteral("1234"));
        // Aliased: only the three colours, no blend at any edge.
        EXPECT_EQ(coloursOf(big.face()), (std::set<QRgb>{back, unlit, lit}));
        // Each segment of each cell at k times its place: the middle of the k x k block of
        // a 1x probe pixel has the colour the 1x face has there.
        const SegmentFace face(SegmentFace::Style::Slanted, 19, 29);
        for (int c = 0; c < 4; ++c) {
            for (int s = 0; s < SegmentFace::kSegmentCount; ++s) {
                const QPoint p = face.probe(s) + QPoint(19 * c, 0);
                EXPECT_EQ(big.face().pixel(p * k + QPoint(k / 2, k / 2)), cell.face().pixel(p))
                    << "cell " << c << " segment " << s;
            }
        }
        // The leaning edges are drawn at the drawn size: steps of one pixel, not of k.
        if (k > 1) EXPECT_FALSE(blocky(big.face(), k, big.face().rect()));
    }
}

TEST(ZoomedDigits, OutOfRangeZoomsAreBounded) {
    K_Degit cell(nullptr);
    cell.setZoom(0);
    EXPECT_EQ(cell.zoom(), 1);
    cell.setZoom(99);
    EXPECT_EQ(cell.zoom(), 8);
}

// ---- Stop-name dots

// A lit dot at zoom k: the round lamp within its 2k x 2k square.
struct DotShape {
    int k;
    std::vector<const char*> rows;
};

const DotShape kDotShapes[] = {
    {1, {"##", "##"}},
    {2, {".##.", "####", "####", ".##."}},
    {3, {".####.", "######", "######", "######", "######", ".####."}},
    {4,
     {"..####..", ".######.", "########", "########", "########", "########", ".######.",
      "..####.."}},
};

TEST(ZoomedDots, AreRoundLampsOnKTimesTheirPlaces) {
    test::FakeSleeper sleeper;
    for (const DotShape& shape : kDotShapes) {
        const int k = shape.k;
        SCOPED_TRACE(k);
        ChimeiCtl_DX line(sleeper);
        line.setBackColor(0x000000);
        line.setForeColor(0x00B0FF);
        line.setZoom(k);
        EXPECT_EQ(line.size(), QSize(432 * k, 56 * k));
        QString name = QStringLiteral("口");
        line.SetChimei(name);
        const QImage& strip = line.stripImage();
        const QImage& shown = line.displayStrip();
        ASSERT_EQ(shown.size(), strip.size() * k);

        // A one-character name stands in the cell at x = 188: dot (i, j) at 188 + 3i, 3j.
        const QRgb lit = qRgb(0xFF, 0xB0, 0x00);
        int dots = 0;
        for (int y = 0; y < 54; y += 3) {
            for (int x = 188; x < 188 + 54; x += 3) {
                const bool on = strip.pixel(x, y) == lit;
                // The middle of the dot's square, k (x + 1) on the drawn strip.
                EXPECT_EQ(shown.pixel(k * (x + 1), k * (y + 1)) == lit, on) << x << "," << y;
                if (!on) continue;
                ++dots;
                for (int dy = 0; dy < 2 * k; ++dy)
                    for (int dx = 0; dx < 2 * k; ++dx)
                        ASSERT_EQ(shown.pixel(k * x + dx, k * y + dy) == lit,
                                  shape.rows[static_cast<size_t>(dy)][dx] == '#')
                            << "dot " << x << "," << y << " pixel " << dx << "," << dy;
            }
        }
        EXPECT_GT(dots, 30);
    }
}

TEST(ZoomedDots, AVeryLongNameAtTheLargestZoomIsHeldOnlyAboutWhatTheLineShows) {
    // 400 cells (the most a name draws), at zoom 8: the whole strip would take some
    // 300 MB; the line holds three line widths of it and shows the same dots.
    test::FakeSleeper sleeper;
    ChimeiCtl_DX line(sleeper);
    line.setManualScroll(true);
    line.setSpeed(2000);  // 10 + 10 pixels a step
    line.setZoom(8);
    QString name = QStringLiteral("中央公園前駅北口").repeated(50);
    line.SetChimei(name);
    ASSERT_EQ(line.stripImage().width(), 400 * 54);
    for (int steps : {0, 200, 700}) {
        SCOPED_TRACE(steps);
        line.advanceScroll(steps);
        EXPECT_LE(line.displayStrip().width(), 3 * 432 * 8);
        const QImage shown = line.grab().toImage();
        const QImage& strip = line.stripImage();
        const int left = line.paintedLeft();  // device pixels
        int lit = 0;
        // The middle of each 1x pixel of the strip in view, 8 x 8 device pixels each; the
        // strip stands one 1x pixel above the line.
        for (int sy = 1; sy < 56; ++sy) {
            for (int sx = 0; sx < strip.width(); ++sx) {
                const int x = 8 * sx + 4 + left, y = 8 * (sy - 1) + 4;
                if (x < 0 || x >= shown.width()) continue;
                const bool on = strip.pixel(sx, sy) != strip.pixel(0, 55);
                lit += on;
                ASSERT_EQ(shown.pixel(x, y) != strip.pixel(0, 55), on) << sx << "," << sy;
            }
        }
        EXPECT_GT(lit, steps == 0 ? -1 : 100);
    }
}

// ---- Scroll repaint

// Counts the paint events of a widget and the width of what each repaints.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            widths.push_back(static_cast<QPaintEvent*>(e)->rect().width());
        return false;
    }
    std::vector<int> widths;
};

TEST(ScrollRepaint, PaintsOnlyWholePixelMovesAndOnlyTheColumnsComingIntoView) {
    // Speed 100: 0.5 pixels a step, so the strip lands on a new pixel every other step.
    // Left edge after m steps: 432 - m * (Speed / 200 whole) - (m - 1) * Speed / 200.
    test::FakeSleeper sleeper;
    ChimeiCtl_DX line(sleeper);
    line.setManualScroll(true);
    line.setSpeed(100);
    line.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&line));
    QString name = QStringLiteral("中央公園前駅北口行先案内");
    line.SetChimei(name);
    QCoreApplication::processEvents();
    PaintCounter counter;
    line.installEventFilter(&counter);

    auto painted = [](int m) {
        const double left = m == 0 ? 432.0 : 432.0 - 0.5 * (m - 1);
        return static_cast<int>(std::lround(static_cast<float>(left)));
    };
    for (int m = 1; m <= 40; ++m) {
        counter.widths.clear();
        line.advanceScroll(1);
        QCoreApplication::processEvents();
        const int shift = painted(m - 1) - painted(m);
        if (shift == 0) {
            EXPECT_TRUE(counter.widths.empty()) << "step " << m;
        } else {
            ASSERT_EQ(counter.widths.size(), 1u) << "step " << m;
            EXPECT_EQ(counter.widths[0], shift) << "step " << m;  // the columns now in view
        }
        EXPECT_EQ(line.paintedLeft(), painted(m));
    }
    // What the line shows after its moves is what a full repaint of it shows.
    const QImage moved = line.grab().toImage();
    line.repaint();
    EXPECT_EQ(line.grab().toImage(), moved);
}

// ---- The built-in panel picture

// The picture the program carries for the start is the drawing at 1x, pixel for pixel,
// and so is the PNG it is made from. After a change of the drawing,
// ZARUMINA_WRITE_PANEL_PICTURE=src/controls/resources/built-in.png writes the new one (run
// from the source folder), and the next build carries it.
TEST(BuiltInPanelPicture, TheCarriedPictureIsTheDrawing) {
    const QImage drawn = drawnPanelPicture();
    if (const QString out = qEnvironmentVariable("ZARUMINA_WRITE_PANEL_PICTURE"); !out.isEmpty()) {
        // With a palette when the drawing's colours fit one: the start then inflates a
        // third of the bytes.
        const QImage indexed =
            drawn.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        const bool exact = indexed.convertToFormat(QImage::Format_RGB32) == drawn;
        ASSERT_TRUE((exact ? indexed : drawn).save(out, "PNG"));
    }
    const QImage png =
        QImage(QStringLiteral(ZARUMINA_SOURCE_DIR "/src/controls/resources/built-in.png"), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(png.size(), QSize(582, 291));
    EXPECT_EQ(png, drawn);
    EXPECT_EQ(builtInPanelPicture().format(), drawn.format());
    EXPECT_EQ(builtInPanelPicture(), drawn);
    // Every other zoom and ratio is drawn.
    EXPECT_EQ(builtInPanelPicture(2), drawnPanelPicture(2));
    EXPECT_EQ(builtInPanelPicture(1, 2), drawnPanelPicture(1, 2));
}

TEST(ZoomedPanelPicture, KeepsItsLinesOnKTimesTheirPixelsAndDrawsItsTextAtTheSize) {
    const QImage one = builtInPanelPicture();
    ASSERT_EQ(one.size(), QSize(582, 291));
    // Grid lines of the 1x picture (the column edge at x = 55, the row edge at y = 104).
    const QRgb grid = qRgb(0xE0, 0xE0, 0xE0);
    ASSERT_EQ(one.pixel(55, 150), grid);
    ASSERT_EQ(one.pixel(300, 104), grid);
    for (int k : {2, 3, 4}) {
        SCOPED_TRACE(k);
        const QImage big = builtInPanelPicture(k);
        EXPECT_EQ(big.size(), QSize(582 * k, 291 * k));
        for (int d = 0; d < k; ++d) {
            EXPECT_EQ(big.pixel(55 * k + d, 150 * k), grid);
            EXPECT_EQ(big.pixel(300 * k, 104 * k + d), grid);
        }
        EXPECT_NE(big.pixel(55 * k - 1, 150 * k), grid);
        EXPECT_NE(big.pixel(55 * k + k, 150 * k), grid);
        // The large "運" and the small "整理券" are drawn at the size, not scaled up.
        EXPECT_FALSE(blocky(big, k, QRect(QPoint(6, 140) * k, QSize(48, 50) * k)));
        EXPECT_FALSE(blocky(big, k, QRect(QPoint(6, 106) * k, QSize(48, 18) * k)));
    }
}

}  // namespace
}  // namespace zarumina
