#pragma once
// Work of the start that Qt would do on the main thread at its first use, done ahead on a
// thread of its own while the program connects to the display and builds its windows.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zarumina {

// Two things, in turn, on one thread:
//  - the system's font configuration (some seventy files, several milliseconds), begun
//    at once, before the program connects to the display, so that the first text
//    measured finds it read;
//  - the connection to the desktop's session bus, begun once applicationReady() says
//    the application object exists. Qt's accessibility bridge opens it at the first
//    text a widget is given, and waits for it there: a few milliseconds, more where no
//    bus runs (the bus library then tries to start one). Made here, the bridge finds it
//    made, or waits only for what is left of it.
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
    void run(const Step& readFonts, const Step& connect);

    std::mutex mutex_;
    std::condition_variable changed_;
    bool fontsRead_ = false;
    Next next_ = Next::Wait;
    std::thread thread_;
};

}  // namespace zarumina
