// Dragging the panel by its own surface: the window follows a left drag from the first
// pixel and the window system is asked to take the move over only once the pointer has
// gone the drag distance with the button held, never on a click, a right drag, a drag
// that begins on a cell, a label or the stop-name line, nor in full screen. A move whose
// button came up before the window system took the pointer is called off again.
#include "support/WindowsFixture.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <vector>

using namespace zarumina;
using namespace zarumina::test;

namespace {

constexpr int kDragDistance = 10;  // set for the test: the desktop's own may differ

enum class On { Surface, Cell, Label, StopNameLine };

QWidget* target(Form1& panel, On on) {
    switch (on) {
        case On::Surface:
            return &panel;
        case On::Cell:
            return &panel.fareCell(7);
        case On::Label:
            return &panel.ticketLabel(2);
        case On::StopNameLine:
            return &panel.stopNameLine();
    }
    return nullptr;
}

// Where a press on each goes, in the panel (its own surface: left of the labels).
QPoint pressPlace(Form1& panel, On on) {
    if (on == On::Surface) return {30, 90};
    const QWidget* w = target(panel, on);
    return w->geometry().center();
}

// A mouse event to w at a place on the desktop, as the window system delivers it.
void send(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButton button,
          Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, held, {});
    QCoreApplication::sendEvent(w, &e);
}

struct Requests {
    bool systemTakes = true;
    int starts = 0, cancels = 0;
    WindowMoveRequests fake() {
        return {[this](QWidget&) {
                    ++starts;
                    return systemTakes;
                },
                [this](QWidget&) { ++cancels; }};
    }
};

struct DragCase {
    const char* what;
    On on;
    Qt::MouseButton button;
    std::vector<QPoint> moves;  // the pointer from the press, in order, the button held
    bool releaseReachesThePanel;
    bool systemTakes;
    bool fullScreen;
    int starts, cancels;
    QPoint panelMoved;  // where the panel ends, from where it was
};

TEST(PanelDrag, AsksTheWindowSystemOnlyForARealLeftDragOnTheSurface) {
    QApplication::setStartDragDistance(kDragDistance);
    const DragCase cases[] = {
        {"a click", On::Surface, Qt::LeftButton, {}, true, true, false, 0, 0, {}},
        {"a click with a jitter follows it",
         On::Surface,
         Qt::LeftButton,
         {{2, 1}},
         true,
         true,
         false,
         0,
         0,
         {2, 1}},
        {"just short of the drag distance",
         On::Surface,
         Qt::LeftButton,
         {{3, 0}, {6, 3}, {-5, 4}},
         true,
         true,
         false,
         0,
         0,
         {-5, 4}},
        // The window system has the pointer from then on: its release goes there.
        {"a drag the window system takes",
         On::Surface,
         Qt::LeftButton,
         {{3, 0}, {7, 0}, {10, 0}, {40, 20}},
         false,
         true,
         false,
         1,
         0,
         {10, 0}},
        {"a drag whose release came before the window system took it",
         On::Surface,
         Qt::LeftButton,
         {{8, 6}},
         true,
         true,
         false,
         1,
         1,
         {8, 6}},
        {"a drag the window system cannot take moves the panel itself",
         On::Surface,
         Qt::LeftButton,
         {{5, 5}, {30, 40}, {100, -20}},
         true,
         false,
         false,
         1,
         0,
         {100, -20}},
        {"a right drag",
         On::Surface,
         Qt::RightButton,
         {{50, 0}, {100, 100}},
         true,
         true,
         false,
         0,
         0,
         {}},
        {"a left drag from a fare cell",
         On::Cell,
         Qt::LeftButton,
         {{50, 0}, {100, 100}},
         true,
         true,
         false,
         0,
         0,
         {}},
        {"a left drag from a label",
         On::Label,
         Qt::LeftButton,
         {{50, 0}, {100, 100}},
         true,
         true,
         false,
         0,
         0,
         {}},
        {"a left drag from the stop-name line",
         On::StopNameLine,
         Qt::LeftButton,
         {{50, 0}, {100, 100}},
         true,
         true,
         false,
         0,
         0,
         {}},
        {"a left drag in full screen",
         On::Surface,
         Qt::LeftButton,
         {{50, 0}, {100, 100}},
         true,
         true,
         true,
         0,
         0,
         {}},
    };
    WindowsFixture f;
    Form1& panel = f.panel();
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        panel.move(200, 150);
        if (c.fullScreen) panel.showFullScreenOn(nullptr);
        Requests requests;
        requests.systemTakes = c.systemTakes;
        panel.setWindowMoveRequests(requests.fake());
        const QPoint before = panel.pos();
        QWidget* w = target(panel, c.on);
        const QPoint at = panel.mapToGlobal(pressPlace(panel, c.on));

        send(w, QEvent::MouseButtonPress, at, c.button, c.button);
        for (QPoint d : c.moves) send(w, QEvent::MouseMove, at + d, Qt::NoButton, c.button);
        const QPoint last = at + (c.moves.empty() ? QPoint() : c.moves.back());
        if (c.releaseReachesThePanel)
            send(w, QEvent::MouseButtonRelease, last, c.button, Qt::NoButton);

        EXPECT_EQ(requests.starts, c.starts);
        EXPECT_EQ(requests.cancels, c.cancels);
        EXPECT_EQ(panel.pos() - before, c.panelMoved);
        if (c.fullScreen) panel.leaveFullScreen();
        panel.contextMenu().close();  // the right click's
    }
}

// A double-click on the surface is a press as well: a drag may follow it. On a fare cell
// it is the cell's, and drags nothing.
TEST(PanelDrag, ADoubleClickOnTheSurfaceStartsADragOneOnACellOpensItsDialog) {
    QApplication::setStartDragDistance(kDragDistance);
    WindowsFixture f;
    Form1& panel = f.panel();
    Requests requests;
    panel.setWindowMoveRequests(requests.fake());
    int doubleClicked = 0;
    QObject::connect(&panel, &Form1::cellDoubleClicked, [&](int k) { doubleClicked = k; });

    struct Case {
        const char* what;
        On on;
        int starts, cell;
    };
    const Case cases[] = {
        {"the surface", On::Surface, 1, 0},
        {"fare cell 7", On::Cell, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        requests.starts = 0;
        doubleClicked = 0;
        QWidget* w = target(panel, c.on);
        const QPoint at = panel.mapToGlobal(pressPlace(panel, c.on));
        send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        send(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        send(w, QEvent::MouseMove, at + QPoint(0, 20), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(requests.starts, c.starts);
        EXPECT_EQ(doubleClicked, c.cell);
    }
}

// A drag whose release lands elsewhere (with the window system, which had the pointer, or
// outside the program): a motion without the button after it is a mere motion, and the
// panel stays where the drag left it.
TEST(PanelDrag, AMotionWithoutTheButtonAfterAReleaseElsewhereMovesNothing) {
    QApplication::setStartDragDistance(kDragDistance);
    WindowsFixture f;
    Form1& panel = f.panel();
    // Motions without a button reach the panel as they do where anything tracks the mouse
    // (Qt drops them otherwise): the drag itself must tell them apart.
    panel.setMouseTracking(true);
    for (const bool systemTakes : {true, false}) {
        SCOPED_TRACE(systemTakes ? "the window system took the drag" : "the panel moved itself");
        panel.move(200, 150);
        Requests requests;
        requests.systemTakes = systemTakes;
        panel.setWindowMoveRequests(requests.fake());
        const QPoint at = panel.mapToGlobal(pressPlace(panel, On::Surface));
        send(&panel, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(&panel, QEvent::MouseMove, at + QPoint(4, 3), Qt::NoButton, Qt::LeftButton);
        send(&panel, QEvent::MouseMove, at + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
        const QPoint dragged = panel.pos();
        // No release reaches the panel; the pointer goes on with the button up.
        send(&panel, QEvent::MouseMove, at + QPoint(90, 70), Qt::NoButton, Qt::NoButton);
        send(&panel, QEvent::MouseMove, at + QPoint(-40, 10), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(panel.pos(), dragged);
        EXPECT_EQ(requests.starts, 1);
        // A later click asks for nothing.
        send(&panel, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(&panel, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(requests.starts, 1);
        EXPECT_EQ(panel.pos(), dragged);
    }
}

}  // namespace
