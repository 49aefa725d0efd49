// Windows stay where the user can reach them: inside the screen's available area (the
// screen less the desktop's panels and docks), also when the console's preview unfolds
// to the right or a saved place lies partly outside.
#include "data/SettingsFile.h"
#include "platform/WindowOps.h"
#include "support/RunFixture.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <optional>
#include <vector>

namespace {

using namespace zarumina;
using zarumina::test::RunFixture;

struct InsideCase {
    const char* name;
    QRect frame;
    QPoint expected;
};

class KeptInside : public ::testing::TestWithParam<InsideCase> {};

// An area of 1000 x 700 starting at (0, 30), as under a 30-pixel top bar.
TEST_P(KeptInside, MovesOnlyByWhatFallsOutside) {
    const QRect area(0, 30, 1000, 700);
    EXPECT_EQ(keptInside(GetParam().frame, area), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptInside,
    ::testing::Values(InsideCase{"Inside", QRect(100, 100, 300, 200), QPoint(100, 100)},
                      InsideCase{"TouchingEveryEdge", QRect(0, 30, 1000, 700), QPoint(0, 30)},
                      InsideCase{"PastTheRightEdge", QRect(800, 100, 300, 200), QPoint(700, 100)},
                      InsideCase{"PastTheBottom", QRect(100, 600, 300, 200), QPoint(100, 530)},
                      InsideCase{"UnderTheTopBar", QRect(100, 0, 300, 200), QPoint(100, 30)},
                      InsideCase{"LeftOfTheScreen", QRect(-50, 100, 300, 200), QPoint(0, 100)},
                      InsideCase{"PastTheBottomRightCorner", QRect(900, 650, 300, 200),
                                 QPoint(700, 530)},
                      // Larger than the area: the top-left corner (title bar) stays inside.
                      InsideCase{"WiderThanTheArea", QRect(200, 100, 1200, 200), QPoint(0, 100)},
                      InsideCase{"TallerThanTheArea", QRect(100, 50, 300, 900), QPoint(100, 30)}),
    [](const auto& info) { return std::string(info.param.name); });

// A desktop of two screens whose panels and docks leave less than the screens: a 1920 x 1080
// primary with a 32-pixel bar at the top and a 48-pixel dock at the bottom, and a 1280 x
// 1024 screen on its right with a 64-pixel dock at its left edge.
const std::vector<ScreenArea> kDocked = {
    {QRect(0, 0, 1920, 1080), QRect(0, 32, 1920, 1000)},
    {QRect(1920, 0, 1280, 1024), QRect(1984, 0, 1216, 1024)},
};

struct SavedCase {
    const char* name;
    QRect frame;                     // the window at its saved place
    std::optional<QPoint> expected;  // where it goes; empty: it stays where it is
};

class SavedAmongScreens : public ::testing::TestWithParam<SavedCase> {};

TEST_P(SavedAmongScreens, GoesInsideTheFreeAreaOfItsScreen) {
    EXPECT_EQ(savedPlaceAmong(GetParam().frame, kDocked), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedAmongScreens,
    ::testing::Values(
        SavedCase{"InsideThePrimary", QRect(100, 100, 582, 292), QPoint(100, 100)},
        SavedCase{"UnderTheTopBar", QRect(100, 0, 582, 292), QPoint(100, 32)},
        SavedCase{"OverTheBottomDock", QRect(1500, 1000, 360, 200), QPoint(1500, 832)},
        // The console's corner of the whole screen lies under the dock.
        SavedCase{"InTheScreensCorner", QRect(1560, 880, 360, 200), QPoint(1560, 832)},
        SavedCase{"UnderTheSecondScreensDock", QRect(1950, 300, 582, 292), QPoint(1984, 300)},
        SavedCase{"MostlyOnTheSecondScreen", QRect(1900, 1000, 360, 200), QPoint(1984, 824)},
        SavedCase{"OnNoScreen", QRect(4000, 100, 582, 292), std::nullopt},
        SavedCase{"AboveAllScreens", QRect(100, -400, 582, 292), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Of the screen the window lies on most, else the primary's.
TEST(AvailableArea, IsTheFreePartOfTheScreenUnderTheWindow) {
    EXPECT_EQ(availableAreaFor(QRect(10, 10, 100, 100), kDocked), QRect(0, 32, 1920, 1000));
    EXPECT_EQ(availableAreaFor(QRect(1800, 10, 400, 100), kDocked), QRect(1984, 0, 1216, 1024));
    EXPECT_EQ(availableAreaFor(QRect(5000, 10, 100, 100), kDocked), QRect(0, 32, 1920, 1000));
    EXPECT_TRUE(reachableOnAScreen(QRect(3190, 1000, 100, 100), kDocked));
    EXPECT_FALSE(reachableOnAScreen(QRect(3200, 0, 100, 100), kDocked));
}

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

// Only X lets a program place its windows: on a Wayland desktop with XWayland the
// program goes through X, unless the user named a platform.
TEST(WindowPlacement, AWaylandDesktopRunsTheProgramThroughX) {
    struct Case {
        const char* name;
        const char* platform;  // QT_QPA_PLATFORM before; nullptr: unset
        const char* wayland;   // WAYLAND_DISPLAY
        const char* display;   // DISPLAY
        bool choseX;
        const char* platformAfter;
    };
    const Case cases[] = {
        {"Wayland with XWayland", nullptr, "wayland-0", ":0", true, "xcb"},
        {"the user's own platform", "wayland", "wayland-0", ":0", false, "wayland"},
        {"Wayland without XWayland", nullptr, "wayland-0", nullptr, false, nullptr},
        {"an X desktop", nullptr, nullptr, ":0", false, nullptr},
    };
    const char* names[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"};
    QByteArray saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        had[i] = qEnvironmentVariableIsSet(names[i]);
        saved[i] = qgetenv(names[i]);
    }
    auto set = [](const char* name, const char* value) {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    };
    for (const Case& c : cases) {
        set("QT_QPA_PLATFORM", c.platform);
        set("WAYLAND_DISPLAY", c.wayland);
        set("DISPLAY", c.display);
        EXPECT_EQ(preferX11OnWayland(), c.choseX) << c.name;
        if (c.platformAfter)
            EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.platformAfter)) << c.name;
        else
            EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) << c.name;
    }
    for (int i = 0; i < 3; ++i) set(names[i], had[i] ? saved[i].constData() : nullptr);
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
