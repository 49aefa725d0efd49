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

// Work in turn on one thread:
//  - the system's font configuration (some seventy files, several milliseconds), begun
//    at once, before the program connects to the display, so that the first text
//    measured finds it read;
//  - once applicationReady() says the application object exists, the connection to the
//    desktop's session bus, then Qt's list of the installed fonts. Qt's accessibility
//    bridge opens the connection at the first text a widget is given, and waits for it
//    there: a few milliseconds, more where no bus runs (the bus library then tries to
//    start one). Made here, the bridge finds it made, or waits only for what is left of
//    it. The font list (a millisecond or two) is Qt's for the process, made at the first
//    text measured: made here while the panel is built, the console's first text finds
//    it made, or waits only for what is left of it.
// The thread keeps off the processor its maker is on when it is made (processorsBeside).
// fontsRead() waits for the configuration; finish() for all, leaving out what needs the
// application object when it was never announced. finish() must be called on every way
// out before the application object goes (Qt lets the configuration, the connection and
// the font list go with it); the destructor calls it too.
class BackgroundStart {
public:
    using Step = std::function<void()>;
    BackgroundStart() : BackgroundStart(readFontConfiguration, connectAndListFonts) {}
    // The two steps given, before and with the application object (tests watch their
    // order and threads).
    BackgroundStart(Step readFonts, Step withApplication);
    ~BackgroundStart();
    BackgroundStart(const BackgroundStart&) = delete;
    BackgroundStart& operator=(const BackgroundStart&) = delete;

    void applicationReady();
    void fontsRead();
    void finish();

private:
    static void readFontConfiguration();
    static void connectAndListFonts();

    enum class Next { Wait, WithApplication, End };
    static void* entry(void* self);
    void run();

    const Step readFonts_;
    const Step withApplication_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool fontsRead_ = false;
    Next next_ = Next::Wait;
    pthread_t thread_{};
    bool running_ = false;  // made and not yet joined
};

}  // namespace zarumina
