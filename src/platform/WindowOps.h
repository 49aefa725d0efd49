#pragma once
// Window shape and dragging.

#include <QRegion>

class QWidget;

namespace zarumina {

// A rounded rectangle from (left, top) to (right, bottom) in pixels, exclusive of the
// right and bottom edges, with corner ellipses ew x eh, as a region for setMask.
QRegion roundRectRegion(int left, int top, int right, int bottom, int ew, int eh);

// Lets the window system drag w's top-level window with the mouse, as a press on a
// title bar would. Returns false where the platform cannot (offscreen).
bool startWindowDrag(QWidget* w);

// Whether any part of a window with the outer rectangle frame (pixels, desktop
// coordinates) lies on one of the screens, so that the user can still reach it.
bool reachableOnAScreen(const QRect& frame);

// A window manager adds a window's frame only after the window is mapped; waits (at most
// a second, handling events) until the frame around w is known, so that its outer corner
// can be placed. Returns at once where there is no window manager (offscreen).
void waitForFrame(QWidget& w);

}  // namespace zarumina
