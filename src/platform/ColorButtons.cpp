#include "platform/ColorButtons.h"

#include <QAbstractButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextOption>

#include <algorithm>

namespace zarumina {

namespace {

// A checked graphical button is drawn pressed in, on a face a shade darker than its own.
void pressIfChecked(QStyleOptionButton& opt, bool checked) {
    if (!checked) return;
    opt.state |= QStyle::State_Sunken;
    opt.palette.setColor(QPalette::Button, opt.palette.color(QPalette::Button).darker(135));
}

// The focus frame of our own drawn buttons: a dotted rectangle in the caption's colour
// just inside the face, drawn as the style shows focus, once the keyboard has moved it
// in the window. (The styles' own frame is faint or missing on a coloured face.)
void drawFocusFrame(QStylePainter& p, const QAbstractButton* button, const QStyleOptionButton& opt,
                    const QColor& colour) {
    if (!(opt.state & QStyle::State_HasFocus) || !(opt.state & QStyle::State_KeyboardFocusChange))
        return;
    const QRect r = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    p.save();
    p.setPen(QPen(colour, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(1, 1, -2, -2));
    p.restore();
}

}  // namespace

GraphicalCheckBox::GraphicalCheckBox(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
    setCheckable(true);
}

void GraphicalCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    pressIfChecked(opt, isChecked());
    p.drawControl(QStyle::CE_PushButton, opt);
    drawFocusFrame(p, this, opt, opt.palette.color(QPalette::ButtonText));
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
    pressIfChecked(opt, isChecked());
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    if (isDown() || isChecked()) r.translate(1, 1);
    QTextOption to(Qt::AlignCenter);
    to.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    p.setPen(isEnabled() ? toQColor(fore_)
                         : palette().color(QPalette::Disabled, QPalette::ButtonText));
    p.setFont(font());
    p.drawText(QRectF(r), caption, to);
    drawFocusFrame(p, this, opt, toQColor(fore_));
}

void ColorSwatchButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    p.fillRect(style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this),
               toQColor(BackColor()));
}

void ColorButton::applyPalette() {
    QPalette p = palette();
    p.setColor(QPalette::Button, toQColor(back_));
    // A disabled button shows a greyed caption whatever its own colour.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        p.setColor(g, QPalette::ButtonText, toQColor(fore_));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    setPalette(p);
    setAutoFillBackground(true);
    update();
}

}  // namespace zarumina
