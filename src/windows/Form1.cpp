/*
 * Lays out, paints and operates the fare panel as one frameless window. Positions are kept in 1x
 * pixels, and layOut multiplies them by a whole factor and adds the panel's origin. Changes of
 * cell count, zoom and full screen all take the same path: fix the window size, call layOut,
 * restore the rounded mask where it applies, then bring the menu up to date. Menu actions only
 * emit signals; the state changes when a setter is called in answer. Painting reads the factor and
 * origin that layOut stored, and fetches the background through a cached scaled picture.
 */
#include "windows/Form1.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "controls/PanelPicture.h"
#include "controls/Zoom.h"
#include "data/SettingsFile.h"
#include "platform/Fonts.h"
#include "platform/Timing.h"
#include "platform/Twips.h"
#include "platform/WindowOps.h"
#include "windows/ZoomLabel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace zarumina {
namespace {

// All the places below are 1x pixels measured from the panel's top-left corner, with one left per
// column and one top per row.
constexpr int kCellLefts[] = {59, 143, 228, 312, 396, 479};
constexpr int kCellTops[] = {128, 182, 235};
constexpr int kLabelLefts[] = {71, 155, 240, 324, 408, 493};
constexpr int kLabelTops[] = {108, 162, 215};
constexpr QRect kStopNameLine(109, 17, 432, 56);
constexpr QSize kLabelSize(52, 16);
constexpr QPoint kHiddenCell(140, 2), kHiddenLabel(79, 3);
constexpr QPoint kClockFields[] = {{363, 2}, {390, 2}};

// Rows past the third follow the third at the panel's row pitch.
int rowTop(const int (&tops)[3], size_t row) {
    // Row 3, the fourth row, has its cells at 235 + 54 = 289; row 4 has them at 343.
    return row < 3 ? tops[row] : tops[2] + static_cast<int>(row - 2) * Form1::kRowPitch;
}
// k counts from 1. Cell 20 has index 19, so it stands in column 1 of row 3, at (143, 289). Cell 0
// must not come here, as k - 1 would wrap around; layOut gives it a fixed place instead.
QPoint cellPlace(size_t k) { return {kCellLefts[(k - 1) % 6], rowTop(kCellTops, (k - 1) / 6)}; }
QPoint labelPlace(size_t k) { return {kLabelLefts[(k - 1) % 6], rowTop(kLabelTops, (k - 1) / 6)}; }

}  // namespace

Form1::Form1(ISleeper& sleeper, IClock& clock, IDigitSettingsDialog& dialog)
    : QWidget(nullptr), clock_(clock) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(kWidth, kHeight);
    // The flag has to be given again with the parent, because a plain setParent would turn the
    // menu into an ordinary child widget inside the panel.
    menu_.setParent(this, Qt::Popup);
    // paintEvent covers the whole window itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    ui.ChimeiCtl = new ChimeiCtl_DX(sleeper, this);
    ui.ChimeiCtl->setGeometry(109, 17, 432, 56);
    ui.ChimeiCtl->setBackColor(0x404040);
    ui.ChimeiCtl->setForeColor(0x80C0FF);

    const QFont labelFont = systemFont(kPGothic, 14.25, true);
    // Every cell and label up to kMaxCells is made once, whatever the panel's size. Changing the
    // size then only shows or hides them, and the pointers in ui stay valid for the panel's life.
    for (size_t k = 0; k <= kMaxCells; ++k) {
        auto* cell = new K_Degit(&dialog, this);
        auto* label = new ZoomLabel(this);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(labelFont);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
        if (k == 0 || k > kBaseCells) {
            cell->hide();
            label->hide();
        }
        // Cell 0 gets no connection, so cellDoubleClicked carries indexes from 1 up.
        if (k != 0) {
            cell->setDegitSize(2);
            cell->setDegitStyle(1);
            const int index = static_cast<int>(k);
            connect(cell, &K_Degit::DblClick, this,
                    [this, index] { emit cellDoubleClicked(index); });
        }
        cell->setUserSet(true);
        ui.Degit[k] = cell;
        ui.lblSeiriNum[k] = label;
    }
    for (size_t i = 0; i < 2; ++i) {
        ui.TimeDegit[i] = new K_Degit(&dialog, this);
        ui.TimeDegit[i]->setKeta(2);
        ui.TimeDegit[i]->hide();
    }
    // Gives every control its first place, and must follow the loops above because it goes through
    // all of their pointers.
    layOut(1, {});
    ui.Timer1.setInterval(1000);
    connect(&ui.Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);

    ui.imgRes[0] = builtInPanelPicture();
    createActions();
}

Form1::~Form1() = default;

void Form1::setTicketLabelsVisible(bool visible) {
    // Remembered so that setCellCount can give rows added later the same state. The loop stops at
    // cells_, since labels beyond it must stay hidden.
    labelsShown_ = visible;
    for (size_t i = 1; i <= static_cast<size_t>(cells_); ++i)
        ui.lblSeiriNum[i]->setVisible(visible);
}

void Form1::setTicketLabelColour(Bgr colour) {
    // Runs over all the labels, including hidden ones, so a row that comes into use already has
    // the colour.
    for (size_t i = 1; i <= kMaxCells; ++i) {
        QLabel* l = ui.lblSeiriNum[i];
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, toQColor(colour));
        l->setPalette(p);
    }
}

void Form1::setDigitColours(Bgr back, Bgr unlit, Bgr lit) {
    for (size_t i = 1; i <= kMaxCells; ++i) ui.Degit[i]->setColors(back, unlit, lit);
    for (K_Degit* d : ui.TimeDegit) d->setColors(back, unlit, lit);
}

void Form1::setCellCount(int n) {
    // Sizes outside 18, 24, 30, 36, 42 and 48 are ignored, as is the present one.
    if (!isPanelSize(n) || n == cells_) return;
    const K_Degit& last = *ui.Degit[kBaseCells];
    // Starts at cell 19, because the first 18 are in use at every size.
    for (size_t k = kBaseCells + 1; k <= kMaxCells; ++k) {
        K_Degit& cell = *ui.Degit[k];
        const bool used = k <= static_cast<size_t>(n);
        // cells_ still holds the old count here, which tells new cells from those already in use.
        // Going from 24 to 36, cells 25 to 36 take the settings of cell 18 and go blank, while 19
        // to 24 keep their fares.
        if (used && k > static_cast<size_t>(cells_)) {
            cell.setZeroMode(last.ZeroMode());
            cell.setShift(last.Shift());
            cell.setFillZero(last.FillZero());
            cell.setValue(QStringLiteral(" "));  // unlit until the display writes it
        }
        cell.setVisible(used);
        ui.lblSeiriNum[k]->setVisible(used && labelsShown_);
    }
    // Must change before the resize, as both branches work out the panel's size from it.
    cells_ = n;
    if (fullScreen_) {
        // A taller panel may need a smaller factor. On a 1920 x 1080 screen 18 cells fit at 3, but
        // 48 cells are 562 high and fit only at 1.
        showFullScreenOn(screen());
    } else {
        resizeInPlace();
    }
    refreshMenu();
}

const std::array<int, 4>& Form1::pageIntervals() {
    static const std::array<int, 4> intervals{2000, 3000, 5000, 10000};
    return intervals;
}

void Form1::setPageInterval(int ms) {
    // Negative times become 0, which means no paging. A time that is not among the menu's choices
    // is kept, but no entry is ticked for it.
    pageIntervalMs_ = std::max(0, ms);
    refreshMenu();
}

void Form1::setPageMark(const QString& mark) {
    if (mark == pageMark_) return;
    pageMark_ = mark;
    // Only the corner changes: the panel's picture under the rest is not drawn again.
    update(pageMarkRect());
}

QRect Form1::pageMarkRect() const {
    const QRect panel = panelRect();
    // QRect's right and bottom are the last pixel inside, not one past it. At 1x with 18 cells
    // they are 581 and 291, so the mark's corner lies at (521, 274) and is 54 x 12.
    return {panel.right() - 60 * drawn_, panel.bottom() - 17 * drawn_, 54 * drawn_, 12 * drawn_};
}

void Form1::stopClock() {
    ui.Timer1.stop();
    for (K_Degit* d : ui.TimeDegit) d->setValue(QString());
}

void Form1::resumeClock() {
    // isVisibleTo asks whether the field itself is hidden, so the answer does not depend on the
    // panel being on screen. The fields stay blank until the first tick, one second after the
    // start.
    if (ui.TimeDegit[0]->isVisibleTo(this)) ui.Timer1.start();
}

void Form1::setPicture(const QImage& p) {
    // The scaled copy is not cleared here: pictureAtScale sees from the cache key that its source
    // has changed.
    picture_ = p;
    update();
}

void Form1::GetFormInfo(PanelPosition& p) const {
    // In full screen pos() is the screen's corner, which must not be saved as the panel's place.
    const QPoint place = fullScreen_ ? normalPlace_ : pos();
    p.Left = place.x() * kTwipsPerPixel;
    p.Top = place.y() * kTwipsPerPixel;
}

void Form1::SetFormInfo(const PanelPosition& p) {
    const QPoint place = fromTwips(p.Left, p.Top);
    moveToSavedPlace(*this, place);
}

void Form1::changeEvent(QEvent* e) {
    // This event comes on losing activation as well as on gaining it; the second test lets only
    // the gain through.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) restoreMinimisedWindows();
    QWidget::changeEvent(e);
}

void Form1::shapeOutline() {
    // Noted even in full screen, so that leaveFullScreen knows to apply the outline. The mask has
    // fixed pixel dimensions and must be made again after each resize.
    shaped_ = true;
    if (fullScreen_) return;  // given back when full screen ends
    setMask(roundRectRegion(0, 0, width(), height(), 3 * drawn_, 3 * drawn_));
}

void Form1::Timer1_Timer() {
    const QString t = clock_.now().time().toString(QStringLiteral("HH:mm:ss"));
    // From "08:05:30" the fields receive 8 and 5; the seconds are not shown.
    ui.TimeDegit[0]->setValue(t.left(2).toInt());
    ui.TimeDegit[1]->setValue(t.mid(3, 2).toInt());
}

void Form1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (fullScreen_) p.fillRect(rect(), Qt::black);
    // The window's grey shows where a picture smaller than the panel leaves room.
    p.fillRect(panelRect(), QColor(0xC0, 0xC0, 0xC0));
    // Keeps a picture larger than the panel from spilling onto the black surround.
    p.setClipRect(panelRect());
    p.drawImage(origin_, pictureAtScale());
    if (!pageMark_.isEmpty()) {
        // Small white text in the rim's corner, below the last row of cells.
        QFont f = systemFont(kGothic, 7, true);
        // A pixel size replaces the point size given above, so the mark grows with the panel and
        // fits the rectangle from pageMarkRect whatever the screen's DPI.
        f.setPixelSize(10 * drawn_);
        p.setFont(f);
        p.setPen(Qt::white);
        const QRect corner = pageMarkRect();
        p.fillRect(corner, Qt::black);
        p.drawText(corner, Qt::AlignRight | Qt::AlignVCenter, pageMark_);
    }
}

const QImage& Form1::pictureAtScale() {
    // The built-in picture (in whichever backlight state it was chosen) is drawn anew at
    // this size and height; a picture from a file has only its pixels, which grow by
    // whole factors.
    const bool builtIn =
        std::any_of(ui.imgRes.begin(), ui.imgRes.end(),
                    [&](const QImage& i) {
                        // Null images share the cache key 0, so without the null test an unset
                        // picture would match an unset entry of imgRes and count as built in.
                        return !picture_.isNull() && i.cacheKey() == picture_.cacheKey();
                    }) &&
        picture_.size() == QSize(kWidth, kHeight - 1);
    // The stored picture can be used as it is, except that a built-in one is made for 18 cells and
    // has to be drawn taller for more rows.
    if (drawn_ == 1 && devicePixelRatioF() == 1 && (!builtIn || cells_ == kBaseCells))
        return picture_;
    // The built-in picture is one pixel shorter than the panel: with 24 cells the panel is 582 x
    // 346 and the picture 582 x 345.
    const QSize drawnSize = builtIn ? panelSize(cells_) - QSize(0, 1) : picture_.size();
    // The copy depends on the source picture, the device pixel ratio and the size. A change in one
    // of them makes it again; leaving a test out would show a stale background.
    if (scaled_.isNull() || scaledFrom_ != picture_.cacheKey() ||
        scaled_.devicePixelRatio() != devicePixelRatioF() ||
        scaled_.deviceIndependentSize() != QSizeF(drawnSize * drawn_)) {
        if (builtIn) {
            scaled_ = builtInPanelPicture(drawn_, devicePixelRatioF(), cells_);
        } else if (!picture_.isNull()) {
            // Scaled to device pixels, then marked with the ratio so that it paints at the logical
            // size. At factor 2 on a ratio of 2, a width of 582 becomes 2328 pixels and covers
            // 1164 logical ones.
            const qreal scale = drawn_ * devicePixelRatioF();
            scaled_ = picture_.scaled(picture_.size() * scale, Qt::IgnoreAspectRatio,
                                      Qt::FastTransformation);
            scaled_.setDevicePixelRatio(devicePixelRatioF());
        } else {
            scaled_ = QImage();
        }
        scaledFrom_ = picture_.cacheKey();
    }
    return scaled_;
}

void Form1::mousePressEvent(QMouseEvent* e) {
    // A right-button press does nothing by itself: the menu comes with its release, when
    // the mouse has not moved away in between (a right drag opens nothing).
    if (e->button() == Qt::RightButton) {
        rightPress_ = e->position().toPoint();
        return;
    }
    // Presses on the cells, labels and the stop-name line reach here when those controls
    // pass them on; only the panel's own surface drags the window (not a full screen).
    if (childAt(e->position().toPoint())) return;
    if (e->button() == Qt::LeftButton && !fullScreen_) drag_.press(*e);
}

void Form1::mouseMoveEvent(QMouseEvent* e) {
    if (!fullScreen_) drag_.move(*e);
}

void Form1::mouseReleaseEvent(QMouseEvent* e) {
    drag_.release(*e);
    // Without a right press noted on this window, a release opens nothing.
    if (e->button() != Qt::RightButton || !rightPress_) return;
    const QPoint moved = e->position().toPoint() - *rightPress_;
    rightPress_.reset();
    if (moved.manhattanLength() < QApplication::startDragDistance())
        contextMenu().popup(e->globalPosition().toPoint());
}

// ---- Size and full screen

void Form1::layOut(int k, QPoint origin) {
    // Stored for paintEvent, panelRect, pageMarkRect and shapeOutline, which must agree with the
    // controls' places. The window's own size is the caller's task.
    drawn_ = k;
    origin_ = origin;
    auto at = [&](QPoint p) { return origin + p * k; };
    ui.ChimeiCtl->setZoom(k);
    ui.ChimeiCtl->move(at(kStopNameLine.topLeft()));
    // Hidden cells are placed too, so setCellCount can show them at once. At factor 2 with the
    // origin at (0, 0), cell 8 goes from (143, 182) to (286, 364).
    for (size_t i = 0; i <= kMaxCells; ++i) {
        ui.Degit[i]->setZoom(k);
        ui.Degit[i]->move(at(i == 0 ? kHiddenCell : cellPlace(i)));
        // The cast holds because the constructor fills this array with ZoomLabel objects only.
        auto* label = static_cast<ZoomLabel*>(ui.lblSeiriNum[i]);
        label->setZoom(k);
        label->setGeometry(QRect(at(i == 0 ? kHiddenLabel : labelPlace(i)), kLabelSize * k));
    }
    for (size_t i = 0; i < 2; ++i) {
        ui.TimeDegit[i]->setZoom(k);
        ui.TimeDegit[i]->move(at(kClockFields[i]));
    }
    update();
}

void Form1::setZoom(int k) {
    // Limits the factor to the user's range, but does not test it against the screen; the menu's
    // actions do that before they ask.
    k = std::clamp(k, 1, kMaxUserZoom);
    if (fullScreen_) return;
    zoom_ = k;
    resizeInPlace();
    refreshMenu();
}

void Form1::resizeInPlace() {
    const QPoint place = pos();
    setFixedSize(panelSize(cells_) * zoom_);
    layOut(zoom_, {});
    // Comes after layOut, since the outline is computed from the new window size and drawn_.
    if (shaped_) shapeOutline();
    move(place);  // the top-left corner stays where it is
}

int Form1::fittingZoom(QSize area, int cells) {
    const QSize size = panelSize(cells);
    // Whole division rounds down, so the panel never exceeds the area unless the factor has been
    // raised to 1. An area of 1366 x 768 gives 2 for 18 cells; 500 x 400 gives 0, which becomes 1.
    const int k = std::min(area.width() / size.width(), area.height() / size.height());
    return std::clamp(k, 1, kMaxZoom);
}

int Form1::largestZoom() const {
    QSize area = zoomArea_;
    if (area.isEmpty()) {
        const QScreen* s = screen();
        // With no screen to measure, the user's whole range is allowed.
        if (!s) return kMaxUserZoom;
        area = s->availableGeometry().size();
    }
    return std::min(fittingZoom(area, cells_), kMaxUserZoom);
}

void Form1::setZoomArea(QSize area) {
    // Only changes what the menu offers; the present zoom stays, even if it is larger than the new
    // area allows.
    zoomArea_ = area;
    refreshMenu();
}

QRect Form1::panelRect() const { return {origin_, panelSize(cells_) * drawn_}; }

void Form1::showFullScreenOn(QScreen* screen) {
    if (!screen) screen = this->screen();
    if (!screen) return;
    // Saved only on entering. A later call, for another screen or a new cell count, would
    // otherwise replace the normal place with the full-screen corner.
    if (!fullScreen_) normalPlace_ = pos();
    fullScreen_ = true;
    const QRect area = screen->geometry();
    const int k = fittingZoom(area.size(), cells_);
    const QSize size = panelSize(cells_) * k;
    // The rounded mask would cut away the black surround.
    clearMask();
    setFixedSize(area.size());
    // On 1920 x 1080 with 18 cells the factor is 3 and the panel 1746 x 876, so its origin is (87,
    // 102).
    layOut(k, {(area.width() - size.width()) / 2, (area.height() - size.height()) / 2});
    // There is no window handle before the native window has been created.
    if (QWindow* w = windowHandle()) w->setScreen(screen);
    move(area.topLeft());
    // showFullScreen would also show a hidden panel, so a hidden one only gets its geometry and
    // state.
    if (isVisible()) showFullScreen();
    refreshMenu();
}

void Form1::leaveFullScreen() {
    if (!fullScreen_) return;
    // Cleared before shapeOutline is called, which would otherwise return without setting the
    // mask.
    fullScreen_ = false;
    if (isVisible()) showNormal();
    // zoom_ was left alone during full screen, so it still holds the user's factor.
    setFixedSize(panelSize(cells_) * zoom_);
    layOut(zoom_, {});
    if (shaped_) shapeOutline();
    move(normalPlace_);
    refreshMenu();
}

QImage Form1::snapshot() {
    const QImage shown = grab(panelRect()).toImage().convertToFormat(QImage::Format_ARGB32);
    const QRegion outline = mask();
    // No mask is set in full screen or before shapeOutline, and the opaque picture is returned
    // whole.
    if (outline.isEmpty()) return shown;
    // The panel's pixels inside its outline, transparent ones outside (the outline is in
    // the window's logical pixels, the picture has the device's).
    QImage img(shown.size(), QImage::Format_ARGB32);
    // Set before the painter starts, so that its clip and drawing use logical pixels like the
    // mask.
    img.setDevicePixelRatio(shown.devicePixelRatio());
    img.fill(Qt::transparent);
    QPainter p(&img);
    // The mask is in window coordinates, while the picture begins at the panel's corner.
    p.setClipRegion(outline.translated(-origin_));
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, shown);
    p.end();
    return img;
}

const std::array<Form1::LedPreset, 4>& Form1::ledPresets() {
    // The colours of the lamps of real displays (BGR): amber, orange, yellow-green, and
    // white LEDs, whose light is slightly bluish.
    static const std::array<LedPreset, 4> presets{{
        {u"アンバー", 0x00B0FF},
        {u"オレンジ", 0x0070FF},
        {u"黄緑", 0x00FFAA},
        {u"白", 0xFFF4F0},
    }};
    return presets;
}

void Form1::createActions() {
    Actions& a = actions_;
    auto action = [this](const QString& text, std::initializer_list<QKeySequence> keys = {}) {
        auto* act = new QAction(text, this);
        act->setShortcuts(QList<QKeySequence>(keys));
        addAction(act);  // its keys work while the panel has focus
        return act;
    };
    // The plus sign shares its key with = on US keyboards and with ; on Japanese ones, so these
    // shortcuts work without Shift.
    a.zoomIn = action(QStringLiteral("拡大"), {QKeySequence(Qt::CTRL | Qt::Key_Plus),
                                               QKeySequence(Qt::CTRL | Qt::Key_Equal),
                                               QKeySequence(Qt::CTRL | Qt::Key_Semicolon)});
    // The screen may have changed since the menu was last made: each key asks again.
    connect(a.zoomIn, &QAction::triggered, this, [this] {
        if (zoom_ < largestZoom()) emit zoomRequested(zoom_ + 1);
    });
    a.zoomOut = action(QStringLiteral("縮小"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    connect(a.zoomOut, &QAction::triggered, this, [this] {
        if (zoom_ > 1) emit zoomRequested(zoom_ - 1);
    });
    a.zoomReset = action(QStringLiteral("等倍"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
    connect(a.zoomReset, &QAction::triggered, this, [this] { emit zoomRequested(1); });
    for (int k = 1; k <= kMaxUserZoom; ++k) {
        QAction* act = action(QStringLiteral("%1 倍").arg(k));
        act->setCheckable(true);
        connect(act, &QAction::triggered, this, [this, k] {
            if (k <= largestZoom()) emit zoomRequested(k);
        });
        a.zoomTo[static_cast<size_t>(k - 1)] = act;
    }
    a.fullScreen = action(QStringLiteral("全画面表示"), {QKeySequence(Qt::Key_F11)});
    connect(a.fullScreen, &QAction::triggered, this, [this] {
        if (fullScreen_)
            emit fullScreenLeaveRequested();
        else
            emit fullScreenRequested(nullptr);
    });
    // refreshMenu disables this action outside full screen, and its Escape key goes dead with it.
    a.leaveFullScreen = action(QStringLiteral("全画面表示を終了"), {QKeySequence(Qt::Key_Escape)});
    connect(a.leaveFullScreen, &QAction::triggered, this,
            [this] { emit fullScreenLeaveRequested(); });
    a.copyPicture = action(QStringLiteral("画像をコピー"));
    connect(a.copyPicture, &QAction::triggered, this, [this] { emit copyPictureRequested(); });
    a.savePicture = action(QStringLiteral("画像を保存..."));
    connect(a.savePicture, &QAction::triggered, this, [this] { emit savePictureRequested(); });

    menu_.addAction(a.zoomIn);
    menu_.addAction(a.zoomOut);
    for (QAction* act : a.zoomTo) menu_.addAction(act);
    menu_.addSeparator();
    menu_.addAction(a.fullScreen);
    a.screens = menu_.addMenu(QStringLiteral("全画面表示する画面"));
    menu_.addAction(a.leaveFullScreen);
    a.sizes = menu_.addMenu(QStringLiteral("運賃表のサイズ"));
    for (size_t i = 0; i < a.sizeTo.size(); ++i) {
        // The six entries give 18, 24, 30, 36, 42 and 48, each accepted by isPanelSize.
        const int n = kBaseCells + 6 * static_cast<int>(i);
        QAction* act = a.sizes->addAction(QStringLiteral("%1 コマ").arg(n));
        act->setCheckable(true);
        connect(act, &QAction::triggered, this, [this, n] { emit cellCountRequested(n); });
        a.sizeTo[i] = act;
    }
    a.pages = menu_.addMenu(QStringLiteral("ページ切替"));
    for (size_t i = 0; i < a.pageTo.size(); ++i) {
        // There is one more entry than there are intervals; the last falls through to 0, the
        // choice without paging.
        const int ms = i < pageIntervals().size() ? pageIntervals()[i] : 0;
        QAction* act = a.pages->addAction(ms > 0 ? QStringLiteral("%1 秒ごと").arg(ms / 1000)
                                                 : QStringLiteral("ページ切替しない"));
        act->setCheckable(true);
        connect(act, &QAction::triggered, this, [this, ms] { emit pageIntervalRequested(ms); });
        a.pageTo[i] = act;
    }
    menu_.addSeparator();
    a.leds = menu_.addMenu(QStringLiteral("LEDの色"));
    for (size_t i = 0; i < ledPresets().size(); ++i) {
        QAction* act = a.leds->addAction(QString::fromUtf16(ledPresets()[i].name));
        const int preset = static_cast<int>(i);
        connect(act, &QAction::triggered, this, [this, preset] { emit ledPresetChosen(preset); });
    }
    menu_.addSeparator();
    menu_.addAction(a.copyPicture);
    menu_.addAction(a.savePicture);
    menu_.addSeparator();
    QAction* drive = menu_.addAction(QStringLiteral("自動運行..."));
    connect(drive, &QAction::triggered, this, [this] { emit driveRequested(); });
    QAction* remote = menu_.addAction(QStringLiteral("リモート操作..."));
    connect(remote, &QAction::triggered, this, [this] { emit remoteControlRequested(); });
    // Has to come last, as it uses the action pointers set above.
    refreshMenu();
}

// Derives every tick and enabled state from the members, so setters call it after changing them.
// setChecked does not raise triggered, so no request is sent from here.
void Form1::refreshMenu() {
    Actions& a = actions_;
    // A zoom that would not fit the screen is not offered.
    const int largest = largestZoom();
    for (int k = 1; k <= kMaxUserZoom; ++k) {
        QAction* act = a.zoomTo[static_cast<size_t>(k - 1)];
        act->setChecked(k == zoom_);
        act->setEnabled(!fullScreen_ && k <= largest);
    }
    for (size_t i = 0; i < a.sizeTo.size(); ++i)
        a.sizeTo[i]->setChecked(kBaseCells + 6 * static_cast<int>(i) == cells_);
    for (size_t i = 0; i < a.pageTo.size(); ++i) {
        const int ms = i < pageIntervals().size() ? pageIntervals()[i] : 0;
        a.pageTo[i]->setChecked(ms == pageIntervalMs_);
    }
    a.zoomIn->setEnabled(!fullScreen_ && zoom_ < largest);
    a.zoomOut->setEnabled(!fullScreen_ && zoom_ > 1);
    a.zoomReset->setEnabled(!fullScreen_);
    a.leaveFullScreen->setEnabled(fullScreen_);
    a.leaveFullScreen->setVisible(fullScreen_);
    a.fullScreen->setText(fullScreen_ ? QStringLiteral("全画面表示を終了")
                                      : QStringLiteral("全画面表示"));
}

QMenu& Form1::contextMenu() {
    // One entry per screen, as the screens are now.
    QMenu* screens = actions_.screens;
    // Removes the entries of the previous opening, which would otherwise pile up.
    screens->clear();
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        QAction* act = screens->addAction(
            QStringLiteral("%1 (%2×%3)").arg(s->name()).arg(g.width()).arg(g.height()));
        // The screen may go away while the menu is open.
        connect(act, &QAction::triggered, this, [this, screen = QPointer<QScreen>(s)] {
            if (screen) emit fullScreenRequested(screen);
        });
    }
    // A click toggles a checkable entry by itself, even when the request changes nothing, so the
    // ticks are set again before the menu is shown.
    refreshMenu();
    return menu_;
}

void Form1::contextMenuEvent(QContextMenuEvent* e) {
    // The mouse's request (which some window systems send with the press) is the right
    // click's, answered on release above; the menu key opens the menu at once. Neither
    // waits for the menu.
    e->accept();
    if (e->reason() != QContextMenuEvent::Mouse) contextMenu().popup(e->globalPos());
}

}  // namespace zarumina
