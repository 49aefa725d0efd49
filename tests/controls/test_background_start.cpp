// The start's background thread: the font configuration first and at once, the session
// bus only once the application object is announced, and never after a finish that came
// first; fontsRead() and finish() wait for what they promise.
#include "platform/BackgroundStart.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zarumina {
namespace {

using namespace std::chrono_literals;

// What the steps did, in order, and on which thread.
struct Record {
    std::mutex mutex;
    std::vector<std::string> steps;
    std::vector<std::thread::id> threads;
    void add(const char* step) {
        const std::lock_guard lock(mutex);
        steps.emplace_back(step);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> done() {
        const std::lock_guard lock(mutex);
        return steps;
    }
};

TEST(BackgroundStart, StepsRunOnOneOtherThreadAndTheBusOnlyAfterTheApplication) {
    struct Case {
        const char* what;
        bool announce;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"announced, then finished", true, {"fonts", "bus"}},
        {"finished without an application", false, {"fonts"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record record;
        {
            BackgroundStart start([&] { record.add("fonts"); }, [&] { record.add("bus"); });
            start.fontsRead();
            EXPECT_EQ(record.done(), std::vector<std::string>{"fonts"});
            // Nothing more before the announcement, however long it takes.
            std::this_thread::sleep_for(20ms);
            EXPECT_EQ(record.done(), std::vector<std::string>{"fonts"});
            if (c.announce) start.applicationReady();
            start.finish();
            EXPECT_EQ(record.done(), c.expected);
            start.finish();  // again: nothing waits, nothing runs twice
            start.fontsRead();
        }
        EXPECT_EQ(record.done(), c.expected);
        for (const std::thread::id id : record.threads) {
            EXPECT_NE(id, std::this_thread::get_id());
            EXPECT_EQ(id, record.threads.front());
        }
    }
}

TEST(BackgroundStart, FinishWaitsForAConnectionUnderWay) {
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> connected = false;
    BackgroundStart start([] {},
                          [&] {
                              entered.set_value();
                              released.wait();
                              connected = true;
                          });
    start.applicationReady();
    entered.get_future().wait();
    auto finished = std::async(std::launch::async, [&] { start.finish(); });
    EXPECT_EQ(finished.wait_for(50ms), std::future_status::timeout);
    release.set_value();
    finished.wait();
    EXPECT_TRUE(connected);
}

TEST(BackgroundStart, FontsReadWaitsForTheConfiguration) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> read = false;
    BackgroundStart start(
        [&] {
            released.wait();
            read = true;
        },
        [] {});
    auto waiting = std::async(std::launch::async, [&] { start.fontsRead(); });
    EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout);
    release.set_value();
    waiting.wait();
    EXPECT_TRUE(read);
}

// The real steps, the system's configuration and Qt's session bus, end whether a bus runs
// or not.
TEST(BackgroundStart, TheRealStepsEnd) {
    BackgroundStart start;
    start.applicationReady();
    start.finish();
}

}  // namespace
}  // namespace zarumina
