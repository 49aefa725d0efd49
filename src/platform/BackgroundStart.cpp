#include "platform/BackgroundStart.h"

#include <QDBusConnection>

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace zarumina {

BackgroundStart::BackgroundStart(Step readFonts, Step connect) {
    try {
        thread_ = std::thread([this, readFonts = std::move(readFonts),
                               connect = std::move(connect)] { run(readFonts, connect); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt reads the configuration and connects itself, as without
        // this.
    }
}

BackgroundStart::~BackgroundStart() { finish(); }

void BackgroundStart::readFontConfiguration() {
    // Qt reads the same configuration at its first use of a font; the library keeps one
    // for the process, so that read finds this one done. Should Qt come first after all,
    // the library still makes one configuration of the two (it is safe across threads).
    FcInit();
}

void BackgroundStart::connectSessionBus() {
    // Qt keeps the connection for the process, made or failed, and hands it to every later
    // asker on any thread.
    QDBusConnection::sessionBus();
}

void BackgroundStart::run(const Step& readFonts, const Step& connect) {
    readFonts();
    std::unique_lock lock(mutex_);
    fontsRead_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return next_ != Next::Wait; });
    if (next_ != Next::Connect) return;
    lock.unlock();
    connect();
}

void BackgroundStart::applicationReady() {
    const std::lock_guard lock(mutex_);
    if (next_ == Next::Wait) next_ = Next::Connect;
    changed_.notify_all();
}

void BackgroundStart::fontsRead() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return fontsRead_ || !thread_.joinable(); });
}

void BackgroundStart::finish() {
    {
        const std::lock_guard lock(mutex_);
        if (next_ == Next::Wait) next_ = Next::End;
        changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
}

}  // namespace zarumina
