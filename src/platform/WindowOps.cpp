#include "platform/WindowOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainterPath>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace zarumina {

QRegion roundRectRegion(int left, int top, int right, int bottom, int ew, int eh) {
    // Integer-exact: full rows everywhere except the corner rows, which are shortened
    // by the quarter ellipse.
    QRegion r;
    const int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0) return r;
    const double rx = ew / 2.0, ry = eh / 2.0;
    for (int y = 0; y < h; ++y) {
        int inset = 0;
        double cy = -1;
        if (y + 0.5 < ry)
            cy = ry - (y + 0.5);
        else if (y + 0.5 > h - ry)
            cy = (y + 0.5) - (h - ry);
        if (cy >= 0 && ry > 0) {
            double t = 1.0 - (cy * cy) / (ry * ry);
            double dx = t > 0 ? rx * std::sqrt(t) : 0;
            // A pixel is cut when any of it lies outside the corner's ellipse.
            inset = static_cast<int>(std::ceil(rx - dx - 1e-9));
        }
        r += QRect(left + inset, top + y, w - 2 * inset, 1);
    }
    return r;
}

namespace {

// The window manager asked on X, for a window's moves (Qt's own request there takes the
// pointer's place from the window's place as last asked for, which is off by a move not
// yet made) and for the frame it will add to a window not yet shown.
struct XMoves {
    xcb_connection_t* c = nullptr;
    xcb_window_t window = XCB_NONE;
    xcb_atom_t moveResize = XCB_ATOM_NONE;

    // For w's window on X; an empty one (c null) elsewhere. With moves, the move message's
    // name is looked up too.
    explicit XMoves(QWidget* w, bool moves = true) {
        QWindow* win = w->window()->windowHandle();
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!win || !x11 || !x11->connection()) return;
        c = x11->connection();
        window = static_cast<xcb_window_t>(win->winId());
        if (moves) moveResize = atom("_NET_WM_MOVERESIZE");
    }

    xcb_atom_t atom(const char* name) const { return atoms<1>({name})[0]; }

    // The names asked together: one wait for the server, not one for each.
    template <size_t N>
    std::array<xcb_atom_t, N> atoms(const std::array<const char*, N>& names) const {
        std::array<xcb_intern_atom_cookie_t, N> asked{};
        for (size_t i = 0; i < N; ++i)
            asked[i] =
                xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
        std::array<xcb_atom_t, N> found{};
        for (size_t i = 0; i < N; ++i) {
            std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
                xcb_intern_atom_reply(c, asked[i], nullptr), &std::free);
            found[i] = r ? r->atom : XCB_ATOM_NONE;
        }
        return found;
    }

    using Property = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;
    Property property(xcb_window_t of, xcb_atom_t name, xcb_atom_t type, uint32_t words) const {
        return {
            xcb_get_property_reply(c, xcb_get_property(c, 0, of, name, type, 0, words), nullptr),
            &std::free};
    }

    // Whether the window manager says it does what the message named does (supported: the
    // name "_NET_SUPPORTED", looked up here when not given).
    bool supports(xcb_window_t root, xcb_atom_t message,
                  xcb_atom_t supported = XCB_ATOM_NONE) const {
        if (supported == XCB_ATOM_NONE) supported = atom("_NET_SUPPORTED");
        if (supported == XCB_ATOM_NONE || message == XCB_ATOM_NONE) return false;
        const Property r = property(root, supported, XCB_ATOM_ATOM, 4096);
        if (!r || r->format != 32) return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
        const int n = xcb_get_property_value_length(r.get()) / 4;
        return std::find(atoms, atoms + n, message) != atoms + n;
    }

    // Whether the window manager says it moves windows on request.
    bool offered(xcb_window_t root) const { return supports(root, moveResize); }

    void message(xcb_window_t root, xcb_atom_t type, const std::array<uint32_t, 5>& data) const {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = window;
        m.type = type;
        std::copy(data.begin(), data.end(), m.data.data32);
        xcb_send_event(c, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        xcb_flush(c);
    }

    void send(xcb_window_t root, int16_t x, int16_t y, uint32_t direction) const {
        constexpr uint32_t kFromAnApplication = 1;
        message(root, moveResize,
                {static_cast<uint32_t>(x), static_cast<uint32_t>(y), direction, XCB_BUTTON_INDEX_1,
                 kFromAnApplication});
    }

    xcb_window_t root() const {
        const xcb_setup_t* setup = xcb_get_setup(c);
        return setup ? xcb_setup_roots_iterator(setup).data->root : XCB_NONE;
    }

    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> pointer() const {
        return {xcb_query_pointer_reply(c, xcb_query_pointer(c, window), nullptr), &std::free};
    }
};

constexpr uint32_t kMove = 8, kCancel = 11;  // _NET_WM_MOVERESIZE_MOVE, _CANCEL

}  // namespace

bool preferX11OnWayland() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return false;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

void sendPixelsThroughTheConnection() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

bool startWindowDrag(QWidget* w) {
    QWindow* win = w->window()->windowHandle();
    if (!win) return false;
    const XMoves x(w);
    if (!x.c) return win->startSystemMove();
    // The pointer as the server has it now: a button already up would leave the window
    // manager waiting for its release.
    const auto p = x.pointer();
    if (!p || !(p->mask & XCB_BUTTON_MASK_1) || !x.offered(p->root)) return false;
    xcb_ungrab_pointer(x.c, XCB_CURRENT_TIME);  // for the window manager to take it
    x.send(p->root, p->root_x, p->root_y, kMove);
    return true;
}

void cancelWindowDrag(QWidget* w) {
    const XMoves x(w);
    if (!x.c || x.moveResize == XCB_ATOM_NONE) return;
    // On this connection, so it comes after the request; the window manager ends a move
    // of this window it is running, keeping the window where the move began.
    if (const auto p = x.pointer()) x.send(p->root, p->root_x, p->root_y, kCancel);
}

std::vector<ScreenArea> screenAreas() {
    std::vector<ScreenArea> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas.push_back({primary->geometry(), primary->availableGeometry()});
    for (const QScreen* s : QGuiApplication::screens())
        if (s != primary) areas.push_back({s->geometry(), s->availableGeometry()});
    return areas;
}

bool reachableOnAScreen(const QRect& frame, const std::vector<ScreenArea>& screens) {
    return std::any_of(screens.begin(), screens.end(),
                       [&](const ScreenArea& s) { return s.geometry.intersects(frame); });
}

QRect availableAreaFor(const QRect& frame, const std::vector<ScreenArea>& screens) {
    const ScreenArea* best = nullptr;
    qint64 bestArea = 0;
    for (const ScreenArea& s : screens) {
        const QRect common = s.geometry.intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = &s;
            bestArea = area;
        }
    }
    if (!best && !screens.empty()) best = &screens.front();
    return best ? best->available : QRect();
}

QRect availableAreaFor(const QRect& frame) { return availableAreaFor(frame, screenAreas()); }

std::optional<QPoint> savedPlaceAmong(const QRect& frame, const std::vector<ScreenArea>& screens) {
    if (!reachableOnAScreen(frame, screens)) return {};
    return keptInside(frame, availableAreaFor(frame, screens));
}

QPoint keptInside(const QRect& frame, const QRect& area) {
    if (area.isEmpty()) return frame.topLeft();
    // Right and bottom first, then left and top, so that a frame larger than the area
    // keeps its title bar and left edge reachable.
    int x = std::min(frame.left(), area.right() + 1 - frame.width());
    int y = std::min(frame.top(), area.bottom() + 1 - frame.height());
    x = std::max(x, area.left());
    y = std::max(y, area.top());
    return {x, y};
}

void moveToSavedPlace(QWidget& w, QPoint place) {
    if (const auto inside = savedPlaceAmong(QRect(place, w.frameGeometry().size()), screenAreas()))
        w.move(*inside);
}

void keepInsideAvailableArea(QWidget& w) {
    const QRect frame = w.frameGeometry();
    const QPoint place = keptInside(frame, availableAreaFor(frame));
    if (place != frame.topLeft()) w.move(place);
}

FrameMarginsRequest::FrameMarginsRequest(QWidget& w) : w_(w) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !w.isWindow()) return;
    w.winId();  // the window exists, unmapped, for the window manager to be asked about
    const XMoves x(&w, false);
    if (!x.c || x.window == XCB_NONE) return;
    const xcb_window_t root = x.root();
    const auto [request, extents, supported] =
        x.atoms<3>({"_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "_NET_SUPPORTED"});
    extents_ = extents;
    if (root == XCB_NONE || extents_ == XCB_ATOM_NONE || !x.supports(root, request, supported))
        return;
    x.message(root, request, {});
    asked_ = true;
}

std::optional<QMargins> FrameMarginsRequest::answer(int timeoutMs) const {
    if (!asked_) return {};
    const XMoves x(&w_, false);
    if (!x.c) return {};
    // The answer is a property on the window, not an event Qt passes on: it is read until
    // it is there.
    QElapsedTimer t;
    t.start();
    std::optional<QMargins> margins;
    do {
        const XMoves::Property r = x.property(x.window, extents_, XCB_ATOM_CARDINAL, 4);
        if (r && r->format == 32 && xcb_get_property_value_length(r.get()) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
            // left, right, top, bottom
            margins = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]),
                               static_cast<int>(v[1]), static_cast<int>(v[3]));
            break;
        }
        // A window manager answers within a fraction of a millisecond.
        QThread::usleep(100);
    } while (t.elapsed() < timeoutMs);
    if (!margins) return {};
    // Qt, which places the window by its frame from now on, took its own reading of the
    // frame when it made the window, before the answer, and reads again once it handles
    // the window's events. Handled here, while the window is not mapped, nothing is drawn.
    QWindow* win = w_.windowHandle();
    while (win && win->frameMargins() != *margins && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
    if (!win || win->frameMargins() != *margins) return {};
    return margins;
}

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr uint32_t kMwmFunctionsGiven = 1, kMwmDecorationsGiven = 2;
constexpr uint32_t kMwmAll = 1, kMwmFuncResize = 2, kMwmFuncMove = 4, kMwmFuncMinimise = 8,
                   kMwmFuncMaximise = 16, kMwmFuncClose = 32;
constexpr uint32_t kMwmDecorBorder = 2, kMwmDecorResizeHandle = 4, kMwmDecorTitle = 8,
                   kMwmDecorMenu = 16, kMwmDecorMinimise = 32, kMwmDecorMaximise = 64;

}  // namespace

void offerNoMinimiseOrMaximise(QWidget& w) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !w.isWindow()) return;
    w.winId();
    const XMoves x(&w, false);
    if (!x.c || x.window == XCB_NONE) return;
    const auto [motif, type, toolbar] =
        x.atoms<3>({"_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_TOOLBAR"});
    if (motif == XCB_ATOM_NONE || type == XCB_ATOM_NONE || toolbar == XCB_ATOM_NONE) return;

    // What Qt wrote for the window's flags, less minimise and maximise.
    std::array<uint32_t, 5> hints{};
    if (const XMoves::Property r = x.property(x.window, motif, motif, 5);
        r && r->format == 32 && xcb_get_property_value_length(r.get()) == 20)
        std::memcpy(hints.data(), xcb_get_property_value(r.get()), sizeof hints);
    if (!(hints[0] & kMwmFunctionsGiven) || (hints[1] & kMwmAll))
        hints[1] = kMwmFuncResize | kMwmFuncMove | kMwmFuncClose;
    hints[1] &= ~(kMwmFuncMinimise | kMwmFuncMaximise | kMwmAll);
    if (!(hints[0] & kMwmDecorationsGiven) || (hints[2] & kMwmAll))
        hints[2] = kMwmDecorBorder | kMwmDecorResizeHandle | kMwmDecorTitle | kMwmDecorMenu;
    hints[2] &= ~(kMwmDecorMinimise | kMwmDecorMaximise | kMwmAll);
    hints[0] |= kMwmFunctionsGiven | kMwmDecorationsGiven;
    xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, x.window, motif, motif, 32, 5, hints.data());

    std::vector<xcb_atom_t> types{toolbar};
    if (const XMoves::Property r = x.property(x.window, type, XCB_ATOM_ATOM, 32);
        r && r->format == 32) {
        const auto* had = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
        for (int i = 0; i < xcb_get_property_value_length(r.get()) / 4; ++i)
            if (had[i] != toolbar) types.push_back(had[i]);
    }
    xcb_change_property(x.c, XCB_PROP_MODE_REPLACE, x.window, type, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(types.size()), types.data());
    xcb_flush(x.c);
}

void restoreMinimisedWindows() {
    bool restored = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isMinimized()) continue;
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        restored = true;
    }
    // The windows behind a modal one take no input: the user is to find it in front.
    QWidget* modal = QApplication::activeModalWidget();
    if (restored && modal) {
        modal->raise();
        modal->activateWindow();
    }
}

void waitForFrame(QWidget& w) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QElapsedTimer t;
    t.start();
    // Until the window manager reports the frame's extents, Qt may report a frame guessed
    // from a frame window not yet sized: only a frame around the client counts.
    auto framed = [&w] {
        const QRect frame = w.frameGeometry(), client = w.geometry();
        return frame != client && frame.contains(client);
    };
    while (!framed() && t.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace zarumina
