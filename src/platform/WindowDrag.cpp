#include "platform/WindowDrag.h"

#include "platform/WindowOps.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace zarumina {

WindowMoveRequests WindowMoveRequests::system() {
    return {[](QWidget& w) { return startWindowDrag(&w); },
            [](QWidget& w) { cancelWindowDrag(&w); }};
}

WindowDrag::WindowDrag(QWidget& window, WindowMoveRequests requests)
    : window_(window), requests_(std::move(requests)) {}

void WindowDrag::press(const QMouseEvent& e) {
    if (e.button() != Qt::LeftButton) return;
    phase_ = Phase::Following;
    offered_ = false;
    pressedAt_ = e.globalPosition().toPoint();
    startedAt_ = window_.window()->pos();
}

void WindowDrag::move(const QMouseEvent& e) {
    if (phase_ != Phase::Following) return;
    if (!(e.buttons() & Qt::LeftButton)) {  // its release went elsewhere
        phase_ = Phase::Idle;
        return;
    }
    const QPoint moved = e.globalPosition().toPoint() - pressedAt_;
    QWidget* w = window_.window();
    // The grabbed point stays under the pointer, also where the window system takes over.
    if (w->pos() != startedAt_ + moved) w->move(startedAt_ + moved);
    if (offered_ || moved.manhattanLength() < QApplication::startDragDistance()) return;
    offered_ = true;
    if (requests_.start && requests_.start(window_)) phase_ = Phase::WithTheSystem;
}

void WindowDrag::release(const QMouseEvent& e) {
    if (e.button() != Qt::LeftButton) return;
    // A window system that has taken the pointer has its release too: one that comes
    // here came up before it did, and it would wait for it.
    if (phase_ == Phase::WithTheSystem && requests_.cancel) requests_.cancel(window_);
    phase_ = Phase::Idle;
}

}  // namespace zarumina
