// The console window: layout, scroll bars, preview fold, copying the preview, the entry
// frames and the digit lists.
#include "support/RowNames.h"
#include "support/WindowsFixture.h"

#include "controls/ChimeiCtl_DX.h"
#include "data/SettingsFile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

using namespace zarumina;
using namespace zarumina::test;
using zarumina::test::PrintTo;

TEST(Console, HasItsCaptionAndControlsAtStart) {
    WindowsFixture f;
    frmCtl& c = f.ctl();
    EXPECT_EQ(c.windowTitle(), QStringLiteral("集中操作盤"));
    EXPECT_EQ(c.size(), QSize(359, 173));
    EXPECT_EQ(c.ui.Command2[1]->text(), QStringLiteral("データ送り"));
    EXPECT_EQ(c.ui.Command2[0]->text(), QStringLiteral("データ戻し"));
    EXPECT_EQ(c.ui.Check1->text(), QStringLiteral("表示消去"));
    EXPECT_FALSE(c.ui.Command2[0]->isEnabled());
    EXPECT_FALSE(c.ui.Check1->isEnabled());
    EXPECT_EQ(c.ui.grpK_Tape->title(), QStringLiteral("音合使用不可"));
    EXPECT_TRUE(c.ui.Option4[0]->isChecked());
    EXPECT_EQ(c.ui.Label1[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(c.ui.Label1[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(c.ui.CommandButton1[10]->text(), QStringLiteral("系統"));
    EXPECT_EQ(c.ui.CommandButton1[11]->text(), QStringLiteral("区間"));
    EXPECT_EQ(c.ui.CommandButton1[7]->geometry(), QRect(22, 38, 30, 26));
    // Rounded keys: two pixels trimmed at the left, top and right.
    EXPECT_FALSE(c.ui.CommandButton1[5]->mask().contains(QPoint(1, 10)));
    EXPECT_TRUE(c.ui.CommandButton1[5]->mask().contains(QPoint(2, 10)));
    EXPECT_FALSE(c.ui.CommandButton1[5]->mask().contains(QPoint(28, 10)));
}

// The bars run from 2000 (left) to 1 (right) and from 3000 to 0: the arrows and the track
// move the thumb towards the side they stand on, and the value follows the thumb.
struct BarCase {
    const char* name;
    size_t bar;
    int start;
    QStyle::SubControl part;
    int expected;
};

class ScrollBarClick : public ::testing::TestWithParam<BarCase> {};

TEST_P(ScrollBarClick, MovesTheThumbTowardsThePartClicked) {
    const BarCase& c = GetParam();
    WindowsFixture f;
    EndsScrollBar* bar = f.ctl().ui.HScroll1[c.bar];
    bar->setValue(c.start);
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->QScrollBar::value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    const auto rect = [&](QStyle::SubControl sc) {
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, bar);
    };
    // Where the part stands: the arrows at the ends, the track on either side of the thumb.
    const int partX = rect(c.part).center().x();
    const int thumbX = rect(QStyle::SC_ScrollBarSlider).center().x();
    const int positionBefore = bar->QScrollBar::value();
    QTest::mouseClick(bar, Qt::LeftButton, {}, rect(c.part).center());
    EXPECT_EQ(bar->Value(), c.expected);
    EXPECT_EQ(f.ctl().ui.Label1[c.bar]->text(), QString::number(c.expected));
    // The thumb moved towards the part (its position counts from the left end).
    if (c.expected != c.start) EXPECT_EQ(bar->QScrollBar::value() > positionBefore, partX > thumbX);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ScrollBarClick,
    ::testing::Values(
        BarCase{"SpeedRightArrowLowers", 0, 1000, QStyle::SC_ScrollBarAddLine, 999},
        BarCase{"SpeedLeftArrowRaises", 0, 1000, QStyle::SC_ScrollBarSubLine, 1001},
        BarCase{"SpeedTrackLeftRaisesAPage", 0, 1000, QStyle::SC_ScrollBarSubPage, 1100},
        BarCase{"SpeedTrackRightLowersAPage", 0, 1000, QStyle::SC_ScrollBarAddPage, 900},
        BarCase{"SpeedRightArrowAtTheRightEndStays", 0, 1, QStyle::SC_ScrollBarAddLine, 1},
        BarCase{"SpeedLeftArrowAtTheLeftEndStays", 0, 2000, QStyle::SC_ScrollBarSubLine, 2000},
        BarCase{"WaitRightArrowLowers", 1, 1500, QStyle::SC_ScrollBarAddLine, 1490},
        BarCase{"WaitTrackLeftRaisesAPage", 1, 1500, QStyle::SC_ScrollBarSubPage, 1750},
        BarCase{"WaitRightArrowAtZeroStays", 1, 0, QStyle::SC_ScrollBarAddLine, 0}),
    zarumina::test::rowName);

TEST(Console, ScrollBarThumbStandsAtTheSideOfItsValue) {
    WindowsFixture f;
    EndsScrollBar* bar = f.ctl().ui.HScroll1[0];
    bar->setValue(2000);
    EXPECT_EQ(bar->QScrollBar::value(), bar->minimum());  // thumb at the left end
    bar->setValue(1);
    EXPECT_EQ(bar->QScrollBar::value(), bar->maximum());  // thumb at the right end
    bar->setValue(5000);
    EXPECT_EQ(bar->Value(), 2000);
}

TEST(Console, PreviewFoldSwitchesWidthCaptionAndTip) {
    WindowsFixture f;
    frmCtl& c = f.ctl();
    c.ui.Check4->click();
    EXPECT_EQ(c.width(), 600);
    EXPECT_EQ(c.ui.Check4->text(), QStringLiteral("<<"));
    EXPECT_EQ(c.ui.Check4->toolTip(), QStringLiteral("整理券プレビューを隠します"));
    c.ui.Check4->click();
    EXPECT_EQ(c.width(), 359);
    EXPECT_EQ(c.ui.Check4->text(), QStringLiteral(">>"));
    EXPECT_EQ(c.ui.Check4->toolTip(), QStringLiteral("整理券プレビューを開きます"));
}

TEST(Console, CopyPutsThePreviewOnTheClipboard) {
    WindowsFixture f;
    f.ctl().MnuHideCopy_Click();
    const QImage img = QApplication::clipboard()->image();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::white));
}

// Pressed and disabled states show on the graphical buttons.
TEST(Console, CheckedAndDisabledButtonsLookDifferent) {
    WindowsFixture f;
    frmCtl& c = f.ctl();
    c.ui.Check1->setEnabled(true);
    const QImage unchecked = c.ui.Check1->grab().toImage();
    c.ui.Check1->setChecked(true);
    EXPECT_NE(c.ui.Check1->grab().toImage(), unchecked);

    c.ui.grpK_Tape->setEnabled(true);
    for (QPushButton* b : {static_cast<QPushButton*>(c.ui.Command2[1]),
                           static_cast<QPushButton*>(c.ui.cmdTapeNext), c.ui.cmdTapeStop}) {
        b->setEnabled(false);
        const QImage disabled = b->grab().toImage();
        b->setEnabled(true);
        EXPECT_NE(b->grab().toImage(), disabled) << b->text().toStdString();
    }
    // A disabled coloured button writes its caption in grey, not in its own colour.
    EXPECT_EQ(c.ui.Command2[1]->palette().color(QPalette::Disabled, QPalette::ButtonText),
              QColor(0x80, 0x80, 0x80));
}

// Buttons given no colour of their own keep the desktop's button face and caption,
// whatever their container's colours.
TEST(Console, UncolouredButtonsKeepTheDesktopFace) {
    WindowsFixture f;
    frmCtl& c = f.ctl();
    const QPalette desktop = QApplication::palette(c.ui.Command4);
    for (QWidget* w : std::initializer_list<QWidget*>{
             c.ui.Check1, c.ui.Command1[0], c.ui.Command1[1], c.ui.Command4, c.ui.Command8,
             c.ui.Check4, c.ui.cmdTapeStop, c.ui.cmdTapeSet}) {
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::ButtonText})
            EXPECT_EQ(w->palette().color(QPalette::Active, role),
                      desktop.color(QPalette::Active, role))
                << static_cast<QPushButton*>(w)->text().toStdString();
    }
}

// A coloured check box keeps its own colours: "深夜料金" navy with a pale yellow caption.
TEST(Console, LateNightBoxIsNavy) {
    WindowsFixture f;
    QCheckBox* box = f.ctl().ui.Check2;
    const QImage shot = box->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() - 2, shot.height() / 2), QColor(0, 0, 0x80));
}

// Only a double-click on the entry frame itself switches the entry mode.
TEST(Console, DoubleClickOnALabelInTheEntryFrameSwitchesNothing) {
    WindowsFixture f;
    frmCtl& c = f.ctl();
    const int16_t before = c.EntryMode();
    for (QWidget* w :
         std::initializer_list<QWidget*>{c.ui.Label5, c.ui.Label6, c.ui.Label7, c.ui.Picture1})
        QTest::mouseDClick(w, Qt::LeftButton);
    QTest::mouseDClick(c.ui.Label9, Qt::LeftButton);  // the keypad's read-out frame
    EXPECT_EQ(c.EntryMode(), before);
    EXPECT_FALSE(c.ui.Frame1[0]->isHidden());  // the lists still in front
    QTest::mouseDClick(c.ui.Frame1[0], Qt::LeftButton, {}, QPoint(3, 150));
    EXPECT_EQ(c.EntryMode(), 0);
    EXPECT_TRUE(c.ui.Frame1[0]->isHidden());  // sent behind: the keypad in front
}

// A digit chosen in a list with the keyboard plays the list's sound as a click does.
TEST(Console, KeyboardChoiceInTheListsPlaysTheirSound) {
    WindowsFixture f;
    f.options().setSoundFile(1, QStringLiteral("route.wav"));
    f.options().setSoundFile(0, QStringLiteral("section.wav"));
    frmCtl& c = f.ctl();
    c.show();
    c.ui.List2[0]->setFocus();
    QTest::keyClick(c.ui.List2[0], Qt::Key_Down);
    ASSERT_EQ(f.sound.played.size(), 1u);
    EXPECT_EQ(f.sound.played[0].file, QStringLiteral("route.wav"));
    c.ui.List3[2]->setFocus();
    QTest::keyClick(c.ui.List3[2], Qt::Key_Down);
    ASSERT_EQ(f.sound.played.size(), 2u);
    EXPECT_EQ(f.sound.played[1].file, QStringLiteral("section.wav"));
    EXPECT_EQ(f.sound.played[1].channel, QStringLiteral("S1"));
}

// The 15-pixel section lists show the chosen digit beside their scroll bar.
TEST(Console, SectionListsShowTheirDigit) {
    WindowsFixture f;
    QListWidget* list = f.ctl().ui.List3[0];
    EXPECT_EQ(list->geometry().width(), 15);
    list->setCurrentRow(8);
    list->scrollToItem(list->currentItem());
    const QRect item = list->visualItemRect(list->currentItem());
    EXPECT_GE(item.width(), 8);
    // Ink of the digit inside the viewport, left of the scroll bar.
    const QImage shot = list->viewport()->grab().toImage();
    const QColor base = shot.pixelColor(0, 0);
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) != base) ++ink;
    EXPECT_GT(ink, 10);
    EXPECT_EQ(f.ctl().enteredSection(0), QStringLiteral("8"));
}

// ---- The digit lists: what a list shows is what it holds

namespace {

struct ListMove {
    const char* name;
    bool sectionList;  // a section list (List3) rather than a route list (List2)
    int from;          // the digit chosen before, by a click (-1: none chosen, 0 shown)
    std::function<void(QListWidget*)> move;
    int shown;  // the digit at the top afterwards
};

void PrintTo(const ListMove& m, std::ostream* os) { *os << m.name; }

void wheel(QListWidget* l, int notches) {
    QWidget* port = l->viewport();
    const QPoint at = port->rect().center();
    QWheelEvent e(at, port->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton, {},
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(port, &e);
}

// A click on a part of the list's scroll bar: its arrows or its track.
void clickBar(QListWidget* l, QStyle::SubControl part) {
    QScrollBar* bar = l->verticalScrollBar();
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    const QRect r = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, r.center());
}

void key(QListWidget* l, Qt::Key k) {
    l->setFocus();
    QTest::keyClick(l, k);
}

// The digit the list shows: the one at the top of its window.
QString shownDigit(QListWidget* l) {
    const QListWidgetItem* item = l->itemAt(l->viewport()->width() / 2, 1);
    return item ? item->text() : QString();
}

// The list shows one digit: a notch of the wheel, like an arrow, moves it by one.
const ListMove kListMoves[] = {
    {"WheelDown", false, 3, [](QListWidget* l) { wheel(l, -1); }, 4},
    {"WheelUp", true, 5, [](QListWidget* l) { wheel(l, 1); }, 4},
    {"WheelWithNothingChosen", false, -1, [](QListWidget* l) { wheel(l, -1); }, 1},
    {"DownArrow", false, 3, [](QListWidget* l) { clickBar(l, QStyle::SC_ScrollBarAddLine); }, 4},
    {"UpArrow", true, 3, [](QListWidget* l) { clickBar(l, QStyle::SC_ScrollBarSubLine); }, 2},
    {"DownArrowWithNothingChosen", true, -1,
     [](QListWidget* l) { clickBar(l, QStyle::SC_ScrollBarAddLine); }, 1},
    {"DownKey", false, 3, [](QListWidget* l) { key(l, Qt::Key_Down); }, 4},
    {"PageDownKey", true, 3, [](QListWidget* l) { key(l, Qt::Key_PageDown); }, 4},
    {"PageUpKey", false, 3, [](QListWidget* l) { key(l, Qt::Key_PageUp); }, 2},
};

class DigitList : public ::testing::TestWithParam<ListMove> {};

}  // namespace

TEST_P(DigitList, ChoosesTheDigitItBringsIntoView) {
    const ListMove& m = GetParam();
    WindowsFixture f;
    f.options().setSoundFile(0, QStringLiteral("route-set.wav"));
    f.options().setSoundFile(1, QStringLiteral("key.wav"));
    f.ctl().Frame1_DblClick(1);  // the lists in front
    QListWidget* list = m.sectionList ? f.ctl().ui.List3[1] : f.ctl().ui.List2[2];
    if (m.from >= 0) {
        list->scrollToItem(list->item(m.from));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(m.from)).center());
        ASSERT_EQ(list->currentRow(), m.from);
    }
    f.sound.played.clear();

    m.move(list);

    const QString digit = QString::number(m.shown);
    EXPECT_EQ(shownDigit(list), digit);
    // "リセット" takes what is shown.
    EXPECT_EQ(m.sectionList ? f.ctl().enteredSection(0) : f.ctl().enteredRoute(0), digit);
    // With the click sound of its list: "系統設定時のサウンド：" for a section list, the
    // key sound for a route list.
    ASSERT_EQ(f.sound.played.size(), 1u);
    EXPECT_EQ(f.sound.played[0].channel, QStringLiteral("S1"));
    EXPECT_EQ(f.sound.played[0].file,
              m.sectionList ? QStringLiteral("route-set.wav") : QStringLiteral("key.wav"));
}

INSTANTIATE_TEST_SUITE_P(Moves, DigitList, ::testing::ValuesIn(kListMoves),
                         zarumina::test::rowName);

// ---- The console's part of the settings file

// The stored mode arranges the route-entry frames as that frame's double-click does:
// EntryMode 0 sends the lists behind, the keypad in front; 1 brings the lists back.
TEST(SetCtrlDataInfo, ArrangesTheEntryFramesAsTheStoredModesDoubleClick) {
    WindowsFixture f;
    ConsoleSettings c;
    f.ctl().GetCtrlDataInfo(c);
    c.EntryMode = 0;
    f.ctl().SetCtrlDataInfo(c);
    EXPECT_EQ(f.ctl().EntryMode(), 0);
    EXPECT_TRUE(f.ctl().ui.Frame1[0]->isHidden());
    EXPECT_FALSE(f.ctl().ui.Frame1[1]->isHidden());
    c.EntryMode = 1;
    f.ctl().SetCtrlDataInfo(c);
    EXPECT_EQ(f.ctl().EntryMode(), 1);
    EXPECT_FALSE(f.ctl().ui.Frame1[0]->isHidden());
    EXPECT_TRUE(f.ctl().ui.Frame1[1]->isHidden());
}

// A bar set to its present value runs no handler, as a user's non-change does not.
TEST(SetCtrlDataInfo, OnlyAChangedBarReachesTheStopNameLine) {
    WindowsFixture f;
    QSignalSpy scroll(&f.ctl(), &frmCtl::scrollSettingsChanged);
    ConsoleSettings c;
    f.ctl().GetCtrlDataInfo(c);
    f.ctl().SetCtrlDataInfo(c);
    EXPECT_EQ(scroll.size(), 0);
    c.ScrollStartWait = 700;
    f.ctl().SetCtrlDataInfo(c);
    ASSERT_EQ(scroll.size(), 1);
    EXPECT_EQ(scroll[0][1].toInt(), 700);
}
