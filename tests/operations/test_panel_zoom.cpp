// The panel at a whole zoom: the 1x layout at k times every place and size, the rounded
// outline and the drag as at 1x, the picture drawn sharp at the size; its right-click
// menu and keys.
#include "support/RunFixture.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QTest>

using namespace zarumina;
using namespace zarumina::test;

namespace {

// The panel's layout at 1x.
struct Place {
    const char* what;
    QRect rect;
};
const Place kLayout[] = {
    {"stop-name line", {109, 17, 432, 56}}, {"cell 1", {59, 128, 76, 29}},
    {"cell 6", {479, 128, 76, 29}},         {"cell 7", {59, 182, 76, 29}},
    {"cell 12", {479, 182, 76, 29}},        {"cell 13", {59, 235, 76, 29}},
    {"cell 18", {479, 235, 76, 29}},        {"label 1", {71, 108, 52, 16}},
    {"label 6", {493, 108, 52, 16}},        {"label 9", {240, 162, 52, 16}},
    {"label 13", {71, 215, 52, 16}},        {"label 18", {493, 215, 52, 16}},
};

QRect placeOf(Form1& panel, const char* what) {
    const QString name = QString::fromLatin1(what);
    if (name == u"stop-name line") return panel.stopNameLine().geometry();
    const int k = name.section(u' ', 1).toInt();
    if (name.startsWith(u"cell")) return panel.fareCell(k).QWidget::geometry();
    return panel.ticketLabel(k).geometry();
}

TEST(PanelZoom, KeepsTheLayoutAtKTimesEveryPlaceAndSize) {
    RunFixture f;
    Form1& panel = f.panel();
    for (int k : {2, 3, 4, 1}) {
        SCOPED_TRACE(k);
        panel.setZoom(k);
        EXPECT_EQ(panel.zoom(), k);
        EXPECT_EQ(panel.size(), QSize(582 * k, 292 * k));
        for (const Place& p : kLayout) {
            const QRect want(p.rect.topLeft() * k, p.rect.size() * k);
            EXPECT_EQ(placeOf(panel, p.what), want) << p.what;
        }
        // The outline: rounded at the corners, the whole panel otherwise.
        const QRegion outline = panel.mask();
        EXPECT_EQ(outline.boundingRect(), QRect(0, 0, 582 * k, 292 * k));
        EXPECT_FALSE(outline.contains(QPoint(0, 0)));
        EXPECT_FALSE(outline.contains(QPoint(582 * k - 1, 292 * k - 1)));
        EXPECT_TRUE(outline.contains(QPoint(3 * k, 0)));
        EXPECT_TRUE(outline.contains(QPoint(0, 3 * k)));
    }
}

TEST(PanelZoom, KeepsWhatTheControlsShowAndTheirFonts) {
    RunFixture f;
    Form1& panel = f.panel();
    panel.fareCell(3).setValue(250);
    const QFont before = panel.ticketLabel(1).font();
    panel.setZoom(3);
    EXPECT_EQ(panel.fareCell(3).shownCells(), QStringLiteral(" 250"));
    EXPECT_EQ(panel.ticketLabel(1).text(), QStringLiteral("１"));
    // The labels keep their 1x font (what the numbering sets); they draw it k times larger.
    EXPECT_EQ(panel.ticketLabel(1).font(), before);
    EXPECT_EQ(panel.stopNameLine().zoom(), 3);
}

TEST(PanelZoom, OutOfRangeZoomsAreBounded) {
    RunFixture f;
    f.panel().setZoom(0);
    EXPECT_EQ(f.panel().zoom(), 1);
    f.panel().setZoom(9);
    EXPECT_EQ(f.panel().zoom(), 4);
}

TEST(PanelZoom, DrawsThePanelSharpAtTheSize) {
    RunFixture f;
    Form1& panel = f.panel();
    panel.fareCell(1).setValue(170);
    const QImage one = panel.grab().toImage();
    panel.setZoom(2);
    const QImage two = panel.grab().toImage();
    ASSERT_EQ(two.size(), QSize(1164, 584));
    // The grid line at x = 55 of the 1x panel covers exactly columns 110 and 111.
    const QRgb grid = qRgb(0xE0, 0xE0, 0xE0);
    ASSERT_EQ(one.pixel(55, 150), grid);
    EXPECT_EQ(two.pixel(110, 300), grid);
    EXPECT_EQ(two.pixel(111, 300), grid);
    EXPECT_NE(two.pixel(109, 300), grid);
    EXPECT_NE(two.pixel(112, 300), grid);
    // Cell 1 (59, 128 at 1x): its lit segments at twice their places, but the leaning
    // edges of the segments and the label's text are not 2 x 2 blocks of the 1x pixels.
    auto doubledAt = [&](QRect area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (two.pixel(2 * x, 2 * y) != two.pixel(2 * x + 1, 2 * y) ||
                    two.pixel(2 * x, 2 * y) != two.pixel(2 * x, 2 * y + 1) ||
                    two.pixel(2 * x, 2 * y) != two.pixel(2 * x + 1, 2 * y + 1))
                    return false;
        return true;
    };
    EXPECT_FALSE(doubledAt(QRect(59, 128, 76, 29)));
    EXPECT_FALSE(doubledAt(QRect(71, 108, 52, 16)));
}

// ---- The menu and its keys

QAction* actionNamed(QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions()) {
        if (a->text() == text) return a;
        if (a->menu())
            if (QAction* inner = actionNamed(*a->menu(), text)) return inner;
    }
    return nullptr;
}

TEST(PanelMenu, OffersZoomFullScreenColoursAndPictures) {
    RunFixture f;
    QMenu& menu = f.panel().contextMenu();
    for (const char16_t* text :
         {u"拡大", u"縮小", u"1 倍", u"2 倍", u"3 倍", u"4 倍", u"全画面表示", u"アンバー",
          u"オレンジ", u"黄緑", u"白", u"画像をコピー", u"画像を保存..."})
        EXPECT_NE(actionNamed(menu, QString::fromUtf16(text)), nullptr)
            << QString::fromUtf16(text).toStdString();
    // One full-screen entry per screen.
    QAction* screens = nullptr;
    for (QAction* a : menu.actions())
        if (a->text() == u"全画面表示する画面") screens = a;
    ASSERT_NE(screens, nullptr);
    EXPECT_EQ(screens->menu()->actions().size(), QGuiApplication::screens().size());
}

TEST(PanelMenu, ItsZoomEntriesAndKeysZoomThePanel) {
    RunFixture f;
    Form1& panel = f.panel();
    panel.setZoomArea(QSize(2560, 1440));  // every zoom fits
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    actionNamed(panel.contextMenu(), QStringLiteral("3 倍"))->trigger();
    EXPECT_EQ(panel.zoom(), 3);

    struct Key {
        QKeySequence keys;
        int zoomAfter;
    };
    const Key keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), 4},  {QKeySequence(Qt::CTRL | Qt::Key_Plus), 4},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), 3}, {QKeySequence(Qt::CTRL | Qt::Key_Minus), 2},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), 3}, {QKeySequence(Qt::CTRL | Qt::Key_0), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), 1},
    };
    for (const Key& k : keys) {
        QTest::keySequence(&panel, k.keys);
        EXPECT_EQ(panel.zoom(), k.zoomAfter) << k.keys.toString().toStdString();
    }
}

// On a screen of 1920 x 1080 the 4 x panel (2328 x 1168) would not fit: its entry is
// disabled, and neither the entry nor the key takes it.
TEST(PanelMenu, OffersNoZoomThatWouldNotFitTheScreen) {
    RunFixture f;
    Form1& panel = f.panel();
    panel.setZoomArea(QSize(1920, 1080));
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    QMenu& menu = panel.contextMenu();
    const bool enabled[] = {true, true, true, false};
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(actionNamed(menu, QStringLiteral("%1 倍").arg(k))->isEnabled(), enabled[k - 1])
            << k;
    actionNamed(menu, QStringLiteral("4 倍"))->trigger();
    EXPECT_EQ(panel.zoom(), 1);
    actionNamed(menu, QStringLiteral("3 倍"))->trigger();
    EXPECT_EQ(panel.zoom(), 3);
    EXPECT_FALSE(actionNamed(panel.contextMenu(), QStringLiteral("拡大"))->isEnabled());
    QTest::keySequence(&panel, QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_EQ(panel.zoom(), 3);
    // A smaller screen since the menu was made: the key asks again.
    panel.setZoom(1);
    panel.setZoomArea(QSize(800, 600));
    QTest::keySequence(&panel, QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_EQ(panel.zoom(), 1);
}

TEST(PanelMenu, ARightClickOpensTheMenuARightDragNothing) {
    RunFixture f;
    Form1& panel = f.panel();
    const QPoint place = panel.pos();
    const QPoint inside(30, 90);  // the panel's own surface, left of the labels
    struct Case {
        const char* what;
        QWidget* target;
        QPoint press, release;
        bool opens;
    };
    const Case cases[] = {
        {"click on the surface", &panel, inside, inside, true},
        {"drag on the surface", &panel, inside, inside + QPoint(100, 100), false},
        {"click on a fare cell", &panel.fareCell(1), {5, 5}, {5, 5}, true},
        {"click on a label", &panel.ticketLabel(3), {5, 5}, {6, 5}, true},
        {"click on the stop-name line", &panel.stopNameLine(), {50, 20}, {50, 20}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The press alone, and the window system's context request with it, open nothing.
        QTest::mousePress(c.target, Qt::RightButton, {}, c.press);
        QContextMenuEvent request(QContextMenuEvent::Mouse, c.press,
                                  c.target->mapToGlobal(c.press));
        QCoreApplication::sendEvent(c.target, &request);
        EXPECT_FALSE(panel.contextMenu().isVisible());
        QTest::mouseRelease(c.target, Qt::RightButton, {}, c.release);
        EXPECT_EQ(panel.contextMenu().isVisible(), c.opens);
        EXPECT_EQ(panel.pos(), place);
        panel.contextMenu().close();
    }
    // The menu key opens it at once.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, inside, panel.mapToGlobal(inside));
    QCoreApplication::sendEvent(&panel, &key);
    EXPECT_TRUE(panel.contextMenu().isVisible());
    panel.contextMenu().close();
}

}  // namespace
