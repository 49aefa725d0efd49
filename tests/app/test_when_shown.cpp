// The work the program does ahead once its windows show (the sound modules and the audio
// device): on a thread of its own, begun only when every window watched is exposed.
#include "app/WhenShown.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <thread>

namespace {

using namespace zarumina;

TEST(WhenShown, BeginsOnAThreadOfItsOwnOnceEveryWindowIsExposed) {
    std::atomic<int> runs = 0;
    std::thread::id worker;
    WhenShown ahead([&] {
        worker = std::this_thread::get_id();
        ++runs;
    });
    QWidget panel, console;
    panel.show();
    console.show();
    ahead.watch({&panel, &console});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&console));
    QCoreApplication::processEvents();
    ASSERT_TRUE(ahead.begun());
    QTRY_COMPARE(runs.load(), 1);
    // Shown again, the windows do not run it twice.
    console.hide();
    console.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&console));
    QCoreApplication::processEvents();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST(WhenShown, WaitsForTheLastWindow) {
    std::atomic<int> runs = 0;
    QWidget panel, console;
    console.winId();  // a window, not yet shown
    WhenShown ahead([&] { ++runs; });
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ahead.watch({&panel, &console});
    QCoreApplication::processEvents();
    EXPECT_FALSE(ahead.begun());
    console.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&console));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ahead.begun());
}

}  // namespace
