// The panel and the console stay where the user can reach them: inside the screen's
// available area, also when the console's preview unfolds to the right or a saved place
// lies partly outside; a minimised window comes back with the others.
#include "data/SettingsFile.h"
#include "support/RunFixture.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

using namespace zarumina;
using zarumina::test::RunFixture;

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The console starts in the bottom-right corner; unfolding its preview (">>") widens it to
// the right, past the screen's edge, so it moves left by that much, and the place saved
// is the moved one.
TEST(ConsolePlacement, UnfoldingInTheCornerStaysInsideTheScreen) {
    RunFixture f;
    frmCtl& console = f.ctl();
    ASSERT_EQ(console.ui.Check4->text(), QStringLiteral(">>"));
    const QRect folded = console.frameGeometry();
    ASSERT_EQ(folded.right(), available().right());

    console.ui.Check4->click();
    ASSERT_EQ(console.ui.Check4->text(), QStringLiteral("<<"));
    const QRect unfolded = console.frameGeometry();
    EXPECT_GT(unfolded.width(), folded.width());
    EXPECT_TRUE(available().contains(unfolded)) << unfolded.x() << "," << unfolded.y();
    EXPECT_EQ(unfolded.right(), available().right());
    EXPECT_EQ(unfolded.left(), folded.left() - (unfolded.width() - folded.width()));
    EXPECT_EQ(unfolded.top(), folded.top());

    ConsoleSettings saved;
    console.GetCtrlDataInfo(saved);
    EXPECT_EQ(saved.Left, console.x() * 15);
    EXPECT_EQ(saved.Top, console.y() * 15);

    // Folding again keeps the place: the narrower console is inside already.
    console.ui.Check4->click();
    EXPECT_EQ(console.frameGeometry().topLeft(), unfolded.topLeft());
}

// Unfolding where there is room moves nothing.
TEST(ConsolePlacement, UnfoldingWithRoomKeepsThePlace) {
    RunFixture f;
    frmCtl& console = f.ctl();
    console.move(available().topLeft() + QPoint(10, 20));
    console.ui.Check4->click();
    EXPECT_EQ(console.frameGeometry().topLeft(), available().topLeft() + QPoint(10, 20));
}

// Saved places that put part of a window outside the screen bring it back inside, by no
// more than what fell outside; a place inside is taken as it is.
TEST(SavedPlacement, APlacePartlyOutsideComesBackInside) {
    RunFixture f;
    const QRect area = available();
    Form1& panel = f.panel();
    const int panelWidth = panel.frameGeometry().width();
    const int panelHeight = panel.frameGeometry().height();

    struct Case {
        const char* name;
        QPoint saved;
        QPoint expected;
    };
    const Case cases[] = {
        {"inside", area.topLeft() + QPoint(10, 20), area.topLeft() + QPoint(10, 20)},
        {"past the right edge", QPoint(area.right() - 100, area.top() + 20),
         QPoint(area.right() + 1 - panelWidth, area.top() + 20)},
        {"past the bottom", QPoint(area.left() + 30, area.bottom() - 10),
         QPoint(area.left() + 30, area.bottom() + 1 - panelHeight)},
        {"above the top", QPoint(area.left() + 30, area.top() - 40),
         QPoint(area.left() + 30, area.top())},
    };
    for (const Case& c : cases) {
        panel.SetFormInfo(PanelPosition{c.saved.x() * 15, c.saved.y() * 15});
        EXPECT_EQ(panel.frameGeometry().topLeft(), c.expected) << "panel " << c.name;
    }

    frmCtl& console = f.ctl();
    ConsoleSettings c;
    console.GetCtrlDataInfo(c);
    c.Left = (area.right() - 50) * 15;
    c.Top = (area.bottom() - 20) * 15;
    console.SetCtrlDataInfo(c);
    EXPECT_TRUE(area.contains(console.frameGeometry()));
    EXPECT_EQ(console.frameGeometry().bottomRight(), area.bottomRight());
}

}  // namespace

namespace {

// A window of the program minimised all the same (by a window manager's key, or one that
// offers minimise anyway) comes back when the console or the panel comes to the front, so
// that the modal options window never leaves the other two greyed with no way back.
TEST(MinimisedWindows, ComeBackWhenTheConsoleOrThePanelIsActivated) {
    for (const bool byPanel : {false, true}) {
        SCOPED_TRACE(byPanel ? "the panel" : "the console");
        RunFixture f;
        f.opt().show();
        f.opt().setWindowState(Qt::WindowMinimized);
        f.ctl().setWindowState(Qt::WindowMinimized);
        ASSERT_TRUE(f.opt().isMinimized());
        QWidget& front = byPanel ? static_cast<QWidget&>(f.panel()) : f.ctl();
        front.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
        EXPECT_FALSE(f.opt().isMinimized());
        EXPECT_FALSE(f.ctl().isMinimized());
        EXPECT_TRUE(f.opt().isVisible());
        f.opt().hide();
    }
}

}  // namespace
