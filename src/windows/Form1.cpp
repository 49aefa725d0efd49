#include "windows/Form1.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "controls/PanelPicture.h"
#include "data/SettingsFile.h"
#include "platform/Fonts.h"
#include "platform/Timing.h"
#include "platform/Widgets.h"
#include "platform/WindowOps.h"

#include <QMouseEvent>
#include <QPainter>

namespace zarumina {
namespace {

constexpr int kCellLefts[] = {59, 143, 228, 312, 396, 479};
constexpr int kCellTops[] = {128, 182, 235};
constexpr int kLabelLefts[] = {71, 155, 240, 324, 408, 493};
constexpr int kLabelTops[] = {108, 162, 215};

}  // namespace

Form1::Form1(ISleeper& sleeper, IClock& clock, IDigitSettingsDialog& dialog)
    : QWidget(nullptr), clock_(clock) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);

    ui.ChimeiCtl = new ChimeiCtl_DX(sleeper, this);
    ui.ChimeiCtl->setGeometry(109, 17, 432, 56);
    ui.ChimeiCtl->setBackColor(0x404040);
    ui.ChimeiCtl->setForeColor(0x80C0FF);

    const QFont labelFont = systemFont(kPGothic, 14.25, true);
    for (size_t k = 0; k <= 18; ++k) {
        auto* cell = new K_Degit(&dialog, this);
        auto* label = new QLabel(this);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(labelFont);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
        if (k == 0) {
            cell->move(140, 2);
            cell->hide();
            label->setGeometry(79, 3, 52, 16);
            label->hide();
        } else {
            const size_t col = (k - 1) % 6, row = (k - 1) / 6;
            cell->setDegitSize(2);
            cell->setDegitStyle(1);
            cell->move(kCellLefts[col], kCellTops[row]);
            label->setGeometry(kLabelLefts[col], kLabelTops[row], 52, 16);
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
        ui.TimeDegit[i]->move(i == 0 ? 363 : 390, 2);
        ui.TimeDegit[i]->hide();
    }
    ui.Timer1.setInterval(1000);
    connect(&ui.Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);

    ui.imgRes[0] = builtInPanelPicture();
}

Form1::~Form1() = default;

void Form1::setTicketLabelsVisible(bool visible) {
    for (size_t i = 1; i <= 18; ++i) ui.lblSeiriNum[i]->setVisible(visible);
}

void Form1::setTicketLabelColour(Bgr colour) {
    for (size_t i = 1; i <= 18; ++i) {
        QLabel* l = ui.lblSeiriNum[i];
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, toQColor(colour));
        l->setPalette(p);
    }
}

void Form1::setDigitColours(Bgr back, Bgr unlit, Bgr lit) {
    for (size_t i = 1; i <= 18; ++i) ui.Degit[i]->setColors(back, unlit, lit);
    for (K_Degit* d : ui.TimeDegit) d->setColors(back, unlit, lit);
}

void Form1::stopClock() {
    ui.Timer1.stop();
    for (K_Degit* d : ui.TimeDegit) d->setValue(QString());
}

void Form1::resumeClock() {
    if (ui.TimeDegit[0]->isVisibleTo(this)) ui.Timer1.start();
}

void Form1::setPicture(const QImage& p) {
    picture_ = p;
    update();
}

void Form1::GetFormInfo(PanelPosition& p) const {
    p.Left = x() * kTwipsPerPixel;
    p.Top = y() * kTwipsPerPixel;
}

void Form1::SetFormInfo(const PanelPosition& p) {
    const QPoint place = fromTwips(p.Left, p.Top);
    moveToSavedPlace(*this, place);
}

void Form1::shapeOutline() { setMask(roundRectRegion(0, 0, width(), height(), 3, 3)); }

void Form1::Timer1_Timer() {
    const QString t = clock_.now().time().toString(QStringLiteral("HH:mm:ss"));
    ui.TimeDegit[0]->setValue(t.left(2).toInt());
    ui.TimeDegit[1]->setValue(t.mid(3, 2).toInt());
}

void Form1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The window's grey shows where a picture smaller than the panel leaves room.
    p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    p.drawImage(0, 0, picture_);
}

void Form1::mousePressEvent(QMouseEvent* e) {
    // Presses on the cells, labels and the stop-name line reach here when those controls
    // pass them on; only the panel's own surface drags the window.
    if (childAt(e->position().toPoint())) return;
    if (e->button() == Qt::LeftButton) startWindowDrag(this);
}

}  // namespace zarumina
