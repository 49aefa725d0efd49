#include "controls/K_Degit.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "controls/SegmentFace.h"
#include "controls/Zoom.h"

namespace zarumina {

namespace {

// The faces are drawn at their bold weight, and characters follow each other at exactly
// one cell width (no extra spacing), so that the row of "8" and the shown text fall on
// the same cells.
constexpr int kCharExtra = 0;

// A value is a number when it holds one of the arithmetic types; a Boolean, a text or
// nothing is not.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Char:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

bool isFloating(const QVariant& v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// The decimal parts of a numeric value: sign, whole digits, fraction digits.
struct Decimal {
    bool negative = false;
    QString whole;     // at least one digit
    QString fraction;  // possibly empty
};

// A text reads as a number when it is a decimal number with an optional sign and decimal
// point, optionally surrounded by spaces: "00012", " 5", "-1", "+3", "2.5", "7.", ".5".
// Anything else ("", " ", "1,000", "1e3", "abc", "0x10") is a text and never equals 0 or
// -1. Only the ASCII digits count ("５" is a text), and one line break may end the text.
// Read by hand rather than by a pattern: every cell drawn asks, and a pattern engine
// would cost the start its library and its compiled pattern.
std::optional<Decimal> decimalOfText(QStringView s) {
    qsizetype end = s.size();
    if (end > 0 && s[end - 1] == u'\n') --end;
    qsizetype i = 0;
    while (i < end && s[i] == u' ') ++i;
    while (end > i && s[end - 1] == u' ') --end;
    Decimal d;
    if (i < end && (s[i] == u'+' || s[i] == u'-')) d.negative = s[i++] == u'-';
    auto digits = [&] {
        const qsizetype from = i;
        while (i < end && s[i] >= u'0' && s[i] <= u'9') ++i;
        return s.sliced(from, i - from);
    };
    const QStringView whole = digits();
    QStringView fraction;
    const bool point = i < end && s[i] == u'.';
    if (point) {
        ++i;
        fraction = digits();
    }
    if (i != end || (whole.isEmpty() && fraction.isEmpty())) return std::nullopt;
    d.whole = whole.isEmpty() ? QStringLiteral("0") : whole.toString();
    d.fraction = fraction.toString();
    return d;
}

std::optional<Decimal> decimalOf(const QVariant& v) {
    if (isNumber(v)) {
        Decimal d;
        if (isFloating(v)) {
            const double x = v.toDouble();
            if (!std::isfinite(x)) return std::nullopt;
            d.negative = std::signbit(x) && x != 0.0;
            // 'f' with enough places prints the stored binary value exactly enough for
            // rounding at the first fraction digit.
            const QString text = QString::number(std::fabs(x), 'f', 17);
            const qsizetype dot = text.indexOf(u'.');
            d.whole = text.left(dot);
            d.fraction = text.mid(dot + 1);
        } else if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong) {
            d.whole = QString::number(v.toULongLong());
        } else {
            const qlonglong n = v.toLongLong();
            d.negative = n < 0;
            d.whole = QString::number(n).remove(u'-');
        }
        return d;
    }
    if (v.typeId() != QMetaType::QString) return std::nullopt;
    return decimalOfText(v.toString());
}

// Numeric comparison with a small whole number; false for every non-numeric value.
bool equals(const QVariant& v, int n) {
    if (isNumber(v)) return isFloating(v) ? v.toDouble() == n : v.toLongLong() == n;
    if (!decimalOf(v)) return false;
    return v.toString().trimmed().toDouble() == n;
}

bool isEmptyText(const QVariant& v) {
    return !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// The text a value prints as when nothing pads it.
QString textOf(const QVariant& v) {
    if (isFloating(v)) {
        const double x = v.toDouble();
        if (x == std::trunc(x) && std::fabs(x) < 1e15) return QString::number(x, 'f', 0);
        return QString::number(x, 'g', 15);
    }
    return v.toString();
}

// A whole number of at least digits digits: the fraction rounds with halves away from
// zero, the minus sign stays in front (-1 with 2 digits -> "-01"), and a value that rounds
// to zero carries no sign.
QString zeroFilled(Decimal d, int digits) {
    QString whole = d.whole;
    if (!d.fraction.isEmpty() && d.fraction.front() >= u'5') {
        qsizetype i = whole.size() - 1;
        while (i >= 0 && whole[i] == u'9') whole[i--] = u'0';
        if (i < 0)
            whole.prepend(u'1');
        else
            whole[i] = QChar(whole[i].unicode() + 1);
    }
    qsizetype lead = 0;
    while (lead < whole.size() - 1 && whole[lead] == u'0') ++lead;
    whole.remove(0, lead);
    const bool negative = d.negative && whole != u"0";
    whole = whole.rightJustified(digits, u'0');
    return negative ? u'-' + whole : whole;
}

}  // namespace

K_Degit::K_Degit(IDigitSettingsDialog* dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A new control already has the size and look of its default values (four dark cells
    // of size 0), so that one placed without further settings never shows an empty box.
    resizeToCells();
    DrawDegit();
}

K_Degit::Geometry K_Degit::geometry(int degitSize) {
    switch (degitSize) {
        case 1:
            return {17, 26, 24};
        case 2:
            return {19, 29, 27};
        case 3:
            return {11, 15, 14};
        default:
            return {13, 20, 18};
    }
}

// The colour setters redraw only on a real change: the unlit row behind the digits is
// drawn again from scratch when the background or the unlit colour changes, the most
// costly drawing of the control, and the settings load and SetProp set every colour of
// every cell.
void K_Degit::setBaseForeColor(Bgr c) { setColors(backColor_, c, degitForeColor_); }

void K_Degit::setDegitForeColor(Bgr c) { setColors(backColor_, baseForeColor_, c); }

void K_Degit::setColors(Bgr back, Bgr baseFore, Bgr degitFore) {
    if (back == backColor_ && baseFore == baseForeColor_ && degitFore == degitForeColor_) return;
    backColor_ = back;
    baseForeColor_ = baseFore;
    degitForeColor_ = degitFore;
    DrawDegit();
}

void K_Degit::setFillZero(int16_t v) { fillZero_ = std::min(v, keta_); }

void K_Degit::setZeroMode(int16_t v) { zeroMode_ = v >= 4 ? int16_t{0} : v; }

void K_Degit::setShift(int16_t v) {
    v = std::min<int16_t>(v, static_cast<int16_t>(keta_ - 1));
    shift_ = std::max<int16_t>(v, 0);
}

void K_Degit::setKeta(int16_t v) {
    keta_ = (v <= 0 || v >= 16) ? int16_t{4} : v;
    resizeToCells();
    DrawDegit();
}

void K_Degit::setDegitSize(int16_t v) {
    degitSize_ = (v >= 1 && v <= 3) ? v : int16_t{0};
    resizeToCells();
    DrawDegit();
}

void K_Degit::setDegitStyle(int16_t v) {
    degitStyle_ = v;
    DrawDegit();
}

void K_Degit::setValue(const QVariant& v) {
    value_ = v;
    DrawDegit();
}

void K_Degit::setBackColor(Bgr c) { setColors(c, baseForeColor_, degitForeColor_); }

void K_Degit::ResetDegit(bool lit) {
    const int16_t shift = shift_, zeroMode = zeroMode_, fillZero = fillZero_;
    setShift(0);
    setZeroMode(0);
    setFillZero(0);
    setValue(lit ? QString(keta_, u'8') : QString());
    setShift(shift);
    setZeroMode(zeroMode);
    setFillZero(fillZero);
}

int32_t K_Degit::ShowSetDlg() {
    int16_t zeroMode = zeroMode_, shift = shift_, fillZero = fillZero_;
    const int32_t result =
        dialog_ ? dialog_->Call_dlg100(this, keta_, zeroMode, shift, fillZero) : 0;
    // Taken back as the dialog left them, without the assignment rules.
    zeroMode_ = zeroMode;
    shift_ = shift;
    fillZero_ = fillZero;
    DrawDegit();
    return result;
}

QString K_Degit::shownCells() const { return cells_; }

QString K_Degit::shownText(const QVariant& value, int zeroMode, int fillZero, int shift, int keta) {
    if (keta <= 0) return {};
    QVariant v = value;
    const bool empty = isEmptyText(v);
    switch (zeroMode) {
        case 0:
            if (empty || equals(v, 0)) v = QString();
            break;
        case 1:
            if (empty || equals(v, 0)) v = 0;
            break;
        case 2:
            if (equals(v, -1))
                v = 0;
            else if (equals(v, 0))
                v = QString();
            break;
        case 3:
            if (empty || equals(v, 0) || equals(v, -1)) v = 0;
            break;
        default:
            break;
    }

    QString text;
    const std::optional<Decimal> decimal = decimalOf(v);
    if (decimal && fillZero > 0) {
        // Padding beyond keta digits only adds zeros that fall off the left end (and the
        // minus sign with them), so keta bounds the work for any stored value.
        text = zeroFilled(*decimal, std::min(fillZero, keta));
    } else {
        text = textOf(v);
    }
    if (shift > 0) text += QString(std::min(shift, keta), u' ');
    return text.right(keta);
}

void K_Degit::setZoom(int k) {
    k = std::clamp(k, 1, kMaxZoom);
    if (k == zoom_) return;
    zoom_ = k;
    resizeToCells();
    DrawDegit();
}

void K_Degit::resizeToCells() {
    const Geometry g = geometry(degitSize_);
    setFixedSize(g.cellWidth * keta_ * zoom_, g.height * zoom_);
}

void K_Degit::DrawDegit() {
    Drawn next{shownText(value_, zeroMode_, fillZero_, shift_, keta_),
               backColor_,
               baseForeColor_,
               degitForeColor_,
               degitSize_,
               degitStyle_,
               keta_,
               zoom_};
    // A face that would come out as it is (the same fare again, a blank cell cleared
    // again) is neither drawn nor painted again.
    if (next == drawn_) return;
    drawn_ = std::move(next);
    cells_ = drawn_.shown.rightJustified(keta_, u' ');
    faceStale_ = true;
    update();
}

const QImage& K_Degit::face() const {
    // A window moved to a screen of another pixel ratio draws its face anew there.
    if (faceStale_ || face_.devicePixelRatio() != devicePixelRatioF()) renderFace();
    return face_;
}

// The face is drawn in the control's 1x pixels through a painter scaled by the zoom and
// the device pixel ratio, so the aliased segment edges fall on device pixels at any size.
void K_Degit::renderFace() const {
    const Drawn& d = drawn_;
    const Geometry g = geometry(d.degitSize);
    const SegmentFace::Style style = SegmentFace::styleFor(d.degitStyle);
    if (!segmentFace_ || segmentFace_->style() != style || segmentFace_->advance() != g.cellWidth ||
        segmentFace_->cellHeight() != g.height)
        segmentFace_.emplace(style, g.cellWidth, g.height);

    // The background with Keta() dark "8"s changes only with the colours, the face and the
    // size; each value is drawn over a copy of it.
    const qreal ratio = devicePixelRatioF();
    const qreal scale = d.zoom * ratio;
    const int baseWidth = g.cellWidth * d.keta;
    const DarkRowKey key{d.back, d.baseFore, d.degitSize, d.degitStyle, d.keta, d.zoom, ratio};
    if (darkRow_.isNull() || darkRowKey_ != key) {
        darkRow_ = QImage(static_cast<int>(std::ceil(baseWidth * scale)),
                          static_cast<int>(std::ceil(g.height * scale)), QImage::Format_RGB32);
        darkRow_.setDevicePixelRatio(ratio);
        darkRow_.fill(toQColor(d.back));
        QPainter p(&darkRow_);
        p.scale(d.zoom, d.zoom);
        segmentFace_->drawText(p, {0, 0}, QString(d.keta, u'8'), toQColor(d.baseFore), kCharExtra);
        darkRowKey_ = key;
    }
    // The face starts as a copy of that row, into its own pixels when it has them (no
    // allocation for each value).
    if (face_.size() == darkRow_.size() && face_.format() == darkRow_.format() &&
        face_.bytesPerLine() == darkRow_.bytesPerLine()) {
        std::memcpy(face_.bits(), darkRow_.constBits(),
                    static_cast<size_t>(darkRow_.sizeInBytes()));
        face_.setDevicePixelRatio(ratio);
    } else {
        face_ = darkRow_.copy();
    }

    const int shownWidth = static_cast<int>(d.shown.size()) * (g.cellWidth + kCharExtra);
    const int left = baseWidth - shownWidth;
    const int wholeScale = static_cast<int>(scale);
    if (scale == wholeScale) {
        // At a whole scale every cell falls on whole device pixels: the lit segments are
        // filled from runs made once for the face, the same pixels the polygons give.
        bool anyLit = false;
        for (QChar c : d.shown) anyLit = anyLit || SegmentFace::segmentsOf(c) != 0;
        if (anyLit) {
            if (!segmentRuns_ || segmentRuns_->style() != style ||
                segmentRuns_->advance() != g.cellWidth || segmentRuns_->cellHeight() != g.height ||
                segmentRuns_->scale() != wholeScale)
                segmentRuns_.emplace(*segmentFace_, wholeScale);
            const QRgb lit = toQColor(d.degitFore).rgb();
            for (qsizetype i = 0; i < d.shown.size(); ++i) {
                const int x =
                    (left + static_cast<int>(i) * (g.cellWidth + kCharExtra)) * wholeScale;
                segmentRuns_->fill(face_, {x, 0}, SegmentFace::segmentsOf(d.shown[i]), lit);
            }
        }
    } else {
        QPainter p(&face_);
        p.scale(d.zoom, d.zoom);
        segmentFace_->drawText(p, {left, 0}, d.shown, toQColor(d.degitFore), kCharExtra);
    }
    faceStale_ = false;
}

void K_Degit::paintEvent(QPaintEvent*) {
    const QImage& shown = face();
    QPainter p(this);
    p.drawImage(0, 0, shown);
}

void K_Degit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit DblClick();
}

}  // namespace zarumina
