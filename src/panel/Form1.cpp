#include "panel/Form1.h"

#include "Zarumina.h"
#include "console/frmCtl.h"
#include "options/frmOption.h"
#include "panel/ChimeiCtl_DX.h"
#include "panel/K_Degit.h"
#include "panel/PanelPicture.h"
#include "panel/mdlModel_000.h"
#include "platform/Fonts.h"
#include "platform/Timing.h"
#include "platform/WindowOps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace zarumina {
namespace {

constexpr int kCellLefts[] = {59, 143, 228, 312, 396, 479};
constexpr int kCellTops[] = {128, 182, 235};
constexpr int kLabelLefts[] = {71, 155, 240, 324, 408, 493};
constexpr int kLabelTops[] = {108, 162, 215};

// A window manager adds the console's frame only after the window is mapped; its
// bottom-right corner can be placed on the screen's corner only once the frame is known.
void waitForFrame(QWidget& w) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QElapsedTimer t;
    t.start();
    // Until the window manager reports the frame's extents, Qt may report a frame guessed
    // from a frame window not yet sized: only a frame around the client counts.
    auto framed = [&w] {
        const QRect frame = w.frameGeometry(), client = w.geometry();
        return frame != client && frame.contains(client);
    };
    while (!framed() && t.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

Form1::Form1(Zarumina& run) : QWidget(nullptr), run_(run) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);

    ChimeiCtl = new ChimeiCtl_DX(run_.sleeper(), this);
    ChimeiCtl->setGeometry(109, 17, 432, 56);
    ChimeiCtl->setBackColor(0x404040);
    ChimeiCtl->setForeColor(0x80C0FF);

    const QFont labelFont = systemFont(kPGothic, 14.25, true);
    for (size_t k = 0; k <= 18; ++k) {
        auto* cell = new K_Degit(&run_.companion(), this);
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
            connect(cell, &K_Degit::DblClick, this, [this, index] { Degit_DblClick(index); });
        }
        cell->setUserSet(true);
        Degit[k] = cell;
        lblSeiriNum[k] = label;
    }
    for (size_t i = 0; i < 2; ++i) {
        TimeDegit[i] = new K_Degit(&run_.companion(), this);
        TimeDegit[i]->setKeta(2);
        TimeDegit[i]->move(i == 0 ? 363 : 390, 2);
        TimeDegit[i]->hide();
    }
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);

    imgRes[0] = builtInPanelPicture();
}

Form1::~Form1() = default;

void Form1::Form_Load() {
    mdlModel_000::ClearFareCells(run_);
    // The options window loads before the defaults are written into it.
    run_.options().Form_Load();
    mdlModel_000::SetDefaultOptions(run_);

    frmCtl& ctl = run_.console();
    ctl.Form_Load();
    ctl.show();
    ctl.raise();
    waitForFrame(ctl);

    // Panel at the top-left corner, console at the bottom-right corner of the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.topLeft());
    ctl.move(screen.right() + 1 - ctl.frameGeometry().width(),
             screen.bottom() + 1 - ctl.frameGeometry().height());

    setMask(roundRectRegion(0, 0, width(), height(), 3, 3));
    show();
    update();
}

void Form1::setPicture(const QImage& p) {
    picture_ = p;
    update();
}

void Form1::Degit_DblClick(int index) {
    K_Degit* cell = Degit[static_cast<size_t>(index)];
    if (!cell->UserSet()) return;
    frmCtl& ctl = run_.console();
    ctl.setEnabled(false);
    if (cell->ShowSetDlg() == 1) {
        const int16_t zeroMode = cell->ZeroMode(), shift = cell->Shift(),
                      fillZero = cell->FillZero();
        for (size_t k = 1; k <= 18; ++k) {
            K_Degit* c = Degit[k];
            const QVariant value = c->Value();
            c->setShift(shift);
            c->setFillZero(fillZero);
            c->setZeroMode(zeroMode);
            c->setValue(value);
        }
    }
    ctl.setEnabled(true);
}

void Form1::Timer1_Timer() {
    const QString t = run_.clock().now().time().toString(QStringLiteral("HH:mm:ss"));
    TimeDegit[0]->setValue(t.left(2).toInt());
    TimeDegit[1]->setValue(t.mid(3, 2).toInt());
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
