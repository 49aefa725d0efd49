#pragma once
// Work of the start that Qt would do on the main thread at its first use, done ahead on a
// thread of its own while the program connects to the display and builds its windows.

#include <pthread.h>
#include <sched.h>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace zarumina {

// The processors of `allowed` without `current`, or `allowed` itself when that would leave
// none or `current` is not one of them (-1: not known). A new thread starts on the
// processor of the thread that makes it, and may wait there for that thread's time slice,
// or take it, for several milliseconds before the scheduler moves it to an idle one; kept
// from that processor, both run at once from the first moment.
cpu_set_t processorsBeside(const cpu_set_t& allowed, int current);

// Two things, in turn, on one thread:
//  - the system's font configuration (some seventy files, several milliseconds), begun
//    at once, before the program connects to the display, so that the first text
//    measured finds it read;
//  - the connection to the desktop's session bus, begun once applicationReady() says
//    the application object exists. Qt's accessibility bridge opens it at the first
//    text a widget is given, and waits for it there: a few milliseconds, more where no
//    bus runs (the bus library then tries to start one). Made here, the bridge finds it
//    made, or waits only for what is left of it.
// The thread keeps off the processor its maker is on when it is made (processorsBeside).
// fontsRead() waits for the first; finish() for both, leaving out the connection when
// the application object was never announced. finish() must be called on every way out
// before the application object goes (Qt lets the configuration and the connection go
// with it); the destructor calls it too.
class BackgroundStart {
public:
    using Step = std::function<void()>;
    BackgroundStart() : BackgroundStart(readFontConfiguration, connectSessionBus) {}
    // The two steps given (tests watch their order and threads).
    BackgroundStart(Step readFonts, Step connect);
    ~BackgroundStart();
    BackgroundStart(const BackgroundStart&) = delete;
    BackgroundStart& operator=(const BackgroundStart&) = delete;

    void applicationReady();
    void fontsRead();
    void finish();

private:
    static void readFontConfiguration();
    static void connectSessionBus();

    enum class Next { Wait, Connect, End };
    static void* entry(void* self);
    void run();

    const Step readFonts_;
    const Step connect_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool fontsRead_ = false;
    Next next_ = Next::Wait;
    pthread_t thread_{};
    bool running_ = false;  // made and not yet joined
};

}  // namespace zarumina
