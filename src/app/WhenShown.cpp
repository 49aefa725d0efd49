/*
 * Runs one piece of work on its own thread once a set of windows is exposed. watch() fills
 * waiting_, the event filter and the destroyed signal empty it, and each then calls
 * beginWhenAllExposed().
 */
#include "app/WhenShown.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace zarumina {

WhenShown::WhenShown(std::function<void()> work) : work_(std::move(work)) {}

WhenShown::~WhenShown() {
    for (QWindow* w : waiting_) w->removeEventFilter(this);
    if (thread_.joinable()) thread_.join();
}

void WhenShown::watch(const std::vector<QWidget*>& windows) {
    for (QWidget* widget : windows) {
        QWindow* window = widget->windowHandle();
        // Windows left out here do not hold up the work.
        if (window == nullptr || window->isExposed()) continue;
        waiting_.push_back(window);
        window->installEventFilter(this);
        // A window made anew (its flags changed) is not waited for: its widget shows.
        connect(window, &QObject::destroyed, this, [this, window] {
            std::erase(waiting_, window);
            beginWhenAllExposed();
        });
    }
    beginWhenAllExposed();
}

bool WhenShown::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose) {
        auto* window = static_cast<QWindow*>(watched);
        if (window->isExposed()) {
            window->removeEventFilter(this);
            std::erase(waiting_, window);
            beginWhenAllExposed();
        }
    }
    // False lets the window handle its own expose event.
    return false;
}

void WhenShown::beginWhenAllExposed() {
    // thread_ stays joinable after the work ends, until the destructor joins it, so the work
    // cannot start twice.
    if (!waiting_.empty() || thread_.joinable() || !work_) return;
    thread_ = std::thread(work_);
}

}  // namespace zarumina
