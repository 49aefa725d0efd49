#include "platform/Widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextOption>

#include <algorithm>
#include <cstdlib>

namespace zarumina {

void placeTw(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

QDialogButtonBox* okCancelButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
    auto* buttons = new QDialogButtonBox(dialog);
    ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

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

FocusFrameStyle::FocusFrameStyle(QObject* owner)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
    setParent(owner);
}

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameFocusRect)
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    // As the style does: shown once the keyboard has moved the focus in the window.
    if (!(option->state & State_KeyboardFocusChange)) return;
    const QPalette::ColorRole role = !qobject_cast<const QAbstractItemView*>(widget)
                                         ? QPalette::WindowText
                                     : option->state & State_Selected ? QPalette::HighlightedText
                                                                      : QPalette::Text;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(option->palette.color(role), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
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

EndsScrollBar::EndsScrollBar(int leftValue, int rightValue, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent), left_(leftValue), right_(rightValue) {
    setRange(0, std::abs(right_ - left_));
    connect(this, &QScrollBar::valueChanged, this,
            [this](int position) { emit ValueChanged(toValue(position)); });
}

int EndsScrollBar::Value() const { return toValue(QScrollBar::value()); }

void EndsScrollBar::setValue(int v) { QScrollBar::setValue(toPosition(v)); }

int EndsScrollBar::toValue(int position) const {
    return right_ >= left_ ? left_ + position : left_ - position;
}

int EndsScrollBar::toPosition(int value) const {
    const int position = right_ >= left_ ? value - left_ : left_ - value;
    return std::clamp(position, 0, maximum());
}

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

QImage carriedPicture(const Pixels& pixels, QImage::Format format) {
    return QImage(pixels.data, pixels.width, pixels.height, pixels.width * 4, format);
}

QImage readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

void readStylePictures() {
    const QString path =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
    const QImage frame = readPng(path);
    if (frame.isNull()) return;
    // Filed as Qt files a picture it has read by name: "qt_pixmap", the full name, then the
    // file's time in seconds, its size and the pixmap kind (0), each as its number's bytes
    // from the lowest, each byte low digit first. Should a later Qt file them otherwise, the
    // style reads the picture itself, as before.
    const QFileInfo info(path);
    auto hex = [](auto value) {
        static constexpr char kDigits[] = "0123456789abcdef";
        QString out;
        for (size_t i = 0; i < sizeof(value); ++i) {
            const auto byte = static_cast<unsigned>((value >> (8 * i)) & 0xFF);
            out += QLatin1Char(kDigits[byte & 0xF]);
            out += QLatin1Char(kDigits[byte >> 4]);
        }
        return out;
    };
    const QString key = QStringLiteral("qt_pixmap") + info.absoluteFilePath() +
                        hex(static_cast<uint32_t>(info.lastModified().toSecsSinceEpoch())) +
                        hex(static_cast<uint64_t>(info.size())) + hex(uint32_t{0});
    QPixmapCache::insert(key, QPixmap::fromImage(frame));
}

}  // namespace zarumina
