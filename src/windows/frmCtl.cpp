/*
 * Runs the operating console: builds its controls in code, collects route and section digits, and
 * reports the operator's actions as signals. The constructor builds everything through setupUi, so
 * the ui pointers are valid from then on. Digits come from one of two frames in the same place,
 * the lists (index 0) or the keypad (index 1), of which one is shown at a time; entryMode_ holds
 * the index of the one behind. GetCtrlDataInfo and SetCtrlDataInfo carry the window's state out
 * and in, and operatorButton lets press work the same buttons without the mouse.
 */
#include "windows/frmCtl.h"

#include "controls/PreviewPicture.h"
#include "data/Options.h"
#include "data/RouteRules.h"
#include "data/SettingsFile.h"
#include "platform/CheckBoxValue.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/WindowOps.h"
#include "sound/SoundPlayer.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QStyleFactory>

namespace zarumina {
namespace {

// Back and text colour of a window, frame, label or button. The colours of a container
// stay its own: buttons inside keep the desktop's button face and caption unless they
// are given colours of their own.
void setColors(QWidget* w, Bgr back, Bgr fore, bool fill = true) {
    // Starting from the widget's own palette leaves the roles not set here as they were.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, toQColor(back));
    p.setColor(QPalette::WindowText, toQColor(fore));
    if (qobject_cast<QAbstractButton*>(w)) {
        // A button fills and writes with its button roles.
        p.setColor(QPalette::Button, toQColor(back));
        p.setColor(QPalette::ButtonText, toQColor(fore));
    }
    w->setPalette(p);
    // Without filling, the back colour is only stored in the palette and the parent shows through.
    w->setAutoFillBackground(fill);
}

QLabel* label(QWidget* parent, const QString& text, int l, int t, int w, int h, Bgr fore,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* lb = new QLabel(text, parent);
    placeTw(lb, l, t, w, h);
    lb->setAlignment(align);
    // The black back colour shows only if the caller turns filling on later, as is done for the
    // keypad's dash and the two scroll readouts.
    setColors(lb, 0, fore, false);
    return lb;
}

// A list of the ten digits that shows one at a time: a page is one digit (the list's own
// paging measures by its window and may stay on the digit it is at).
class DigitListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        if (action == MovePageDown) action = MoveDown;
        if (action == MovePageUp) action = MoveUp;
        return QListWidget::moveCursor(action, modifiers);
    }
};

}  // namespace

// The proxy owns the Fusion style it wraps, but setStyle on a widget takes no ownership, so the
// proxy itself is given to owner to be deleted with it.
NarrowScrollStyle::NarrowScrollStyle(QObject* owner)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setParent(owner);
}

int NarrowScrollStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                   const QWidget* widget) const {
    // In a section list 15 pixels wide, a bar of 6 leaves 9 for the digit.
    if (metric == PM_ScrollBarExtent) return 6;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void DblClickFrame::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double-click on a label inside reaches the frame too (labels pass it on); only
    // the frame's own surface switches.
    if (childAt(e->position().toPoint()) == nullptr) emit doubleClicked();
}

// Both styles are made in the initialiser list because setupUi, called at the end, hands them to
// the lists and to a check box.
frmCtl::frmCtl(const Options& options, ISoundPlayer& sound)
    : QWidget(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      options_(options),
      sound_(sound),
      narrowScrollStyle_(new NarrowScrollStyle(this)),
      focusFrameStyle_(new FocusFrameStyle(this)) {
    setWindowTitle(QStringLiteral("集中操作盤"));
    setColors(this, 0x000000, 0xFFFFFF);
    setFixedSize(tw(kNarrowTw), tw(kHeightTw));
    setFont(systemFont(kPGothic, 9));
    setupUi();
}

frmCtl::~frmCtl() = default;

void frmCtl::setupEntryFrames() {
    // The lists hold the ten digits only, which the face has: no other face is looked for
    // to stand in for a character it lacks.
    QFont listFont = systemFont(kGothic, 12.75);
    listFont.setStyleStrategy(QFont::NoFontMerging);
    for (int i = 0; i < 2; ++i) {
        auto* f = new DblClickFrame(this);
        // Both frames get the same place and size; sendEntryFrameBehind relies on this when it
        // hides one of them. The negative top puts the upper edge just outside the window.
        placeTw(f, 30, -60, 1995, 2625);
        setColors(f, 0x000000, 0xFFFFFF);
        connect(f, &DblClickFrame::doubleClicked, this, [this, i] { Frame1_DblClick(i); });
        ui.Frame1[static_cast<size_t>(i)] = f;
    }
    // Lists.
    QFrame* lf = ui.Frame1[0];
    ui.Label5 =
        label(lf, QStringLiteral("系統設定"), 225, 255, 1530, 375, 0xFFFFFF, Qt::AlignCenter);
    ui.Label5->setFont(systemFont(kPGothic, 14.25));
    ui.Label6 = label(lf, QStringLiteral("系　統"), 240, 705, 705, 240, 0xFFFFFF, Qt::AlignCenter);
    ui.Label7 = label(lf, QStringLiteral("区間"), 1425, 705, 360, 240, 0xFFFFFF);
    auto digitList = [&](int left, int width) {
        auto* l = new DigitListWidget(lf);
        // The style first: a list lays out its items at once when its style changes, and
        // only when it is next drawn when items are added.
        l->setStyle(focusFrameStyle_);
        // Ten digits of one font: one item's size is every item's.
        l->setUniformItemSizes(true);
        placeTw(l, left, 915, width, 315);
        l->setFont(listFont);
        for (int d = 0; d <= 9; ++d) l->addItem(QString::number(d));
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // No digit is chosen at first, so an untouched column adds nothing to the entered number.
        // The click handlers are connected after the list is returned, so building makes no sound.
        l->setCurrentRow(-1);
        l->clearSelection();
        // What a list shows is what it holds: the wheel, its arrows and its track choose the
        // digit they bring to the top, as a click on it does (the same click sound).
        l->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        // With one row in view, a scroll value of 7 means that the digit in row 7 is on top. The
        // test passes over a digit that is already chosen, but lets one that is current and not
        // selected be selected again.
        connect(l->verticalScrollBar(), &QScrollBar::valueChanged, l, [l](int top) {
            QListWidgetItem* shown = l->item(top);
            if (shown && (l->currentItem() != shown || !shown->isSelected()))
                l->setCurrentItem(shown);
        });
        return l;
    };
    constexpr int routeLefts[] = {90, 285, 480, 675, 870};
    for (size_t i = 0; i < 5; ++i) {
        // The route lists overlap on purpose: each is 465 twips wide but the next starts 195
        // further right. Widgets made later lie on top, so each list covers the scroll bar of the
        // one before it and leaves 13 pixels for the digit. Making them in another order would
        // cover digits instead.
        ui.List2[i] = digitList(routeLefts[i], 465);
        const int index = static_cast<int>(i);
        // A digit chosen with the mouse or the keyboard: the selection changes either way.
        connect(ui.List2[i], &QListWidget::itemSelectionChanged, this,
                [this, index] { List2_Click(index); });
    }
    // Covers the fifth route list from 1065 on, which is 870 + 195, so that its visible part is as
    // wide as the others'. It must be made after the route lists to lie over them.
    ui.Picture1 = new QLabel(lf);
    placeTw(ui.Picture1, 1065, 825, 165, 465);
    setColors(ui.Picture1, 0x000000, 0xFFFFFF);
    constexpr int sectionLefts[] = {1230, 1470, 1710};
    for (size_t i = 0; i < 3; ++i) {
        // These lists are 225 wide and start 240 apart, so they do not overlap and their scroll
        // bars stay in reach.
        ui.List3[i] = digitList(sectionLefts[i], 225);
        // Fifteen pixels hold the digit only beside a narrow scroll bar and without a frame.
        ui.List3[i]->setFrameShape(QFrame::NoFrame);
        ui.List3[i]->verticalScrollBar()->setStyle(narrowScrollStyle_);
        for (int d = 0; d <= 9; ++d) ui.List3[i]->item(d)->setTextAlignment(Qt::AlignCenter);
        const int index = static_cast<int>(i);
        connect(ui.List3[i], &QListWidget::itemSelectionChanged, this,
                [this, index] { List3_Click(index); });
    }
    ui.Command1[0] = new QPushButton(QStringLiteral("リセット"), lf);
    placeTw(ui.Command1[0], 105, 1455, 1845, 315);

    // Keypad.
    QFrame* kf = ui.Frame1[1];
    // Only draws the box around the readouts. Being made first, it lies beneath them.
    ui.Label9 = new QLabel(kf);
    placeTw(ui.Label9, 255, 165, 1545, 330);
    ui.Label9->setFrameStyle(QFrame::Box | QFrame::Plain);
    setColors(ui.Label9, 0, 0xFFFFFF, false);
    const QFont readoutFont = systemFont(kGothic, 14.25);
    // From left to right: route, dash, section. The texts of the first and last are the only store
    // of what was keyed in; enteredRoute and enteredSection read them from here.
    ui.Label2[0] = label(kf, {}, 225, 180, 810, 315, 0x0080FF, Qt::AlignRight | Qt::AlignVCenter);
    ui.Label2[1] = label(kf, QStringLiteral("-"), 1125, 180, 150, 150, 0x0080FF, Qt::AlignCenter);
    ui.Label2[1]->setAutoFillBackground(true);
    ui.Label2[2] = label(kf, {}, 1290, 180, 465, 270, 0x0080FF, Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : ui.Label2) l->setFont(readoutFont);
    constexpr int keyLefts[] = {330, 810, 1290};
    const QFont digitFont = systemFont(kPGothic, 15.75, true);
    const QFont modeFont = systemFont(kPGothic, 8.25);
    // Buttons 0 to 9 are the digits and carry their own number as index; 10 and 11 choose which
    // readout the digits go to.
    for (int i = 0; i < 12; ++i) {
        auto* b = new ColorButton(i < 10    ? QString::number(i)
                                  : i == 10 ? QStringLiteral("系統")
                                            : QStringLiteral("区間"),
                                  kf);
        if (i >= 1 && i <= 9) {
            // Rows run upwards, as on a calculator: key 8 gets the top row at 570 and column (8 -
            // 1) % 3 = 1, at 810.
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
        ui.CommandButton1[static_cast<size_t>(i)] = b;
    }
    ui.Command1[1] = new QPushButton(QStringLiteral("リセット"), kf);
    placeTw(ui.Command1[1], 330, 2250, 1380, 315);
    // Tab goes over the keypad as it reads: 7 8 9, 4 5 6, 1 2 3, 0 "系統" "区間", "リセット".
    QWidget* previous = nullptr;
    for (size_t i : {7, 8, 9, 4, 5, 6, 1, 2, 3, 0, 10, 11}) {
        if (previous) setTabOrder(previous, ui.CommandButton1[i]);
        previous = ui.CommandButton1[i];
    }
    setTabOrder(previous, ui.Command1[1]);
    // A reset clears nothing by itself: it reports whether the lists' button (0) or the keypad's
    // (1) was pressed.
    for (int i = 0; i < 2; ++i)
        connect(ui.Command1[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { emit resetClicked(i); });
    // The list frame is in front at the very first start.
    ui.Frame1[1]->stackUnder(ui.Frame1[0]);
    ui.Frame1[1]->hide();
}

void frmCtl::setupUi() {
    setupEntryFrames();

    ui.Check1 = new GraphicalCheckBox(QStringLiteral("表示消去"), this);
    placeTw(ui.Check1, 2130, 75, 1275, 375);
    // Stays disabled, like the two step buttons below, until setSteppingEnabled(true).
    ui.Check1->setEnabled(false);
    connect(ui.Check1, &QPushButton::clicked, this, &frmCtl::displayClearClicked);

    const int stepLefts[] = {2070, 2730}, stepWidths[] = {645, 690};
    const QString stepCaptions[] = {QStringLiteral("データ戻し"), QStringLiteral("データ送り")};
    for (int i = 0; i < 2; ++i) {
        auto* b = new ColorButton(stepCaptions[i], this);
        placeTw(b, stepLefts[i], 495, stepWidths[i], 750);
        b->setBackColor(0x00FFFF);
        b->setEnabled(false);
        // Index 0 steps back and 1 forward; operatorButton uses the same order.
        connect(b, &QPushButton::clicked, this, [this, i] { emit stepClicked(i); });
        ui.Command2[static_cast<size_t>(i)] = b;
    }

    ui.grpK_Tape = new QGroupBox(QStringLiteral("音合使用不可"), this);
    placeTw(ui.grpK_Tape, 2085, 1260, 1290, 1275);
    setColors(ui.grpK_Tape, 0x969696, 0x00FFFF);
    // The group and its buttons are disabled separately, and a button works only when both are
    // enabled. setSpeechAvailable frees the group alone; setSpeechGroupUsable(true) frees both.
    ui.grpK_Tape->setEnabled(false);
    ui.cmdTapeBack = new ColorButton(QStringLiteral("戻し"), ui.grpK_Tape);
    placeTw(ui.cmdTapeBack, 75, 225, 585, 690);
    ui.cmdTapeNext = new ColorButton(QStringLiteral("送り"), ui.grpK_Tape);
    placeTw(ui.cmdTapeNext, 660, 225, 570, 690);
    for (ColorButton* b : {ui.cmdTapeBack, ui.cmdTapeNext}) {
        b->setBackColor(0x00C000);
        b->setEnabled(false);
    }
    ui.cmdTapeStop = new QPushButton(QStringLiteral("■"), ui.grpK_Tape);
    placeTw(ui.cmdTapeStop, 75, 930, 585, 300);
    ui.cmdTapeSet = new QPushButton(QStringLiteral("調整"), ui.grpK_Tape);
    placeTw(ui.cmdTapeSet, 660, 930, 570, 300);
    ui.cmdTapeStop->setEnabled(false);
    ui.cmdTapeSet->setEnabled(false);
    connect(ui.cmdTapeNext, &QPushButton::clicked, this, &frmCtl::tapeNextClicked);
    connect(ui.cmdTapeBack, &QPushButton::clicked, this, &frmCtl::tapeBackClicked);
    connect(ui.cmdTapeStop, &QPushButton::clicked, this, &frmCtl::tapeStopClicked);
    connect(ui.cmdTapeSet, &QPushButton::clicked, this, &frmCtl::tapeSetClicked);

    ui.Frame2 = new QGroupBox(QStringLiteral("バックライト"), this);
    placeTw(ui.Frame2, 3465, 60, 1695, 720);
    setColors(ui.Frame2, 0x000000, 0xFFFFFF);
    const int lightLefts[] = {75, 615, 1140};
    const QString lightCaptions[] = {QStringLiteral("OFF"), QStringLiteral("ON1"),
                                     QStringLiteral("ON2")};
    const Bgr lightColors[] = {0x000000, 0x0000FF, 0xFF0000};
    for (int i = 0; i < 3; ++i) {
        auto* b = new ColorButton(lightCaptions[i], ui.Frame2);
        placeTw(b, lightLefts[i], 330, 510, 330);
        b->setCheckable(true);
        // Of the three buttons one is down at a time, which backlightState depends on.
        b->setAutoExclusive(true);
        b->setForeColor(lightColors[i]);
        connect(b, &QPushButton::clicked, this, [this, i] { emit backlightClicked(i); });
        ui.Option4[static_cast<size_t>(i)] = b;
    }
    // Checking by code sends no clicked signal, so the start state is not reported as a choice.
    ui.Option4[0]->setChecked(true);

    ui.Frame6 = new QFrame(this);
    placeTw(ui.Frame6, 3450, 780, 1725, 1410);
    setColors(ui.Frame6, 0x000000, 0xFFFFFF);
    ui.Label3[0] =
        label(ui.Frame6, QStringLiteral("ｽｸﾛｰﾙ速度"), 60, 150, 975, 210, 0xFFFFFF, Qt::AlignCenter);
    ui.Label3[1] =
        label(ui.Frame6, QStringLiteral("ｽｸﾛｰﾙ間隔"), 60, 645, 960, 210, 0xFFFFFF, Qt::AlignCenter);
    const int readTops[] = {135, 615};
    const QString readInit[] = {QStringLiteral("1"), QStringLiteral("0")};
    for (size_t i = 0; i < 2; ++i) {
        // These texts repeat the bars' start values, 1 and 0: the bars get them before their
        // handler is connected, so nothing else would write them here.
        ui.Label1[i] = label(ui.Frame6, readInit[i], 1050, readTops[i], 570, 240, 0x80C0FF,
                             Qt::AlignRight | Qt::AlignVCenter);
        ui.Label1[i]->setAutoFillBackground(true);
        ui.Label1[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    // The bars grow towards their left end: 2000 .. 1 and 3000 .. 0 from left to right.
    // Their handler is connected once they are built: building moves no setting.
    ui.HScroll1[0] = new EndsScrollBar(2000, 1, ui.Frame6);
    placeTw(ui.HScroll1[0], 120, 405, 1440, 180);
    ui.HScroll1[0]->setSingleStep(1);
    ui.HScroll1[0]->setPageStep(100);
    ui.HScroll1[0]->setValue(1);
    ui.HScroll1[1] = new EndsScrollBar(3000, 0, ui.Frame6);
    placeTw(ui.HScroll1[1], 135, 900, 1410, 180);
    ui.HScroll1[1]->setSingleStep(10);
    ui.HScroll1[1]->setPageStep(250);
    ui.HScroll1[1]->setValue(0);
    for (size_t i = 0; i < 2; ++i) {
        const int index = static_cast<int>(i);
        connect(ui.HScroll1[i], &EndsScrollBar::ValueChanged, this,
                [this, index] { HScroll1_Change(index); });
    }
    ui.Check2 = new QCheckBox(QStringLiteral("深夜料金"), ui.Frame6);
    placeTw(ui.Check2, 105, 1125, 1515, 270);
    setColors(ui.Check2, 0x800000, 0xC0FFFF);
    ui.Check2->setStyle(focusFrameStyle_);

    ui.Command4 = new QPushButton(QStringLiteral("設定..."), this);
    placeTw(ui.Command4, 3450, 2250, 840, 300);
    connect(ui.Command4, &QPushButton::clicked, this, &frmCtl::settingsClicked);
    ui.Command8 = new QPushButton(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), this);
    placeTw(ui.Command8, 4290, 2250, 870, 300);
    connect(ui.Command8, &QPushButton::clicked, this, &frmCtl::versionClicked);
    ui.Check4 = new GraphicalCheckBox(QStringLiteral(">>"), this);
    placeTw(ui.Check4, 4935, 45, 330, 300);
    ui.Check4->setToolTip(QStringLiteral("整理券プレビューを開きます"));
    connect(ui.Check4, &QPushButton::clicked, this, &frmCtl::Check4_Click);

    ui.Label4 = label(this, QStringLiteral("整理券プレビュー"), 5370, 135, 1350, 225, 0xFFFFFF);
    ui.picSeirikenPrev = new PreviewPicture(this);
    placeTw(ui.picSeirikenPrev, 5415, 390, 3300, 1395);
    ui.picSeirikenPrev->clear();
    // The menu is made further down; the handler looks ui.MnuHide up only when the mouse is
    // pressed, by which time it exists.
    connect(ui.picSeirikenPrev, &PreviewPicture::rightPressed, this,
            [this](QPoint at) { ui.MnuHide->popup(at); });
    ui.Combo1 = new QComboBox(this);
    placeTw(ui.Combo1, 5430, 2160, 3000, 300);
    ui.MnuHide = new QMenu(QStringLiteral("MnuHide"), this);
    ui.MnuHideCopy = ui.MnuHide->addAction(QStringLiteral("コピー(&C)"));
    connect(ui.MnuHideCopy, &QAction::triggered, this, &frmCtl::MnuHideCopy_Click);
    // The window starts folded: narrow size, ">>" on the button and a hidden area belong together,
    // and Check4_Click changes them together later.
    showPreviewArea(false);
}

// A key of 450 by 390 twips is 30 by 26 pixels, so the mask trims its edges. What lies outside the
// mask is not drawn and takes no clicks either.
void frmCtl::Form_Load() {
    // Rounded keys: (2, 2) to (28, 25) with 2 x 2 corners; the window owns the mask.
    for (ColorButton* key : ui.CommandButton1) key->setMask(roundRectRegion(2, 2, 28, 25, 2, 2));
}

// The receiver decides by accepting or ignoring the event, so it must be connected directly: the
// event is gone once this returns. A close event starts out accepted, so the window closes if
// nobody objects.
void frmCtl::closeEvent(QCloseEvent* e) { emit closeRequested(e); }

void frmCtl::showEvent(QShowEvent* e) {
    offerNoMinimiseOrMaximise(*this);
    QWidget::showEvent(e);
}

void frmCtl::changeEvent(QEvent* e) {
    // The same event comes when the window loses activation; isActiveWindow picks out the gain.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) restoreMinimisedWindows();
    QWidget::changeEvent(e);
}

namespace {

// Joins the chosen digits from left to right. A column without a selection is skipped and leaves
// no gap: 1, none, 3 gives "13". A current item alone does not count, because a list can keep one
// after its selection is cleared.
QString selectedDigits(const auto& lists) {
    QString text;
    for (const QListWidget* l : lists) {
        const QListWidgetItem* item = l->currentItem();
        if (item && item->isSelected()) text += item->text();
    }
    return text;
}

}  // namespace

// source numbers the frames as resetClicked does: 0 reads the lists, anything else the keypad. It
// is not entryMode_, which names the frame behind.
QString frmCtl::enteredRoute(int source) const {
    return source != 0 ? ui.Label2[0]->text() : selectedDigits(ui.List2);
}

QString frmCtl::enteredSection(int source) const {
    return source != 0 ? ui.Label2[2]->text() : selectedDigits(ui.List3);
}

// These two read the keypad's texts even while the lists are in front.
QString frmCtl::routeReadout() const { return ui.Label2[0]->text(); }
QString frmCtl::sectionReadout() const { return ui.Label2[2]->text(); }

// box selects the sound file in the options: 0 for the section lists, 1 for the route lists and
// the keypad.
void frmCtl::clickSound(int box) {
    sound_.PlaySoundFile(options_.soundFile(box), QStringLiteral("S1"), false, 0);
}

// The frame that was double-clicked goes behind, so entryMode_ 0 means that the keypad is in front
// and 1 the lists. SetCtrlDataInfo also calls this with a stored value, which the range check
// keeps from indexing past the two frames.
void frmCtl::Frame1_DblClick(int index) {
    if (index != 0 && index != 1) return;
    entryMode_ = static_cast<int16_t>(index);
    sendEntryFrameBehind(index);
}

void frmCtl::CommandButton1_Click(int index) {
    clickSound(1);
    if (index >= 0 && index <= 9) {
        // keypadTarget_ is -1 while digits go to the route and 0 while they go to the section. The
        // limits passed on, 5 and 3, match the number of lists in the other frame.
        QLabel* target = keypadTarget_ == -1 ? ui.Label2[0] : ui.Label2[2];
        target->setText(appendKeypadDigit(target->text(), index, keypadTarget_ == -1 ? 5 : 3));
    } else if (index == 10) {
        // A mode key empties only the readout it turns to: the other number stays, so a route can
        // be kept while its section is keyed in again.
        keypadTarget_ = -1;
        ui.Label2[0]->clear();
    } else if (index == 11) {
        keypadTarget_ = 0;
        ui.Label2[2]->clear();
    }
}

// Choosing a digit only makes a sound; the number is put together from the selections when
// enteredRoute or enteredSection asks. A selection changed by code sounds too, as the handlers
// follow the selection and not the mouse.
void frmCtl::List2_Click(int) { clickSound(1); }
void frmCtl::List3_Click(int) { clickSound(0); }

// index must be 0 or 1, since 1 - index gives the other frame. The front frame is shown before the
// other is hidden, so that at no point are both hidden.
void frmCtl::sendEntryFrameBehind(int index) {
    QFrame* behind = ui.Frame1[static_cast<size_t>(index)];
    QFrame* front = ui.Frame1[static_cast<size_t>(1 - index)];
    behind->stackUnder(front);
    // The frame in front covers the other one whole: hiding it changes no pixel.
    front->show();
    behind->hide();
}

QAbstractButton* frmCtl::operatorButton(OperatorButton b) const {
    switch (b) {
        case OperatorButton::Reset:
            // isHidden tells whether the frame itself was hidden, so the answer is right even
            // before the window is shown.
            return ui.Frame1[0]->isHidden() ? ui.Command1[1] : ui.Command1[0];
        case OperatorButton::StepForward:
            return ui.Command2[1];
        case OperatorButton::StepBack:
            return ui.Command2[0];
        case OperatorButton::DisplayClear:
            return ui.Check1;
        case OperatorButton::LateNight:
            return ui.Check2;
        case OperatorButton::TapeNext:
            return ui.cmdTapeNext;
        case OperatorButton::TapeBack:
            return ui.cmdTapeBack;
        case OperatorButton::TapeStop:
            return ui.cmdTapeStop;
        case OperatorButton::NextBacklight:
            // Goes round: from ON2, state 2, (2 + 1) % 3 leads back to OFF.
            return ui.Option4[static_cast<size_t>((backlightState() + 1) % 3)];
        case OperatorButton::BacklightOff:
        case OperatorButton::BacklightOn1:
        case OperatorButton::BacklightOn2:
            // Counts from BacklightOff, so the three enumerators must follow one another in the
            // order of the buttons.
            return ui.Option4[static_cast<size_t>(static_cast<int>(b) -
                                                  static_cast<int>(OperatorButton::BacklightOff))];
        default:
            break;
    }
    // The values left are taken as keypad indices, so the enumerators for the keys must equal the
    // button numbers 0 to 11. A value outside the keypad gives null, which press answers with
    // false.
    const int key = static_cast<int>(b);
    if (key >= 0 && key < static_cast<int>(ui.CommandButton1.size()))
        return ui.CommandButton1[static_cast<size_t>(key)];
    return nullptr;
}

bool frmCtl::press(OperatorButton b) {
    QAbstractButton* button = operatorButton(b);
    // Hidden: in the entry frame behind. Not enabled: also when its frame or group is not.
    if (!button || !button->isVisibleTo(this) || !button->isEnabled()) return false;
    // click() takes the same path as the mouse: a check box toggles, and the connected handlers
    // run before true is returned.
    button->click();
    return true;
}

// The hint shows the caption with the keys in brackets. Reset has two buttons and NextBacklight
// leads to a different one each time, so all of theirs get it. A later call for the same button
// replaces its earlier hint.
void frmCtl::setButtonKeys(OperatorButton b, const QString& keys) {
    const auto hint = [&keys](QAbstractButton* button) {
        button->setToolTip(QStringLiteral("%1 (%2)").arg(button->text(), keys));
    };
    if (b == OperatorButton::Reset) {
        for (QPushButton* reset : ui.Command1) hint(reset);
    } else if (b == OperatorButton::NextBacklight) {
        for (ColorButton* light : ui.Option4) hint(light);
    } else if (QAbstractButton* button = operatorButton(b)) {
        hint(button);
    }
}

// The step buttons share their enabled state with setOperatingEnabled, so the later call of the
// two decides. The display-clear button is set only here.
void frmCtl::setSteppingEnabled(bool enabled) {
    for (QPushButton* b :
         std::initializer_list<QPushButton*>{ui.Command2[0], ui.Command2[1], ui.Check1})
        b->setEnabled(enabled);
}

bool frmCtl::displayClearOn() const { return ui.Check1->isChecked(); }

// Disabling a frame disables all that is inside it, and press then refuses those buttons as well.
// The speech group, the backlight and the settings button stay usable.
void frmCtl::setOperatingEnabled(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(ui.Frame1[0]), static_cast<QWidget*>(ui.Frame1[1]),
                       static_cast<QWidget*>(ui.Command2[0]), static_cast<QWidget*>(ui.Command2[1]),
                       static_cast<QWidget*>(ui.Frame6)})
        w->setEnabled(enabled);
}

bool frmCtl::lateNightOn() const { return ui.Check2->isChecked(); }

void frmCtl::setLateNight(bool on) { ui.Check2->setChecked(on); }

// Sets the title and the group but not the buttons' own state: after construction they stay
// disabled until enableSpeechButtons has run.
void frmCtl::setSpeechAvailable(bool available) {
    ui.grpK_Tape->setTitle(available ? QStringLiteral("音合使用可")
                                     : QStringLiteral("音合使用不可"));
    ui.grpK_Tape->setEnabled(available);
}

// Leaves the title alone, so the group can be greyed for a while and still say that speech is
// available.
void frmCtl::setSpeechGroupEnabled(bool enabled) { ui.grpK_Tape->setEnabled(enabled); }

// On false only the group is disabled, which is enough to block the buttons; their own state is
// kept.
void frmCtl::setSpeechGroupUsable(bool usable) {
    setSpeechGroupEnabled(usable);
    if (usable) enableSpeechButtons();
}

void frmCtl::enableSpeechButtons() {
    for (QPushButton* b :
         {static_cast<QPushButton*>(ui.cmdTapeNext), static_cast<QPushButton*>(ui.cmdTapeBack),
          ui.cmdTapeStop, ui.cmdTapeSet})
        b->setEnabled(true);
}

int frmCtl::backlightState() const {
    // Anything other than the first two counts as ON2, which holds because one button is always
    // down.
    return ui.Option4[0]->isChecked() ? 0 : ui.Option4[1]->isChecked() ? 1 : 2;
}

// -1 while the list is empty, as after clearCompanies.
int frmCtl::companyIndex() const { return ui.Combo1->currentIndex(); }

void frmCtl::GetCtrlDataInfo(ConsoleSettings& c) const {
    // Positions are stored in twips: at 15 to the pixel, x = 100 is kept as 1500. SetCtrlDataInfo
    // turns them back.
    c.Left = x() * kTwipsPerPixel;
    c.Top = y() * kTwipsPerPixel;
    c.ScrollSpeed = ui.HScroll1[0]->Value();
    c.ScrollStartWait = ui.HScroll1[1]->Value();
    c.EntryMode = entryMode_;
    c.PreviewUnfolded = ui.Check4->isChecked() ? 1 : 0;
    c.LateNight = static_cast<int16_t>(checkBoxValue(ui.Check2));
}

void frmCtl::SetCtrlDataInfo(const ConsoleSettings& c) {
    const QPoint place = fromTwips(c.Left, c.Top);
    // The place is restored before the fold, so that unfolding below can shift the window from its
    // restored position if it would pass the screen's edge.
    moveToSavedPlace(*this, place);
    // A bar whose value changes runs HScroll1_Change. When both change, the first signal still
    // carries the old interval with the new speed, and the second carries both new values.
    ui.HScroll1[0]->setValue(c.ScrollSpeed);
    ui.HScroll1[1]->setValue(c.ScrollStartWait);
    entryMode_ = c.EntryMode;
    // The fold is a push button: only a click runs its handler by itself.
    const bool unfolded = c.PreviewUnfolded == 1;
    if (ui.Check4->isChecked() != unfolded) {
        ui.Check4->setChecked(unfolded);
        Check4_Click();
    }
    setCheckBoxValue(ui.Check2, c.LateNight);
    // Puts the stored frame behind. For a value other than 0 or 1 the frames stay as they are,
    // while entryMode_ keeps the value and GetCtrlDataInfo hands it out again.
    Frame1_DblClick(entryMode_);
}

// The size is in pixels, unlike the twips used to build the window. The picture is cleared as
// well, so it has to be drawn again afterwards.
void frmCtl::setPreviewSize(int width, int height) {
    ui.picSeirikenPrev->resize(width, height);
    ui.picSeirikenPrev->clear();
}

void frmCtl::clearCompanies() { ui.Combo1->clear(); }

void frmCtl::showPreviewArea(bool shown) {
    // Folded, the area lies outside the window: hidden, so that Tab passes it by.
    for (QWidget* w : {static_cast<QWidget*>(ui.Label4), static_cast<QWidget*>(ui.picSeirikenPrev),
                       static_cast<QWidget*>(ui.Combo1)})
        w->setVisible(shown);
}

void frmCtl::Check4_Click() {
    // The button has already changed when this runs, by a click or by SetCtrlDataInfo, so its
    // state says which way to go.
    showPreviewArea(ui.Check4->isChecked());
    if (ui.Check4->isChecked()) {
        // The new width must be set first: the check against the screen's edge below needs the
        // window at its full size. Folding again does not move the window back.
        setFixedSize(tw(kWideTw), tw(kHeightTw));
        // Unfolded to the right: moved left by what would now fall past the screen's
        // edge, so the preview and the fold button stay reachable.
        keepInsideAvailableArea(*this);
        ui.Check4->setText(QStringLiteral("<<"));
        ui.Check4->setToolTip(QStringLiteral("整理券プレビューを隠します"));
    } else {
        setFixedSize(tw(kNarrowTw), tw(kHeightTw));
        ui.Check4->setText(QStringLiteral(">>"));
        ui.Check4->setToolTip(QStringLiteral("整理券プレビューを開きます"));
    }
}

void frmCtl::HScroll1_Change(int index) {
    ui.Label1[static_cast<size_t>(index)]->setText(
        QString::number(ui.HScroll1[static_cast<size_t>(index)]->Value()));
    // Both values are sent whichever bar moved, so a receiver needs no memory of the other one.
    emit scrollSettingsChanged(ui.HScroll1[0]->Value(), ui.HScroll1[1]->Value());
}

void frmCtl::MnuHideCopy_Click() {
    QClipboard* cb = QApplication::clipboard();
    cb->clear();
    // Takes the image the preview holds rather than a grab of the window, so whatever covers it on
    // screen does not matter.
    cb->setImage(ui.picSeirikenPrev->image());
}

}  // namespace zarumina
