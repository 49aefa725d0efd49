/*
 * Builds the options page for the digit colours and the information digits and keeps its controls
 * in step with the options. The constructor makes the controls, connects the click handlers and
 * ends with start(), which loads the page and only then connects the write-through. Lists and
 * caption pieces get their real places later, in placeInformationRows. A picked colour goes into
 * the options first and returns to its button through load, which then recolours the preview
 * digit. Check3_Click decides which lists can be used, both after a change and when refreshStates
 * runs it over the boxes.
 */
#include "windows/options/DigitsPage.h"

#include <QMouseEvent>
#include <QSignalBlocker>

#include "controls/K_Degit.h"
#include "platform/CheckBoxValue.h"
#include "platform/Twips.h"
#include "windows/options/PageControls.h"

namespace zarumina {
namespace {

// The colours the digit colour buttons start with (back, unlit, lit).
constexpr Bgr kDigitColours[3] = {0x808080, 0x969696, 0x72D2F8};

}  // namespace

DigitsPage::DigitsPage(Options& options, const OptionsPageServices& services, QWidget* parent)
    : OptionsPageFrame(OptionsPage::Digits, QStringLiteral("デジタル部品と情報用数字"), options,
                       services, parent) {
    using namespace page;

    ui.Frame5[0] = addFrame(
        this,
        QStringLiteral("デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"),
        120, 270, 7760, 1590);
    static const char* const kColourLabels[3] = {"背景色：", "未発光時の文字色：",
                                                 "発光時の文字色："};
    // One row every 390 twips: tops at 330, 720 and 1110, which is 26 px apart at 15 twips to the
    // pixel.
    for (size_t i = 0; i < 3; ++i) {
        const int top = 330 + static_cast<int>(i) * 390;
        ui.Label6[i] =
            addLabel(ui.Frame5[0], QString::fromUtf8(kColourLabels[i]), 240, top, 1800, 300);
        ui.Command8[i] = addColorSwatch(ui.Frame5[0], kDigitColours[i], 2040, top, 900, 300);
    }
    ui.Label6[3] = addLabel(ui.Frame5[0], QStringLiteral("プレビュー"), 3600, 330, 1500, 300);
    // services_ is a copy, but its members are references, so this is the address of the companion
    // itself and not of something the page owns.
    ui.K_Degit1 = new K_Degit(&services_.companion, ui.Frame5[0]);
    ui.K_Degit1->move(tw(3600), tw(720));
    ui.K_Degit1->setValue(QStringLiteral("123"));
    updateDegitPreview();

    // Each box's caption leaves gaps in which its lists stand: the caption pieces after a
    // gap are labels placed right after the list. They are made here in the order of the
    // keyboard's Tab and placed by the captions' widths when the window is first shown
    // (placeInformationRows).
    ui.Frame5[1] = addFrame(this, QStringLiteral("情報用数字の設定"), 120, 1980, 7760, 2940);
    QWidget* g = ui.Frame5[1];
    static const char* const kHeads[4] = {"停留所の順番（区間・個数）を、", "整理券番号を、",
                                          "系統番号を、", "データの"};
    // Rows at 330, 765, 1200 and 1635 twips. The width of 2000 is provisional:
    // placeInformationRows replaces it with the width the caption needs.
    for (size_t i = 0; i < 4; ++i) {
        const int top = 330 + static_cast<int>(i) * 435;
        ui.Check3[i] = addCheck(g, QString::fromUtf8(kHeads[i]), 240, top, 2000, 330);
    }
    auto tail = [g](const QString& text) {
        auto* lb = new QLabel(text, g);
        lb->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return lb;
    };
    // Made with no size, since the place depends on caption widths that are not measured yet.
    auto list = [g] { return addList(g, 0, 0, 0, 0); };
    const QString cellTail = QStringLiteral("コマ目に表示する。");
    for (size_t i = 0; i < 3; ++i) {
        ui.Combo4[i] = list();
        ui.check3Tail[i] = tail(cellTail);
    }
    // Combo4[4] is made before Combo4[3] because the column list stands to the left of the cell
    // list in the fourth row; swapping them would make Tab jump backwards.
    ui.Combo4[4] = list();
    ui.check3ColumnTail = tail(QStringLiteral("列目の値を、"));
    ui.Combo4[3] = list();
    ui.check3Tail[3] = tail(cellTail);
    ui.Check3[4] = addCheck(g, QStringLiteral("0から数える"), 0, 0, 1800, 0);
    // Matches the boxes, which start unchecked. refreshStates sets the same states again from the
    // loaded boxes at the end of start().
    for (QComboBox* c : ui.Combo4) c->setEnabled(false);
    ui.Check3[4]->setEnabled(false);

    ui.Label7 =
        addLabel(g,
                 QStringLiteral("デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックし"
                                "て設定してください。また、これら情報用数字は運賃の表示よりも優先"
                                "されます。"),
                 240, 2100, 7300, 660, true);

    // Connected before start(), so a box that the first load changes already enables or disables
    // its lists.
    for (size_t i = 0; i < ui.Check3.size(); ++i) {
        const int index = static_cast<int>(i);
        connect(ui.Check3[i], &QCheckBox::stateChanged, this,
                [this, index] { Check3_Click(index); });
    }
    for (size_t i = 0; i < ui.Command8.size(); ++i) {
        const int index = static_cast<int>(i);
        connect(ui.Command8[i], &QPushButton::clicked, this,
                [this, index] { Command8_Click(index); });
    }
    for (QLabel* piece : ui.check3Tail) piece->installEventFilter(this);
    ui.check3ColumnTail->installEventFilter(this);
    start();
}

// Lays each row out from left to right. Every piece is placed from the geometry of the one before
// it, so the boxes must have their final widths first and the calls must keep the order in which
// the pieces stand on the row.
void DigitsPage::placeInformationRows() {
    if (informationRowsPlaced_) return;
    informationRowsPlaced_ = true;
    constexpr int kGapTw = 60;
    constexpr int kCellListW = 900, kColumnListW = 1050, kListH = 330;
    // QRect::right() is the last pixel inside, hence the + 1. A box at 16 px that is 200 px wide
    // has right() 215, so the next piece starts at 216 * 15 + 60 = 3300 twips, or 220 px.
    auto leftAfter = [](const QWidget* before) {
        return (before->geometry().right() + 1) * 15 + kGapTw;
    };
    // The list is centred on the height of the piece before it: beside a 22 px box (330 twips) the
    // offset is 0, beside one of 30 px it is (450 - 330) / 2 = 60 twips.
    auto placeList = [&](QComboBox* list, const QWidget* before, int width) {
        const QRect r = before->geometry();
        placeTw(list, leftAfter(before), r.top() * 15 + (r.height() * 15 - kListH) / 2, width,
                kListH);
    };
    auto placeTail = [&](QLabel* piece, const QWidget* before) {
        const QRect r = before->geometry();
        piece->setGeometry(tw(leftAfter(before)), r.top(), piece->sizeHint().width(), r.height());
    };
    for (size_t i = 0; i < 4; ++i)
        ui.Check3[i]->resize(ui.Check3[i]->sizeHint().width(), ui.Check3[i]->height());
    for (size_t i = 0; i < 3; ++i) {
        placeList(ui.Combo4[i], ui.Check3[i], kCellListW);
        placeTail(ui.check3Tail[i], ui.Combo4[i]);
    }
    // The fourth row has two lists: box, column list, its caption piece, cell list, last caption
    // piece.
    placeList(ui.Combo4[4], ui.Check3[3], kColumnListW);
    placeTail(ui.check3ColumnTail, ui.Combo4[4]);
    placeList(ui.Combo4[3], ui.check3ColumnTail, kCellListW);
    placeTail(ui.check3Tail[3], ui.Combo4[3]);
    // Check3[4] belongs to the stop order, so it ends the first row, 240 twips after that row's
    // last caption piece.
    const QRect r = ui.check3Tail[0]->geometry();
    placeTw(ui.Check3[4], (r.right() + 1) * 15 + 240, r.top() * 15, 1800, r.height() * 15);
}

// Watches the caption labels, which do not react to the mouse themselves. click() acts as a user's
// click would, so stateChanged follows and with it both the list states and the write to the
// options. The release is consumed only when a box was clicked; over a disabled box it goes on to
// the base class.
bool DigitsPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QCheckBox* box = nullptr;
        for (size_t i = 0; i < ui.check3Tail.size(); ++i)
            if (watched == ui.check3Tail[i]) box = ui.Check3[i];
        if (watched == ui.check3ColumnTail) box = ui.Check3[3];
        if (box != nullptr && box->isEnabled()) {
            box->click();
            return true;
        }
    }
    return OptionsPageFrame::eventFilter(watched, event);
}

// Runs from start() when the options have had their load, and again on each Options::loaded.
// Without the blockers, which last to the end of the function, clearing and refilling would report
// index changes and the write-through would store them over the options.
void DigitsPage::fillLists() {
    // The lists' own changes while they fill are not the options': those follow the load.
    const QSignalBlocker blockers[] = {QSignalBlocker(ui.Combo4[0]), QSignalBlocker(ui.Combo4[1]),
                                       QSignalBlocker(ui.Combo4[2]), QSignalBlocker(ui.Combo4[3]),
                                       QSignalBlocker(ui.Combo4[4])};
    ui.K_Degit1->setDegitSize(0);
    // An option holds the index and not the number shown: index 0 shows "1" and index 17 shows
    // "18".
    for (size_t i = 0; i < 4; ++i) page::fillNumbers(ui.Combo4[i], 18);
    page::fillNumbers(ui.Combo4[4], 150);
}

// Boxes that change here run Check3_Click through their signal. The preview comes last because it
// reads the colours from the buttons, which must have theirs by then.
void DigitsPage::load(const Options& o) {
    using namespace page;
    // The colours, then each information digit's box before its lists.
    const DigitSettings& d = o.digits();
    for (size_t i = 0; i < 3; ++i) loadColour(ui.Command8[i], static_cast<uint32_t>(d.Colors[i]));
    loadBox(ui.Check3[0], d.InfoBoxes[0]);
    loadList(ui.Combo4[0], d.InfoLists[0]);
    loadBox(ui.Check3[4], d.InfoBoxes[4]);
    loadBox(ui.Check3[1], d.InfoBoxes[1]);
    loadList(ui.Combo4[1], d.InfoLists[1]);
    loadBox(ui.Check3[2], d.InfoBoxes[2]);
    loadList(ui.Combo4[2], d.InfoLists[2]);
    loadBox(ui.Check3[3], d.InfoBoxes[3]);
    loadList(ui.Combo4[4], d.InfoLists[4]);
    loadList(ui.Combo4[3], d.InfoLists[3]);
    updateDegitPreview();
}

// The lambdas outlive this call: o names the run's options rather than a local object, and i is
// captured by value. Choosing "3" in Combo4[0] ends as setInfoDigitList(0, 2).
void DigitsPage::connectWriteThrough() {
    Options& o = options_;
    for (int i = 0; i < 3; ++i)
        writeColour(ui.Command8[static_cast<size_t>(i)],
                    [&o, i](Bgr c) { o.setDigitColour(i, c); });
    for (int i = 0; i < 5; ++i) {
        const size_t k = static_cast<size_t>(i);
        writeBox(ui.Check3[k], [&o, i](int v) { o.setInfoDigitBox(i, v); });
        writeList(ui.Combo4[k], [&o, i](int v) { o.setInfoDigitList(i, v); });
    }
}

// stateChanged is sent only when a box changes, so a box whose option equals its initial state
// would never have run its handler. Running all five covers those too.
void DigitsPage::refreshStates() {
    for (int i = 0; i < 5; ++i) Check3_Click(i);
    updateDegitPreview();
}

void DigitsPage::Check3_Click(int index) {
    // A greyed box (2) counts as on, as does a checked one (1).
    const bool on = checkBoxValue(ui.Check3[static_cast<size_t>(index)]) != 0;
    switch (index) {
        case 0:
            ui.Combo4[0]->setEnabled(on);
            ui.Check3[4]->setEnabled(on);
            break;
        case 1:
            ui.Combo4[1]->setEnabled(on);
            break;
        case 2:
            ui.Combo4[2]->setEnabled(on);
            break;
        case 3:
            ui.Combo4[3]->setEnabled(on);
            ui.Combo4[4]->setEnabled(on);
            break;
        default:  // "0から数える" only changes how the stop order is counted
            break;
    }
}

// The preview digit follows through the options (load).
void DigitsPage::Command8_Click(int index) {
    // The setter is called outside writing(), so the page does not ignore the change it reports
    // and can load the new colour into the button. A cancelled dialog gives no value and leaves
    // the option alone.
    if (const auto c = GetBtnColor(ui.Command8[static_cast<size_t>(index)]))
        options_.setDigitColour(index, *c);
}

// Reads the buttons and not the options, so call it after the buttons have been given their
// colours.
void DigitsPage::updateDegitPreview() {
    ui.K_Degit1->setColors(ui.Command8[0]->BackColor(), ui.Command8[1]->BackColor(),
                           ui.Command8[2]->BackColor());
}

}  // namespace zarumina
