// The panel full screen, on offscreen screens of known sizes: the largest whole zoom that
// fits, centred on black; leaving restores the zoom, the place and the outline.
#include "support/RunFixture.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "data/SettingsFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTest>

#include <cstdlib>

using namespace zarumina;
using namespace zarumina::test;

namespace {

// Two screens side by side, set up before the test main starts the application.
QString screensFile() {
    return QDir::temp().filePath(
        QStringLiteral("zarumina-full-screen-%1.json").arg(QCoreApplication::applicationPid()));
}

const bool kScreens = [] {
    const QString config = screensFile();
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(R"({"screens": [
        {"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96},
        {"name": "square", "x": 1920, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96}
    ]})");
    f.close();
    std::atexit([] { QFile::remove(screensFile()); });
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    return true;
}();

QScreen* screenNamed(const QString& name) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name) return s;
    return nullptr;
}

struct FullScreenCase {
    const char* screen;
    QRect area;    // the screen
    int zoom;      // the largest whole zoom that fits
    QPoint panel;  // the panel's top-left corner in the window
};

const FullScreenCase kCases[] = {
    // 1920 / 582 = 3, 1080 / 292 = 3: 1746 x 876 centred.
    {"wide", {0, 0, 1920, 1080}, 3, {87, 102}},
    // 1280 / 582 = 2, 1024 / 292 = 3: 1164 x 584 centred.
    {"square", {1920, 0, 1280, 1024}, 2, {58, 220}},
};

TEST(PanelFullScreen, FillsTheScreenWithTheLargestZoomThatFitsCentredOnBlack) {
    ASSERT_TRUE(kScreens);
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    for (const FullScreenCase& c : kCases) {
        SCOPED_TRACE(c.screen);
        RunFixture f;
        Form1& panel = f.panel();
        QScreen* screen = screenNamed(QString::fromLatin1(c.screen));
        ASSERT_NE(screen, nullptr);
        panel.showFullScreenOn(screen);
        QCoreApplication::processEvents();
        EXPECT_TRUE(panel.isPanelFullScreen());
        EXPECT_EQ(panel.geometry(), c.area);
        EXPECT_EQ(panel.panelRect(), QRect(c.panel, QSize(582, 292) * c.zoom));
        EXPECT_EQ(panel.fareCell(1).QWidget::geometry(),
                  QRect(c.panel + QPoint(59, 128) * c.zoom, QSize(76, 29) * c.zoom));
        EXPECT_EQ(panel.stopNameLine().geometry(),
                  QRect(c.panel + QPoint(109, 17) * c.zoom, QSize(432, 56) * c.zoom));
        EXPECT_TRUE(panel.mask().isEmpty());
        const QImage shown = panel.grab().toImage();
        EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(shown.pixel(c.area.width() - 1, c.area.height() - 1), qRgb(0, 0, 0));
        // The panel's own snapshot is the panel, not the black around it.
        EXPECT_EQ(panel.snapshot().size(), QSize(582, 292) * c.zoom);
    }
}

TEST(PanelFullScreen, LeavingRestoresTheZoomThePlaceAndTheOutline) {
    RunFixture f;
    Form1& panel = f.panel();
    panel.setZoom(2);
    panel.move(40, 30);
    const QRegion outline = panel.mask();
    ASSERT_FALSE(outline.isEmpty());

    panel.showFullScreenOn(screenNamed(QStringLiteral("wide")));
    // The settings file keeps the place the panel returns to; zooming waits.
    PanelPosition saved;
    panel.GetFormInfo(saved);
    EXPECT_EQ(saved.Left, 40 * 15);
    EXPECT_EQ(saved.Top, 30 * 15);
    panel.setZoom(4);
    EXPECT_EQ(panel.panelRect().size(), QSize(582, 292) * 3);

    panel.leaveFullScreen();
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.isPanelFullScreen());
    EXPECT_EQ(panel.zoom(), 2);
    EXPECT_EQ(panel.size(), QSize(1164, 584));
    EXPECT_EQ(panel.pos(), QPoint(40, 30));
    EXPECT_EQ(panel.mask(), outline);
    EXPECT_EQ(panel.fareCell(1).QWidget::geometry(), QRect(118, 256, 152, 58));
}

TEST(PanelFullScreen, F11EntersAndLeavesAndEscapeLeaves) {
    RunFixture f;
    Form1& panel = f.panel();
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    QTest::keyClick(&panel, Qt::Key_Escape);  // nothing to leave
    EXPECT_FALSE(panel.isPanelFullScreen());
    QTest::keyClick(&panel, Qt::Key_F11);
    EXPECT_TRUE(panel.isPanelFullScreen());
    QTest::keyClick(&panel, Qt::Key_F11);
    EXPECT_FALSE(panel.isPanelFullScreen());
    QTest::keyClick(&panel, Qt::Key_F11);
    EXPECT_TRUE(panel.isPanelFullScreen());
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_FALSE(panel.isPanelFullScreen());
    EXPECT_EQ(panel.size(), QSize(582, 292));
}

}  // namespace
