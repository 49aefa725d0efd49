// Where windows go on the desktop: inside the screen's available area (the screen less the
// desktop's panels and docks), a saved place among several screens, and the platform that
// lets a program place its windows at all.
#include "platform/WindowOps.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace zarumina;
using zarumina::test::PrintTo;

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
    zarumina::test::rowName);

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
    zarumina::test::rowName);

// Of the screen the window lies on most, else the primary's.
TEST(AvailableArea, IsTheFreePartOfTheScreenUnderTheWindow) {
    EXPECT_EQ(availableAreaFor(QRect(10, 10, 100, 100), kDocked), QRect(0, 32, 1920, 1000));
    EXPECT_EQ(availableAreaFor(QRect(1800, 10, 400, 100), kDocked), QRect(1984, 0, 1216, 1024));
    EXPECT_EQ(availableAreaFor(QRect(5000, 10, 100, 100), kDocked), QRect(0, 32, 1920, 1000));
    EXPECT_TRUE(reachableOnAScreen(QRect(3190, 1000, 100, 100), kDocked));
    EXPECT_FALSE(reachableOnAScreen(QRect(3200, 0, 100, 100), kDocked));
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
