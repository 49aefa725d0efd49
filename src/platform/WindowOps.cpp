#include "platform/WindowOps.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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

bool startWindowDrag(QWidget* w) {
    QWindow* win = w->window()->windowHandle();
    return win && win->startSystemMove();
}

bool reachableOnAScreen(const QRect& frame) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* s) { return s->geometry().intersects(frame); });
}

QRect availableAreaFor(const QRect& frame) {
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->geometry().intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = s;
            bestArea = area;
        }
    }
    if (!best) best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect();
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
    const QRect frame(place, w.frameGeometry().size());
    if (!reachableOnAScreen(frame)) return;
    w.move(keptInside(frame, availableAreaFor(frame)));
}

void keepInsideAvailableArea(QWidget& w) {
    const QRect frame = w.frameGeometry();
    const QPoint place = keptInside(frame, availableAreaFor(frame));
    if (place != frame.topLeft()) w.move(place);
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
