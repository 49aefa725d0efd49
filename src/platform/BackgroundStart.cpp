#include "platform/BackgroundStart.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

namespace zarumina {

cpu_set_t processorsBeside(const cpu_set_t& allowed, int current) {
    if (current < 0 || current >= CPU_SETSIZE || !CPU_ISSET(current, &allowed) ||
        CPU_COUNT(&allowed) < 2)
        return allowed;
    cpu_set_t others = allowed;
    CPU_CLR(current, &others);
    return others;
}

BackgroundStart::BackgroundStart(Step readFonts, Step withApplication)
    : readFonts_(std::move(readFonts)), withApplication_(std::move(withApplication)) {
    // Its processors are set before it first runs. Where they cannot be read or set, it
    // goes where the scheduler puts it.
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) == 0) {
        cpu_set_t allowed;
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
            const cpu_set_t others = processorsBeside(allowed, sched_getcpu());
            pthread_attr_setaffinity_np(&attributes, sizeof others, &others);
        }
        running_ = pthread_create(&thread_, &attributes, &BackgroundStart::entry, this) == 0;
        pthread_attr_destroy(&attributes);
    }
    // Refused with its processors set: made without them. No thread to be had at all: Qt
    // does all of it itself, as without this.
    if (!running_) running_ = pthread_create(&thread_, nullptr, &BackgroundStart::entry, this) == 0;
}

BackgroundStart::~BackgroundStart() { finish(); }

void BackgroundStart::readFontConfiguration() {
    // Qt reads the same configuration at its first use of a font; the library keeps one
    // for the process, so that read finds this one done. Should Qt come first after all,
    // the library still makes one configuration of the two (it is safe across threads).
    FcInit();
}

void BackgroundStart::connectAndListFonts() {
    // Qt keeps the connection for the process, made or failed, and hands it to every later
    // asker on any thread.
    QDBusConnection::sessionBus();
    // The font list is one for the process, filled under Qt's lock on its first use from
    // any thread; it needs the application object, which outlives this step.
    if (QGuiApplication::instance()) QFontDatabase::families();
}

void* BackgroundStart::entry(void* self) {
    static_cast<BackgroundStart*>(self)->run();
    return nullptr;
}

void BackgroundStart::run() {
    readFonts_();
    std::unique_lock lock(mutex_);
    fontsRead_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return next_ != Next::Wait; });
    if (next_ != Next::WithApplication) return;
    lock.unlock();
    withApplication_();
}

void BackgroundStart::applicationReady() {
    const std::lock_guard lock(mutex_);
    if (next_ == Next::Wait) next_ = Next::WithApplication;
    changed_.notify_all();
}

void BackgroundStart::fontsRead() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return fontsRead_ || !running_; });
}

void BackgroundStart::finish() {
    {
        const std::lock_guard lock(mutex_);
        if (next_ == Next::Wait) next_ = Next::End;
        changed_.notify_all();
    }
    if (!running_) return;
    pthread_join(thread_, nullptr);
    const std::lock_guard lock(mutex_);
    running_ = false;
}

}  // namespace zarumina
