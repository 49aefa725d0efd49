// The start's background thread: the font configuration first and at once, the work that
// needs the application object (the session bus, Qt's font list) only once it is
// announced, and never after a finish that came first; fontsRead() and finish() wait for
// what they promise; the thread keeps off its maker's processor.
#include "platform/BackgroundStart.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <initializer_list>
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

// A step under way holds up the call that promises it: fontsRead() the configuration,
// finish() the connection.
TEST(BackgroundStart, WaitsForTheStepItPromises) {
    struct Case {
        const char* what;
        bool fontsStep;
        void (BackgroundStart::*wait)();
    };
    const Case cases[] = {
        {"fontsRead, the configuration", true, &BackgroundStart::fontsRead},
        {"finish, the connection", false, &BackgroundStart::finish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        std::atomic<bool> done = false;
        const BackgroundStart::Step blocked = [&] {
            released.wait();
            done = true;
        };
        BackgroundStart start(
            c.fontsStep ? blocked : [] {}, c.fontsStep ? [] {} : blocked);
        start.applicationReady();
        auto waiting = std::async(std::launch::async, [&] { (start.*c.wait)(); });
        EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout);
        release.set_value();
        waiting.wait();
        EXPECT_TRUE(done);
    }
}

cpu_set_t processors(std::initializer_list<int> numbers) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int n : numbers) CPU_SET(n, &set);
    return set;
}

TEST(BackgroundStart, KeepsOffTheProcessorOfItsMaker) {
    struct Case {
        const char* what;
        cpu_set_t allowed;
        int current;
        cpu_set_t expected;
    };
    const Case cases[] = {
        {"three, on the middle one", processors({0, 1, 2}), 1, processors({0, 2})},
        {"two apart, on the last", processors({3, 9}), 9, processors({3})},
        {"only one: kept", processors({4}), 4, processors({4})},
        {"on one not allowed: all kept", processors({0, 1}), 5, processors({0, 1})},
        {"processor not known: all kept", processors({0, 1}), -1, processors({0, 1})},
        {"beyond any set: all kept", processors({0, 1}), CPU_SETSIZE, processors({0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const cpu_set_t got = processorsBeside(c.allowed, c.current);
        EXPECT_TRUE(CPU_EQUAL(&got, &c.expected));
    }

    // The real thread: the maker's processors but one, where it has more than one.
    cpu_set_t maker;
    ASSERT_EQ(sched_getaffinity(0, sizeof maker, &maker), 0);
    cpu_set_t thread;
    CPU_ZERO(&thread);
    BackgroundStart start([&thread] { ASSERT_EQ(sched_getaffinity(0, sizeof thread, &thread), 0); },
                          [] {});
    start.fontsRead();
    cpu_set_t both;
    CPU_AND(&both, &thread, &maker);
    EXPECT_TRUE(CPU_EQUAL(&both, &thread));
    EXPECT_EQ(CPU_COUNT(&thread), CPU_COUNT(&maker) > 1 ? CPU_COUNT(&maker) - 1 : 1);
}

// The real steps, the system's configuration, Qt's session bus and its font list, end
// whether a bus runs or not.
TEST(BackgroundStart, TheRealStepsEnd) {
    BackgroundStart start;
    start.applicationReady();
    start.finish();
}

}  // namespace
}  // namespace zarumina
