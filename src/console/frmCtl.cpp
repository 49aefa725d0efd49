/*
 * Builds the operator's console and turns its events into calls on the panel, options, sound and
 * speech objects reached through the shared Zarumina run. The constructor creates four helpers and
 * then lays out the controls; clicks for route entry, route setting, stepping and stop display are
 * passed on to those helpers. Scroll settings go straight to the panel's name line, while the
 * settings and version buttons disable the panel around their dialogs. Form_Load starts the speech
 * engine, and a confirmed close releases it again before the program ends.
 */
#include "console/frmCtl.h"

#include "Zarumina.h"
#include "companion/Companion.h"
#include "core/RouteEntry.h"
#include "core/RouteSetting.h"
#include "core/Stepping.h"
#include "core/StopDisplay.h"
#include "options/frmOption.h"
#include "panel/ChimeiCtl_DX.h"
#include "panel/Form1.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Timing.h"
#include "platform/WindowOps.h"
#include "sound/Broadcast.h"
#include "sound/SoundPlayer.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zarumina {
namespace {

// Sets the window and the button roles alike, so one helper serves frames, labels, group boxes and
// check boxes. With fill false the back colour is stored but not painted, and the parent shows
// through.
void setColors(QWidget* w, Bgr back, Bgr fore, bool fill = true) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, toQColor(back));
    p.setColor(QPalette::WindowText, toQColor(fore));
    p.setColor(QPalette::Button, toQColor(back));
    p.setColor(QPalette::ButtonText, toQColor(fore));
    w->setPalette(p);
    w->setAutoFillBackground(fill);
}

// Positions and sizes are in twips. The label starts transparent over a stored black background; a
// caller that wants the black painted turns autoFillBackground on afterwards, as for Label2[1] and
// Label1.
QLabel* label(QWidget* parent, const QString& text, int l, int t, int w, int h, Bgr fore,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* lb = new QLabel(text, parent);
    placeTw(lb, l, t, w, h);
    lb->setAlignment(align);
    setColors(lb, 0, fore, false);
    return lb;
}

}  // namespace

void DblClickFrame::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

PreviewPicture::PreviewPicture(QWidget* parent) : QWidget(parent) {}

// The image takes the widget's current size, so the widget must be placed before the first call.
// It is reallocated only when that size has changed; otherwise the same buffer is filled again.
void PreviewPicture::clear() {
    if (image_.size() != size()) image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(Qt::white);
    update();
}

void PreviewPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // White goes down first so that any part the image doesn't cover, or a widget whose image is
    // still null, shows as blank paper.
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, image_);
}

void PreviewPicture::mousePressEvent(QMouseEvent* e) {
    // Reported in screen coordinates because the receiver opens a popup menu there.
    if (e->button() == Qt::RightButton) emit rightPressed(e->globalPosition().toPoint());
}

// The helpers exist before setupUi runs, as the handlers connected there dereference them. The
// panel and its ChimeiCtl must be usable by then too: setting the first scroll bar's range already
// calls HScroll1_Change.
frmCtl::frmCtl(Zarumina& run)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      run_(run),
      entry_(std::make_unique<RouteEntry>(run)),
      routeSetting_(std::make_unique<RouteSetting>(run)),
      stopDisplay_(std::make_unique<StopDisplay>(run)),
      stepping_(std::make_unique<Stepping>(run)) {
    setWindowTitle(QStringLiteral("集中操作盤"));
    setColors(this, 0x000000, 0xFFFFFF);
    // The narrow width hides the preview controls by clipping: picSeirikenPrev starts at 5415
    // twips, beyond kNarrowTw (5385). Check4_Click widens the window to reveal them.
    setFixedSize(tw(kNarrowTw), tw(kHeightTw));
    setFont(systemFont(kPGothic, 9));
    setupUi();
}

// Defined here, where the four helper types are complete; the header only declares them, and
// unique_ptr needs the full type to delete its object.
frmCtl::~frmCtl() = default;

// Builds the list frame and the keypad frame at the same place, so the stacking order decides
// which one the operator sees and can use.
void frmCtl::setupEntryFrames() {
    const QFont listFont = systemFont(kGothic, 12.75);
    for (int i = 0; i < 2; ++i) {
        auto* f = new DblClickFrame(this);
        placeTw(f, 30, -60, 1995, 2625);
        setColors(f, 0x000000, 0xFFFFFF);
        connect(f, &DblClickFrame::doubleClicked, this, [this, i] { Frame1_DblClick(i); });
        Frame1[static_cast<size_t>(i)] = f;
    }
    // Lists.
    QFrame* lf = Frame1[0];
    Label5 = label(lf, QStringLiteral("系統設定"), 225, 255, 1530, 375, 0xFFFFFF, Qt::AlignCenter);
    Label5->setFont(systemFont(kPGothic, 14.25));
    Label6 = label(lf, QStringLiteral("系　統"), 240, 705, 705, 240, 0xFFFFFF, Qt::AlignCenter);
    Label7 = label(lf, QStringLiteral("区間"), 1425, 705, 360, 240, 0xFFFFFF);
    // Row d holds digit d, so a row number can be read as the digit itself. No row is current at
    // first, which means no digit has been chosen.
    auto digitList = [&](int left, int width) {
        auto* l = new QListWidget(lf);
        placeTw(l, left, 915, width, 315);
        l->setFont(listFont);
        for (int d = 0; d <= 9; ++d) l->addItem(QString::number(d));
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setCurrentRow(-1);
        l->clearSelection();
        return l;
    };
    // The lists are 465 wide but only 195 apart, so each covers the right part of the one before
    // it and leaves a narrow digit column. This relies on creation order, since later siblings lie
    // on top; Picture1, created next at 1065, trims the last list in the same way.
    constexpr int routeLefts[] = {90, 285, 480, 675, 870};
    for (size_t i = 0; i < 5; ++i) {
        List2[i] = digitList(routeLefts[i], 465);
        const int index = static_cast<int>(i);
        // itemClicked comes from the mouse only, so code can change the current row without
        // running the handler.
        connect(List2[i], &QListWidget::itemClicked, this, [this, index] { List2_Click(index); });
    }
    Picture1 = new QLabel(lf);
    placeTw(Picture1, 1065, 825, 165, 465);
    setColors(Picture1, 0x000000, 0xFFFFFF);
    constexpr int sectionLefts[] = {1230, 1470, 1710};
    for (size_t i = 0; i < 3; ++i) {
        List3[i] = digitList(sectionLefts[i], 225);
        const int index = static_cast<int>(i);
        connect(List3[i], &QListWidget::itemClicked, this, [this, index] { List3_Click(index); });
    }
    Command1[0] = new QPushButton(QStringLiteral("リセット"), lf);
    placeTw(Command1[0], 105, 1455, 1845, 315);

    // Keypad.
    QFrame* kf = Frame1[1];
    Label9 = new QLabel(kf);
    placeTw(Label9, 255, 165, 1545, 330);
    Label9->setFrameStyle(QFrame::Box | QFrame::Plain);
    setColors(Label9, 0, 0xFFFFFF, false);
    const QFont readoutFont = systemFont(kGothic, 14.25);
    Label2[0] = label(kf, {}, 225, 180, 810, 315, 0x0080FF, Qt::AlignRight | Qt::AlignVCenter);
    Label2[1] = label(kf, QStringLiteral("-"), 1125, 180, 150, 150, 0x0080FF, Qt::AlignCenter);
    Label2[1]->setAutoFillBackground(true);
    Label2[2] = label(kf, {}, 1290, 180, 465, 270, 0x0080FF, Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : Label2) l->setFont(readoutFont);
    constexpr int keyLefts[] = {330, 810, 1290};
    const QFont digitFont = systemFont(kPGothic, 15.75, true);
    const QFont modeFont = systemFont(kPGothic, 8.25);
    // Indexes 0 to 9 are the digit keys, 10 and 11 the mode keys; CommandButton1_Click gets the
    // same index.
    for (int i = 0; i < 12; ++i) {
        auto* b = new ColorButton(i < 10 ? QString::number(i)
                                         : i == 10 ? QStringLiteral("系統") : QStringLiteral("区間"),
                                  kf);
        if (i >= 1 && i <= 9) {
            // Calculator order, with 7 to 9 on top. Key 5 gives column (5 - 1) % 3 = 1, so left
            // 810, and row top 975.
            const int rowTop = i >= 7 ? 570 : i >= 4 ? 975 : 1395;
            placeTw(b, keyLefts[(i - 1) % 3], rowTop, 450, 390);
        } else if (i == 0) {
            placeTw(b, 330, 1815, 450, 405);
        } else {
            placeTw(b, i == 10 ? 810 : 1290, 1815, 450, 390);
        }
        b->setBackColor(i < 10 ? 0xE0E0E0 : 0x00FFFF);
        b->setFont(i < 10 ? digitFont : modeFont);
        connect(b, &QPushButton::clicked, this, [this, i] { CommandButton1_Click(i); });
        CommandButton1[static_cast<size_t>(i)] = b;
    }
    Command1[1] = new QPushButton(QStringLiteral("リセット"), kf);
    placeTw(Command1[1], 330, 2250, 1380, 315);
    for (int i = 0; i < 2; ++i)
        connect(Command1[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { Command1_Click(i); });
    // The list frame is in front at the very first start.
    Frame1[1]->stackUnder(Frame1[0]);
}

// Child widgets are created back to front: where two overlap, the later one is in front. Every
// control has a Qt parent, which deletes it.
void frmCtl::setupUi() {
    setupEntryFrames();

    Check1 = new QPushButton(QStringLiteral("表示消去"), this);
    Check1->setCheckable(true);
    placeTw(Check1, 2130, 75, 1275, 375);
    Check1->setEnabled(false);
    // clicked is not emitted by setChecked, so code can set this button's state without running
    // Check1_Click. The same holds for Check4 and the backlight buttons.
    connect(Check1, &QPushButton::clicked, this, &frmCtl::Check1_Click);

    const int stepLefts[] = {2070, 2730}, stepWidths[] = {645, 690};
    const QString stepCaptions[] = {QStringLiteral("データ戻し"), QStringLiteral("データ送り")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new ColorButton(stepCaptions[i], this);
        placeTw(b, stepLefts[i], 495, stepWidths[i], 750);
        b->setBackColor(0x00FFFF);
        b->setEnabled(false);
        connect(b, &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
        Command2[static_cast<size_t>(i)] = b;
    }

    grpK_Tape = new QGroupBox(QStringLiteral("音合使用不可"), this);
    placeTw(grpK_Tape, 2085, 1260, 1290, 1275);
    setColors(grpK_Tape, 0x969696, 0x00FFFF);
    // Disabling the group blocks all its children, and the four buttons are also disabled one by
    // one below. A button therefore works only once both it and the group are enabled.
    grpK_Tape->setEnabled(false);
    cmdTapeBack = new ColorButton(QStringLiteral("戻し"), grpK_Tape);
    placeTw(cmdTapeBack, 75, 225, 585, 690);
    cmdTapeNext = new ColorButton(QStringLiteral("送り"), grpK_Tape);
    placeTw(cmdTapeNext, 660, 225, 570, 690);
    for (ColorButton* b : {cmdTapeBack, cmdTapeNext}) {
        b->setBackColor(0x00C000);
        b->setEnabled(false);
    }
    cmdTapeStop = new QPushButton(QStringLiteral("■"), grpK_Tape);
    placeTw(cmdTapeStop, 75, 930, 585, 300);
    cmdTapeSet = new QPushButton(QStringLiteral("調整"), grpK_Tape);
    placeTw(cmdTapeSet, 660, 930, 570, 300);
    cmdTapeStop->setEnabled(false);
    cmdTapeSet->setEnabled(false);

    Frame2 = new QGroupBox(QStringLiteral("バックライト"), this);
    placeTw(Frame2, 3465, 60, 1695, 720);
    setColors(Frame2, 0x000000, 0xFFFFFF);
    const int lightLefts[] = {75, 615, 1140};
    const QString lightCaptions[] = {QStringLiteral("OFF"), QStringLiteral("ON1"),
                                     QStringLiteral("ON2")};
    const Bgr lightColors[] = {0x000000, 0x0000FF, 0xFF0000};
    for (int i = 0; i < 3; ++i) {
        auto* b = new ColorButton(lightCaptions[i], Frame2);
        placeTw(b, lightLefts[i], 330, 510, 330);
        b->setCheckable(true);
        // Exclusive among the checkable buttons of the same parent, so the three must stay
        // together in Frame2.
        b->setAutoExclusive(true);
        b->setForeColor(lightColors[i]);
        connect(b, &QPushButton::clicked, this, [this, i] { Option4_Click(i); });
        Option4[static_cast<size_t>(i)] = b;
    }
    // Only marks OFF as chosen; Option4_Click doesn't run and the panel is not touched here.
    Option4[0]->setChecked(true);

    Frame6 = new QFrame(this);
    placeTw(Frame6, 3450, 780, 1725, 1410);
    setColors(Frame6, 0x000000, 0xFFFFFF);
    Label3[0] = label(Frame6, QStringLiteral("ｽｸﾛｰﾙ速度"), 60, 150, 975, 210, 0xFFFFFF, Qt::AlignCenter);
    Label3[1] = label(Frame6, QStringLiteral("ｽｸﾛｰﾙ間隔"), 60, 645, 960, 210, 0xFFFFFF, Qt::AlignCenter);
    const int readTops[] = {135, 615};
    const QString readInit[] = {QStringLiteral("1"), QStringLiteral("0")};
    for (size_t i = 0; i < 2; ++i) {
        Label1[i] = label(Frame6, readInit[i], 1050, readTops[i], 570, 240, 0x80C0FF,
                          Qt::AlignRight | Qt::AlignVCenter);
        Label1[i]->setAutoFillBackground(true);
        Label1[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    // The bars grow towards their left end: 2000 .. 1 and 3000 .. 0 from left to right.
    for (size_t i = 0; i < 2; ++i) {
        // Both bars must exist before either range is set, because HScroll1_Change reads the two
        // values whichever bar moved. The readouts in Label1 are created earlier for the same
        // reason.
        auto* bar = new QScrollBar(Qt::Horizontal, Frame6);
        bar->setInvertedAppearance(true);
        bar->setInvertedControls(false);
        const int index = static_cast<int>(i);
        connect(bar, &QScrollBar::valueChanged, this, [this, index] { HScroll1_Change(index); });
        HScroll1[i] = bar;
    }
    placeTw(HScroll1[0], 120, 405, 1440, 180);
    // A new bar stands at 0, so this range lifts it to 1 and fires HScroll1_Change(0): the name
    // line gets speed 1 and wait 0 during construction. The setValue(1) below then changes
    // nothing.
    HScroll1[0]->setRange(1, 2000);
    HScroll1[0]->setSingleStep(1);
    HScroll1[0]->setPageStep(100);
    HScroll1[0]->setValue(1);
    placeTw(HScroll1[1], 135, 900, 1410, 180);
    HScroll1[1]->setRange(0, 3000);
    HScroll1[1]->setSingleStep(10);
    HScroll1[1]->setPageStep(250);
    HScroll1[1]->setValue(0);
    Check2 = new QCheckBox(QStringLiteral("深夜料金"), Frame6);
    placeTw(Check2, 105, 1125, 1515, 270);
    setColors(Check2, 0x800000, 0xC0FFFF);

    Command4 = new QPushButton(QStringLiteral("設定..."), this);
    placeTw(Command4, 3450, 2250, 840, 300);
    connect(Command4, &QPushButton::clicked, this, &frmCtl::Command4_Click);
    Command8 = new QPushButton(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), this);
    placeTw(Command8, 4290, 2250, 870, 300);
    connect(Command8, &QPushButton::clicked, this, &frmCtl::Command8_Click);
    Check4 = new QPushButton(QStringLiteral(">>"), this);
    Check4->setCheckable(true);
    // Overlaps the top right corner of Frame2, which ends at 5160, and stays clickable because it
    // is created later.
    placeTw(Check4, 4935, 45, 330, 300);
    Check4->setToolTip(QStringLiteral("整理券プレビューを開きます"));
    connect(Check4, &QPushButton::clicked, this, &frmCtl::Check4_Click);

    Label4 = label(this, QStringLiteral("整理券プレビュー"), 5370, 135, 1350, 225, 0xFFFFFF);
    picSeirikenPrev = new PreviewPicture(this);
    placeTw(picSeirikenPrev, 5415, 390, 3300, 1395);
    // Comes after placeTw, as the image is made in the widget's size.
    picSeirikenPrev->clear();
    connect(picSeirikenPrev, &PreviewPicture::rightPressed, this,
            [this](QPoint at) { MnuHide->popup(at); });
    Combo1 = new QComboBox(this);
    placeTw(Combo1, 5430, 2160, 3000, 300);
    MnuHide = new QMenu(QStringLiteral("MnuHide"), this);
    MnuHideCopy = MnuHide->addAction(QStringLiteral("コピー(&C)"));
    connect(MnuHideCopy, &QAction::triggered, this, &frmCtl::MnuHideCopy_Click);
}

void frmCtl::Form_Load() {
    run_.panel().setWindowTitle(QStringLiteral("ザルミナケーション - 型番:") + run_.modelName());
    // Rounded keys: (2, 2) to (28, 25) with 2 x 2 corners; the window owns the mask.
    for (ColorButton* key : CommandButton1) key->setMask(roundRectRegion(2, 2, 28, 25, 2, 2));
    // Paired with ReleaseSpeechEngine in closeEvent.
    run_.broadcast().StartSpeechEngine();
}

// Anything but Yes keeps the console open with nothing released. On Yes the name line is blanked
// and the panel region, sounds and speech engine are released first; endProgram comes last, when
// nothing here is needed any more.
void frmCtl::closeEvent(QCloseEvent* e) {
    if (run_.messages().show(this, QStringLiteral("ザルミナを終了しますか？"),
                             QStringLiteral("ザルミナの終了確認"), MsgButtons::YesNo,
                             MsgIcon::Question) != MsgResult::Yes) {
        e->ignore();
        return;
    }
    // SetChimei takes its text by non-const reference, so even an empty name needs a variable.
    QString empty;
    run_.panel().ChimeiCtl->SetChimei(empty);
    run_.panel().DeleteRgn();
    // The key masks belong to their widgets; nothing to release here.
    run_.sound().CloseAllSounds();
    run_.broadcast().ReleaseSpeechEngine();
    e->accept();
    run_.endProgram();
}

// The handlers from here to List3_Click only pass their argument on; the helpers do the work.
void frmCtl::DispData(int16_t row) { stopDisplay_->DispData(row); }
void frmCtl::Command1_Click(int index) { routeSetting_->Command1_Click(index); }
void frmCtl::Command2_Click(int index) { stepping_->Command2_Click(index); }
void frmCtl::Check1_Click() { stepping_->Check1_Click(); }
void frmCtl::Frame1_DblClick(int index) { entry_->Frame1_DblClick(index); }
void frmCtl::CommandButton1_Click(int index) { entry_->CommandButton1_Click(index); }
void frmCtl::List2_Click(int index) { entry_->List2_Click(index); }
void frmCtl::List3_Click(int index) { entry_->List3_Click(index); }

// Both windows are disabled while the modal dialog runs, so no stop can be stepped or route
// entered behind it. They are enabled again however the dialog was closed.
void frmCtl::Command4_Click() {
    Form1& panel = run_.panel();
    panel.setEnabled(false);
    setEnabled(false);
    run_.options().exec();
    panel.setEnabled(true);
    setEnabled(true);
    QString name;
    // The line is blanked and the name set again, so that it is drawn anew with the settings as
    // they are after the dialog.
    panel.ChimeiCtl->SetChimei(name);
    // The row is CurrentStop + 1: with CurrentStop at 3, the name comes from row 4. It is read
    // after the dialog has closed.
    name = run_.state().Table.row(run_.state().CurrentStop + 1).StopName;
    panel.ChimeiCtl->SetChimei(name);
}

void frmCtl::Command8_Click() {
    const QString crlf = QStringLiteral("\r\n");
    const QString text =
        QStringLiteral("機種：") + run_.modelName() + crlf + QStringLiteral("バージョン：") +
        QStringLiteral("%1.%2.%3").arg(4).arg(0).arg(0) + QStringLiteral("  ServiceRelease 1") +
        crlf + crlf + QStringLiteral("運賃表示器シミュレーター") + crlf +
        QStringLiteral("Copyright (C) ザルミナ開発チーム ") +
        QString::number(run_.clock().now().date().year()) + crlf;
    Form1& panel = run_.panel();
    panel.setEnabled(false);
    run_.companion().Call_dlg110(this, 1, text);
    panel.setEnabled(true);
}

// isChecked is already the state after the click. The size is fixed, so both limits have to be
// moved together, and setFixedSize does that; only the width differs between the two states.
void frmCtl::Check4_Click() {
    if (Check4->isChecked()) {
        setFixedSize(tw(kWideTw), tw(kHeightTw));
        Check4->setText(QStringLiteral("<<"));
        Check4->setToolTip(QStringLiteral("整理券プレビューを隠します"));
    } else {
        setFixedSize(tw(kNarrowTw), tw(kHeightTw));
        Check4->setText(QStringLiteral(">>"));
        Check4->setToolTip(QStringLiteral("整理券プレビューを開きます"));
    }
}

// index selects only the readout to refresh; speed and wait are both sent each time. The speed bar
// ends at 2000, so the cast to int16_t loses nothing.
void frmCtl::HScroll1_Change(int index) {
    Label1[static_cast<size_t>(index)]->setText(
        QString::number(HScroll1[static_cast<size_t>(index)]->value()));
    ChimeiCtl_DX* line = run_.panel().ChimeiCtl;
    line->setSpeed(static_cast<int16_t>(HScroll1[0]->value()));
    line->setScrollStartWait(HScroll1[1]->value());
}

// Copies the preview as it was last drawn; one that was only cleared gives a white picture. The
// clipboard holds its own QImage value, so later drawing on the preview doesn't alter what was
// copied.
void frmCtl::MnuHideCopy_Click() {
    QClipboard* cb = QApplication::clipboard();
    cb->clear();
    cb->setImage(picSeirikenPrev->image());
}

}  // namespace zarumina
