/*
 * Paints a retained image over a white ground and reports right-button presses with their global
 * position.
 */
#include "controls/PreviewPicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace zarumina {

PreviewPicture::PreviewPicture(QWidget* parent) : QWidget(parent) {}

void PreviewPicture::clear() {
    // A resize alone leaves the image as it was; the next clear() reallocates it.
    if (image_.size() != size()) image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(Qt::white);
    update();
}

void PreviewPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image_);
}

void PreviewPicture::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) emit rightPressed(e->globalPosition().toPoint());
}

}  // namespace zarumina
