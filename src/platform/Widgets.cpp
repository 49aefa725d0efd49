#include "platform/Widgets.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextOption>

namespace zarumina {

void placeTw(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

QPoint fromTwips(int32_t left, int32_t top) {
    return {qRound(left / double(kTwipsPerPixel)), qRound(top / double(kTwipsPerPixel))};
}

int checkBoxValue(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Unchecked:
            return 0;
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
    }
    return 0;
}

void setCheckBoxValue(QCheckBox* box, int v) {
    if (v == 2) box->setTristate(true);
    box->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

ColorButton::ColorButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    applyPalette();
}

void ColorButton::setBackColor(Bgr c) {
    if (c == back_) return;
    back_ = c;
    applyPalette();
}

void ColorButton::setForeColor(Bgr c) {
    if (c == fore_) return;
    fore_ = c;
    applyPalette();
}

void ColorButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    if (isDown() || isChecked()) r.translate(1, 1);
    QTextOption to(Qt::AlignCenter);
    to.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    p.setPen(isEnabled() ? toQColor(fore_)
                         : palette().color(QPalette::Disabled, QPalette::ButtonText));
    p.setFont(font());
    p.drawText(QRectF(r), caption, to);
}

void ColorButton::applyPalette() {
    QPalette p = palette();
    p.setColor(QPalette::Button, toQColor(back_));
    p.setColor(QPalette::ButtonText, toQColor(fore_));
    setPalette(p);
    setAutoFillBackground(true);
    update();
}

}  // namespace zarumina
