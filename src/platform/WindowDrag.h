#pragma once
// Dragging a window by a surface of its own, as by a title bar.

#include <QPoint>

#include <functional>
#include <utility>

class QMouseEvent;
class QWidget;

namespace zarumina {

// The window system's part of a drag: tests put fakes in its place.
struct WindowMoveRequests {
    // Asks the window system to move the window of the widget with the mouse from now on;
    // false where it cannot (then the drag moves the window itself).
    std::function<bool(QWidget&)> start;
    // Calls off a move asked for when the button turns out to have come up before the
    // window system took the pointer.
    std::function<void(QWidget&)> cancel;

    // startWindowDrag and cancelWindowDrag.
    static WindowMoveRequests system();
};

// A left press arms the drag; from the first pixel of motion the window follows the
// pointer (moved here), and once the pointer has gone the drag distance with the button
// still held the window system takes the move over, so that it runs as smoothly as a
// title bar's. A click asks the window system for nothing: a move asked for after the
// button came up would leave the window manager waiting for a release already past, and
// it would swallow the next key or click.
class WindowDrag {
public:
    explicit WindowDrag(QWidget& window,
                        WindowMoveRequests requests = WindowMoveRequests::system());

    void setRequests(WindowMoveRequests requests) { requests_ = std::move(requests); }

    // A left press that drags; the owner's handler calls it only for such presses.
    void press(const QMouseEvent& e);
    // Any motion and any release the owner receives; other buttons' are left alone.
    void move(const QMouseEvent& e);
    void release(const QMouseEvent& e);

private:
    enum class Phase {
        Idle,
        Following,     // pressed: the window follows the pointer here
        WithTheSystem  // the window system has the move (and the pointer)
    };

    QWidget& window_;
    WindowMoveRequests requests_;
    Phase phase_ = Phase::Idle;
    bool offered_ = false;  // the move was offered to the window system (and declined)
    QPoint pressedAt_;      // the pointer at the press, on the desktop
    QPoint startedAt_;      // the window's place then
};

}  // namespace zarumina
