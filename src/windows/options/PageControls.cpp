/*
 * Makes the controls of the option pages, places them in twips and shows option values in them.
 * WrapRadioButton paints its own wrapped caption and takes clicks over its whole area. The load
 * helpers, apart from loadColour, touch a control only when its state has to change, which keeps
 * the link between page and options from echoing. startFolderFor turns the text of a box into an
 * existing folder for a picker.
 */
#include "windows/options/PageControls.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

#include "platform/CheckBoxValue.h"
#include "platform/Twips.h"

namespace zarumina {

// Measures the wrapped caption first, then places the indicator, text and focus frame from that
// one measurement, so that the three stay aligned.
void WrapRadioButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    QStyle* s = style();
    const int indicatorW = s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, this);
    const int indicatorH = s->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &opt, this);
    const int spacing = s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, this);
    const QFontMetrics fm = fontMetrics();

    // One line is centred in the height; several lines start at the top, the indicator
    // beside the first of them.
    const int textLeft = indicatorW + spacing;
    // A button narrower than its indicator gets a text area of width 0 instead of a negative one.
    const QRect area(textLeft, 0, std::max(0, width() - textLeft), height());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
    const QRect bound = fm.boundingRect(area, flags, opt.text);
    // In a height of 40, a 16 px line starts at 12. Text 48 px high would start at -4, and the
    // clamp keeps its first line visible at 0.
    const int top = std::max(0, (height() - bound.height()) / 2);
    const QRect textRect = area.adjusted(0, top, 0, 0);

    QStyleOptionButton indicator = opt;
    // Centred on the first line only: with a 16 px line and a 13 px indicator it sits (16 - 13) /
    // 2 = 1 px below top.
    indicator.rect = QRect(0, top + (fm.height() - indicatorH) / 2, indicatorW, indicatorH);
    p.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);
    p.drawItemText(textRect, flags, opt.palette, isEnabled(), opt.text, QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // bound was measured from y 0, so it is moved down by top; the intersection keeps the
        // widened frame inside the button.
        focus.rect = bound.translated(0, top).adjusted(-1, 0, 1, 0) & rect();
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrapRadioButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

namespace page {
namespace {

template <typename Button = ColorButton>
Button* addColorButton(QWidget* parent, Bgr colour, int l, int t, int w, int h) {
    auto* b = new Button({}, parent);
    placeTw(b, l, t, w, h);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    b->setAutoDefault(false);
    b->setBackColor(colour);
    return b;
}

}  // namespace

QLabel* addLabel(QWidget* parent, const QString& text, int l, int t, int w, int h, bool wrap) {
    auto* lb = new QLabel(text, parent);
    placeTw(lb, l, t, w, h);
    lb->setWordWrap(wrap);
    lb->setAlignment(Qt::AlignLeft | (wrap ? Qt::AlignTop : Qt::AlignVCenter));
    return lb;
}

QLineEdit* addText(QWidget* parent, int l, int t, int w, int h) {
    auto* e = new QLineEdit(parent);
    placeTw(e, l, t, w, h);
    return e;
}

QPushButton* addButton(QWidget* parent, const QString& text, int l, int t, int w, int h) {
    auto* b = new QPushButton(text, parent);
    placeTw(b, l, t, w, h);
    b->setAutoDefault(false);
    return b;
}

ColorButton* addColorSwatch(QWidget* parent, Bgr colour, int l, int t, int w, int h) {
    return addColorButton<ColorSwatchButton>(parent, colour, l, t, w, h);
}

QPushButton* addPageButton(QWidget* parent, const QString& text, int l, int t, int w, int h) {
    auto* b = addColorButton(parent, kWindowGrey, l, t, w, h);
    b->setText(text);
    b->setCheckable(true);
    return b;
}

QCheckBox* addCheck(QWidget* parent, const QString& text, int l, int t, int w, int h) {
    auto* c = new QCheckBox(text, parent);
    placeTw(c, l, t, w, h);
    return c;
}

QRadioButton* addOption(QWidget* parent, const QString& text, int l, int t, int w, int h) {
    auto* o = new WrapRadioButton(text, parent);
    placeTw(o, l, t, w, h);
    return o;
}

QGroupBox* addFrame(QWidget* parent, const QString& title, int l, int t, int w, int h) {
    auto* g = new QGroupBox(title, parent);
    placeTw(g, l, t, w, h);
    return g;
}

QComboBox* addList(QWidget* parent, int l, int t, int w, int h, const QStringList& items) {
    auto* c = new QComboBox(parent);
    placeTw(c, l, t, w, h);
    c->addItems(items);
    // Adding items to an empty combo box selects the first one; this takes the selection away
    // again.
    c->setCurrentIndex(-1);
    return c;
}

// Radio buttons with the same parent exclude each other by default. A button group of their own
// lets several independent choices share one frame; owner deletes the group.
void group(QObject* owner, std::initializer_list<QAbstractButton*> buttons) {
    auto* g = new QButtonGroup(owner);
    for (QAbstractButton* b : buttons) g->addButton(b);
}

// Number n ends at index n - 1. The list reports index changes while it is refilled, so a caller
// whose list is written through must block its signals, as DigitsPage::fillLists does.
void fillNumbers(QComboBox* list, int last) {
    list->clear();
    for (int n = 1; n <= last; ++n) list->addItem(QString::number(n));
    list->setCurrentIndex(0);
}

void loadText(QLineEdit* e, const QString& v) {
    if (e->text() != v) e->setText(v);
}
void loadBox(QCheckBox* b, int v) {
    if (checkBoxValue(b) != v) setCheckBoxValue(b, v);
}
// An index the list does not have leaves it without a selection, which is why the entries must be
// filled in before the options choose among them.
void loadList(QComboBox* c, int v) {
    if (c->currentIndex() != v) c->setCurrentIndex(v);
}
void loadOption(QAbstractButton* b, int16_t v) {
    if (v != 0 && !b->isChecked()) b->setChecked(true);
}
void loadColour(ColorButton* b, uint32_t v) { b->setBackColor(static_cast<Bgr>(v)); }

// For a file box, "data/a.zfd" gives the data folder inside the working folder. For a folder box,
// "data" gives that folder itself if it exists; if "data/old" is missing, its parent "data" is
// tried. Only that one level is tried before falling back to the working folder.
QString startFolderFor(const QString& boxText, bool boxHoldsFolder) {
    if (boxText.isEmpty()) return QDir::currentPath();
    const QFileInfo path(QDir::current(), boxText);
    const QString folder =
        boxHoldsFolder && path.isDir() ? path.absoluteFilePath() : path.absolutePath();
    return QFileInfo(folder).isDir() ? folder : QDir::currentPath();
}

}  // namespace page
}  // namespace zarumina
