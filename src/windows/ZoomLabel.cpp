#include "windows/ZoomLabel.h"

#include <QPainter>
#include <QStyle>

namespace zarumina {

void ZoomLabel::setZoom(int k) {
    if (k == zoom_) return;
    zoom_ = k;
    update();
}

void ZoomLabel::paintEvent(QPaintEvent* event) {
    if (zoom_ == 1) {
        QLabel::paintEvent(event);
        return;
    }
    // As the label draws itself at 1x, in its 1x rectangle, through a scaled painter.
    QPainter p(this);
    p.scale(zoom_, zoom_);
    const QRect area(0, 0, width() / zoom_, height() / zoom_);
    style()->drawItemText(&p, area, static_cast<int>(alignment()), palette(), isEnabled(), text(),
                          foregroundRole());
}

}  // namespace zarumina
