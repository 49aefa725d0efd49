#pragma once
// Window shape and dragging.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace zarumina {

// A rounded rectangle from (left, top) to (right, bottom) in pixels, exclusive of the
// right and bottom edges, with corner ellipses ew x eh, as a region for setMask.
QRegion roundRectRegion(int left, int top, int right, int bottom, int ew, int eh);

// Lets the window system drag w's top-level window with the mouse from where the pointer
// is now, as a drag of a title bar would, while the left button is held (WindowDrag asks
// once the pointer has moved). Returns false where the platform cannot (offscreen, a
// window manager without such moves) and, on X, when the button is already up.
// The panel and the console stand at places of their own, which only X lets a program
// choose: on a Wayland desktop that also offers X (XWayland), the program goes through X
// unless the user chose a platform (QT_QPA_PLATFORM). Called before the application
// exists; true when it chose X.
bool preferX11OnWayland();

// On X, Qt sends a window's changed pixels through shared memory when the server offers
// it, and then, before it paints again over pixels it has sent so, waits for the server
// to answer a request (a round trip, two thread wake-ups). The stop-name line's scroll
// paints the columns coming into view at the same place at every frame, so every frame
// paid that wait: half of the scroll's cost, in the program and in the X server. The
// program's windows change little at a time, and the connection carries that at no
// wait: the program asks Qt to send its pixels through it (QT_XCB_NO_MITSHM) unless the
// user already chose. Called before the application exists.
void sendPixelsThroughTheConnection();

bool startWindowDrag(QWidget* w);

// Calls off a drag of w's window asked for by startWindowDrag: on X, where the window
// manager would otherwise wait for a button release that came before it took the pointer.
// Does nothing elsewhere, or when no such drag is running.
void cancelWindowDrag(QWidget* w);

// A screen as placement sees it: the whole of it and the part of it that the desktop's
// panels and docks leave free (pixels, desktop coordinates).
struct ScreenArea {
    QRect geometry;
    QRect available;
};

// The screens of the desktop now, the primary screen first.
std::vector<ScreenArea> screenAreas();

// Whether any part of a window with the outer rectangle frame (pixels, desktop
// coordinates) lies on one of the screens, so that the user can still reach it.
bool reachableOnAScreen(const QRect& frame, const std::vector<ScreenArea>& screens);

// The screen area a window may use: the screen's geometry less the desktop's panels and
// docks. Of the screen that frame overlaps most, or the primary screen (the first) when it
// overlaps none.
QRect availableAreaFor(const QRect& frame, const std::vector<ScreenArea>& screens);
QRect availableAreaFor(const QRect& frame);

// Where the outer top-left corner of a window with the outer rectangle frame goes so
// that the whole frame lies inside area: frame's own place when it already does,
// otherwise moved by no more than what falls outside. A frame larger than area keeps
// its top-left corner inside it.
QPoint keptInside(const QRect& frame, const QRect& area);

// Where a window of frame's size restored to frame's place goes among screens: inside the
// available area of the screen it lies on most; empty when it lies on no screen at all (a
// monitor since unplugged), and the window is to stay where it is.
std::optional<QPoint> savedPlaceAmong(const QRect& frame, const std::vector<ScreenArea>& screens);

// Moves the window w so that its outer top-left corner is at the saved place, brought
// inside the available area where part of it would fall outside. A place on no screen at
// all (a monitor since unplugged) leaves w where it is.
void moveToSavedPlace(QWidget& w, QPoint place);

// Moves the window w by what of it falls outside its screen's available area.
void keepInsideAvailableArea(QWidget& w);

// The frame the window manager will put around the top-level window w, asked before w
// shows (a window manager answers a frame-extents request about a window not yet mapped),
// so that w can show at its place at once. The request goes out on construction; the
// answer is read later, so that the window manager answers while the program goes on.
class FrameMarginsRequest {
public:
    explicit FrameMarginsRequest(QWidget& w);
    // The margins (left, top, right, bottom), waiting up to timeoutMs for them; empty when
    // the platform is not X, the window manager offers no answer or gives none in time.
    std::optional<QMargins> answer(int timeoutMs = 250) const;

private:
    QWidget& w_;
    uint32_t extents_ = 0;  // the property's atom
    bool asked_ = false;
};

// Asks the window manager to offer neither minimise nor maximise for the top-level window
// w, which it is to keep on the desktop for the whole run (the console, the modal options
// window). Called before w is mapped (in its show event); does nothing but on X. The Motif
// hints lose both functions and both buttons, which most window managers follow; some
// (openbox) draw a minimise button whatever those hints say unless the window is of a kind
// that is never minimised, so the window is also made a tool bar of the program
// (_NET_WM_WINDOW_TYPE_TOOLBAR before the kinds it had).
void offerNoMinimiseOrMaximise(QWidget& w);

// Brings back every shown window of the program that was minimised all the same (by a key
// of the window manager, or one that offers it anyway), the modal window in front. Called
// when the console or the panel becomes active, so that a window never stays out of reach.
void restoreMinimisedWindows();

// A window manager adds a window's frame only after the window is mapped; waits (at most
// a second, handling events) until the frame around w is known, so that its outer corner
// can be placed. Returns at once where there is no window manager (offscreen).
void waitForFrame(QWidget& w);

}  // namespace zarumina
