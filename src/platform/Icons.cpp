#include "platform/Icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

namespace zarumina {

namespace {

class DrawnIconEngine final : public QIconEngine {
public:
    using Draw = std::function<void(QPainter&, const QRectF&, const QColor&)>;
    explicit DrawnIconEngine(Draw draw) : draw_(std::move(draw)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const QColor colour = QApplication::palette().color(
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        draw_(*painter, QRectF(rect), colour);
        painter->restore();
    }

    // QIcon asks for the device pixels it shows the icon at and sets the pixel ratio
    // itself, so the icon is drawn at exactly those pixels.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QIconEngine* clone() const override { return new DrawnIconEngine(draw_); }

private:
    Draw draw_;
};

}  // namespace

QIcon drawnIcon(std::function<void(QPainter&, const QRectF&, const QColor&)> draw) {
    return QIcon(new DrawnIconEngine(std::move(draw)));
}

QIcon playIcon() {
    return drawnIcon([](QPainter& p, const QRectF& r, const QColor& colour) {
        // A triangle in the middle of the square, its height three quarters of the side.
        const qreal side = std::min(r.width(), r.height());
        const QPointF c = r.center();
        const qreal h = side * 0.75, w = h * 0.8;
        QPainterPath tri;
        tri.moveTo(c.x() - w * 0.4, c.y() - h / 2);
        tri.lineTo(c.x() + w * 0.6, c.y());
        tri.lineTo(c.x() - w * 0.4, c.y() + h / 2);
        tri.closeSubpath();
        p.fillPath(tri, colour);
    });
}

}  // namespace zarumina
