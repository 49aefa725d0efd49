// The console window: layout, close confirmation, scroll bars, preview fold, version box.
#include "support/FareFixture.h"
#include "support/RunFixture.h"

#include "controls/ChimeiCtl_DX.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTimer>

using namespace zarumina;
using namespace zarumina::test;

// Nothing is clicked or loaded before these checks, so they read what building the run leaves
// behind. A change to the starting size, captions or enabled state has to be matched here.
TEST(Console, HasItsCaptionAndControlsAtStart) {
    RunFixture f;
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
    // On a key 30 pixels wide, columns 0, 1, 28 and 29 lie outside the mask, so x = 2 is the first
    // column kept and x = 28 is already cut. Qt also delivers no mouse clicks to masked-off
    // pixels.
    EXPECT_TRUE(c.ui.CommandButton1[5]->mask().contains(QPoint(2, 10)));
    EXPECT_FALSE(c.ui.CommandButton1[5]->mask().contains(QPoint(28, 10)));
    EXPECT_EQ(f.speech.creates, 1);
}

TEST(Console, CloseAskedNoKeepsRunning) {
    RunFixture f;
    // The reply is queued before close(), because the question is asked while close() runs.
    // QWidget::close() returns false when the close event is refused.
    f.messages.answers = {MsgResult::No};
    EXPECT_FALSE(f.ctl().close());
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, QStringLiteral("ザルミナを終了しますか？"));
    EXPECT_EQ(f.messages.shown[0].title, QStringLiteral("ザルミナの終了確認"));
    EXPECT_EQ(f.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(f.messages.shown[0].icon, MsgIcon::Question);
    // A refusal has to leave everything running: the question comes before any shutdown step, so
    // the sound is still open and the window still shown.
    EXPECT_FALSE(f.ended);
    EXPECT_EQ(f.sound.closes, 0);
    EXPECT_TRUE(f.ctl().isVisible());
}

TEST(Console, CloseAnsweredYesShutsDownInOrder) {
    RunFixture f;
    f.writeRoute(QStringLiteral("1"), numberedRoute(3));
    // Choosing stop 1 puts a name on the line first; otherwise the empty text expected after
    // closing would prove nothing.
    f.setRoute(QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_TRUE(f.ctl().close());
    EXPECT_TRUE(f.ended);
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QString());
    EXPECT_EQ(f.sound.closes, 1);
    EXPECT_EQ(f.speech.releases, 1);
}

// Building the console sets its bars but moves no handler: the line keeps its own
// defaults (Speed 5, ScrollStartWait 1500) until a bar really changes.
TEST(Console, ABuiltConsoleLeavesTheLinesOwnScrollDefaults) {
    RunFixture f;
    EXPECT_EQ(f.panel().ui.ChimeiCtl->Speed(), 5);
    EXPECT_EQ(f.panel().ui.ChimeiCtl->ScrollStartWait(), 1500);
    // The labels show the bars' own positions, 1 and 0, which differ from the line's 5 and 1500
    // until a bar moves.
    EXPECT_EQ(f.ctl().ui.Label1[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(f.ctl().ui.Label1[1]->text(), QStringLiteral("0"));
}

TEST(Console, ScrollBarsSendBothSettingsToTheStopNameLine) {
    RunFixture f;
    frmCtl& c = f.ctl();
    // 1500 is also the line's default wait, so the sign that the handler ran is Speed dropping
    // from 5 to 1, the other bar's position.
    c.ui.HScroll1[1]->setValue(1500);
    EXPECT_EQ(c.ui.Label1[1]->text(), QStringLiteral("1500"));
    EXPECT_EQ(f.panel().ui.ChimeiCtl->ScrollStartWait(), 1500);
    EXPECT_EQ(f.panel().ui.ChimeiCtl->Speed(), 1);  // re-sent from the other bar
    c.ui.HScroll1[0]->setValue(2000);
    EXPECT_EQ(c.ui.Label1[0]->text(), QStringLiteral("2000"));
    EXPECT_EQ(f.panel().ui.ChimeiCtl->Speed(), 2000);
    // The bars grow towards the left: the right end is the minimum.
    EXPECT_TRUE(c.ui.HScroll1[0]->invertedAppearance());
    // With a minimum of 1, the bar can never send a speed of 0.
    EXPECT_EQ(c.ui.HScroll1[0]->minimum(), 1);
}

TEST(Console, PreviewFoldSwitchesWidthCaptionAndTip) {
    RunFixture f;
    frmCtl& c = f.ctl();
    c.ui.Check4->click();
    EXPECT_EQ(c.width(), 600);
    EXPECT_EQ(c.ui.Check4->text(), QStringLiteral("<<"));
    EXPECT_EQ(c.ui.Check4->toolTip(), QStringLiteral("整理券プレビューを隠します"));
    // The second click must restore the starting width of 359 exactly, along with the caption and
    // tip.
    c.ui.Check4->click();
    EXPECT_EQ(c.width(), 359);
    EXPECT_EQ(c.ui.Check4->text(), QStringLiteral(">>"));
    EXPECT_EQ(c.ui.Check4->toolTip(), QStringLiteral("整理券プレビューを開きます"));
}

TEST(Console, VersionBoxText) {
    RunFixture f;
    f.commands().Command8_Click();
    ASSERT_EQ(f.companion.versionTexts.size(), 1u);
    const QStringList lines = f.companion.versionTexts[0].split(QStringLiteral("\r\n"));
    // Six entries mean five line breaks. The text ends with one, which is why the last entry is
    // empty.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("機種：zarumina"));
    EXPECT_EQ(lines[1], QStringLiteral("バージョン：4.0.0  ServiceRelease 1"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("2009")));
    EXPECT_EQ(lines[5], QString());
    EXPECT_TRUE(f.panel().isEnabled());
}

TEST(Console, SettingsRedrawTheCurrentStopName) {
    RunFixture f;
    f.writeRoute(QStringLiteral("1"), numberedRoute(3));
    f.setRoute(QStringLiteral("1"), QStringLiteral("2"));
    // The click is queued first because Command4_Click returns only after the settings window is
    // closed. The zero timer fires in the event loop running meanwhile and presses the button;
    // queued afterwards, it would come too late.
    QTimer::singleShot(0, &f.opt(), [&] { f.opt().ui.Command4->click(); });
    f.commands().Command4_Click();
    EXPECT_FALSE(f.opt().isVisible());
    EXPECT_TRUE(f.ctl().isEnabled());
    EXPECT_TRUE(f.panel().isEnabled());
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QStringLiteral("停留所2"));
}

TEST(Console, SettingsBeforeAnyRouteShowAnEmptyName) {
    RunFixture f;
    QTimer::singleShot(0, &f.opt(), [&] { f.opt().ui.Command4->click(); });
    f.commands().Command4_Click();
    // With no route set there is no stop to name, so the redraw must cope and leave the line
    // empty.
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QString());
}

TEST(Console, SettingsWhileClearedRedrawOnlyTheName) {
    RunFixture f;
    f.writeRoute(QStringLiteral("1"), numberedRoute(3));
    f.setRoute(QStringLiteral("1"), QStringLiteral("1"));
    f.ctl().ui.Check1->setChecked(true);
    // setChecked() does not emit clicked(), so the handler is called by hand to carry out the
    // clearing.
    f.stepping().Check1_Click();
    QTimer::singleShot(0, &f.opt(), [&] { f.opt().ui.Command4->click(); });
    f.commands().Command4_Click();
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QStringLiteral("停留所1"));
    // The name comes back, but the cell keeps its four blanks: closing the settings must not undo
    // the clearing.
    EXPECT_EQ(f.cell(2), QStringLiteral("    "));
}

TEST(Console, CopyPutsThePreviewOnTheClipboard) {
    RunFixture f;
    f.ctl().MnuHideCopy_Click();
    const QImage img = QApplication::clipboard()->image();
    // A null image has no pixels to read, so the test stops here if nothing reached the clipboard.
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::white));
}
