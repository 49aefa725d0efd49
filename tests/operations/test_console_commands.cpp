// What the console's buttons and its close do across the windows: the close confirmation
// and the shut-down, "設定..." and the stop name drawn again, the version box; the scroll
// bars reaching the panel's stop-name line; the console's load starting the speech engine.
#include "support/FareFixture.h"
#include "support/RunFixture.h"

#include "controls/ChimeiCtl_DX.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTimer>

using namespace zarumina;
using namespace zarumina::test;

TEST(Console, CloseAskedNoKeepsRunning) {
    RunFixture f;
    f.writeRoute(QStringLiteral("1"), numberedRoute(3));
    f.setRoute(QStringLiteral("1"), QStringLiteral("1"));
    const QString name = f.panel().ui.ChimeiCtl->text();
    ASSERT_FALSE(name.isEmpty());
    const QImage before = f.panel().grab().toImage();
    f.messages.answers = {MsgResult::No};
    EXPECT_FALSE(f.ctl().close());
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, QStringLiteral("ザルミナを終了しますか？"));
    EXPECT_EQ(f.messages.shown[0].title, QStringLiteral("ザルミナの終了確認"));
    EXPECT_EQ(f.messages.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(f.messages.shown[0].icon, MsgIcon::Question);
    EXPECT_FALSE(f.ended);
    EXPECT_EQ(f.sound.closes, 0);
    EXPECT_EQ(f.speech.releases, 0);
    EXPECT_FALSE(QFile::exists(f.settingsPath()));
    EXPECT_TRUE(f.ctl().isVisible());
    // Everything goes on as before: the stop name is still there, the panel unchanged.
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), name);
    EXPECT_EQ(f.panel().grab().toImage(), before);
}

// The shut-down after Yes, as the order in which its steps are seen: the stop name is
// cleared before the sounds close, the speech engine goes after the sounds, and the
// settings are saved last, just before the program ends.
TEST(Console, CloseAnsweredYesShutsDownInOrder) {
    RunFixture f;
    f.writeRoute(QStringLiteral("1"), numberedRoute(3));
    f.setRoute(QStringLiteral("1"), QStringLiteral("1"));
    QStringList seen;
    const auto state = [&f] {
        return QStringLiteral("(stop name \"%1\", settings %2)")
            .arg(f.panel().ui.ChimeiCtl->text(), QFile::exists(f.settingsPath())
                                                     ? QStringLiteral("saved")
                                                     : QStringLiteral("not saved"));
    };
    f.sound.onCloseAll = [&] { seen << QStringLiteral("sounds closed ") + state(); };
    f.speech.onRelease = [&] { seen << QStringLiteral("speech released ") + state(); };
    f.run().endProgram = [&] {
        seen << QStringLiteral("end ") + state();
        f.ended = true;
    };
    EXPECT_TRUE(f.ctl().close());
    EXPECT_EQ(f.messages.texts(), QStringList{QStringLiteral("ザルミナを終了しますか？")});
    EXPECT_EQ(seen, (QStringList{
                        QStringLiteral("sounds closed (stop name \"\", settings not saved)"),
                        QStringLiteral("speech released (stop name \"\", settings not saved)"),
                        QStringLiteral("end (stop name \"\", settings saved)"),
                    }));
    EXPECT_TRUE(f.ended);
}

// Building the console sets its bars but moves no handler: the line keeps its own
// defaults (Speed 5, ScrollStartWait 1500) until a bar really changes.
TEST(Console, ABuiltConsoleLeavesTheLinesOwnScrollDefaults) {
    RunFixture f;
    EXPECT_EQ(f.panel().ui.ChimeiCtl->Speed(), 5);
    EXPECT_EQ(f.panel().ui.ChimeiCtl->ScrollStartWait(), 1500);
    EXPECT_EQ(f.ctl().ui.Label1[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(f.ctl().ui.Label1[1]->text(), QStringLiteral("0"));
}

TEST(Console, ScrollBarsSendBothSettingsToTheStopNameLine) {
    RunFixture f;
    frmCtl& c = f.ctl();
    c.ui.HScroll1[1]->setValue(1500);
    EXPECT_EQ(c.ui.Label1[1]->text(), QStringLiteral("1500"));
    EXPECT_EQ(f.panel().ui.ChimeiCtl->ScrollStartWait(), 1500);
    EXPECT_EQ(f.panel().ui.ChimeiCtl->Speed(), 1);  // re-sent from the other bar
    c.ui.HScroll1[0]->setValue(2000);
    EXPECT_EQ(c.ui.Label1[0]->text(), QStringLiteral("2000"));
    EXPECT_EQ(f.panel().ui.ChimeiCtl->Speed(), 2000);
}

TEST(Console, VersionBoxText) {
    RunFixture f;
    f.commands().Command8_Click();
    ASSERT_EQ(f.companion.versionTexts.size(), 1u);
    const QStringList lines = f.companion.versionTexts[0].split(QStringLiteral("\r\n"));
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
    QTimer::singleShot(0, &f.opt(), [&] { f.opt().controls().Command4->click(); });
    f.commands().Command4_Click();
    EXPECT_FALSE(f.opt().isVisible());
    EXPECT_TRUE(f.ctl().isEnabled());
    EXPECT_TRUE(f.panel().isEnabled());
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QStringLiteral("停留所2"));
}

TEST(Console, SettingsBeforeAnyRouteShowAnEmptyName) {
    RunFixture f;
    QTimer::singleShot(0, &f.opt(), [&] { f.opt().controls().Command4->click(); });
    f.commands().Command4_Click();
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QString());
}

TEST(Console, SettingsWhileClearedRedrawOnlyTheName) {
    RunFixture f;
    f.writeRoute(QStringLiteral("1"), numberedRoute(3));
    f.setRoute(QStringLiteral("1"), QStringLiteral("1"));
    f.ctl().ui.Check1->setChecked(true);
    f.stepping().Check1_Click();
    QTimer::singleShot(0, &f.opt(), [&] { f.opt().controls().Command4->click(); });
    f.commands().Command4_Click();
    EXPECT_EQ(f.panel().ui.ChimeiCtl->text(), QStringLiteral("停留所1"));
    EXPECT_EQ(f.cell(2), QStringLiteral("    "));
}

// The panel never closes on its own: closing it is the console's close request.
TEST(Console, ClosingThePanelAsksAndNoKeepsBothWindows) {
    RunFixture f;
    f.messages.answers = {MsgResult::No};
    EXPECT_FALSE(f.panel().close());
    ASSERT_EQ(f.messages.texts(), QStringList{QStringLiteral("ザルミナを終了しますか？")});
    EXPECT_FALSE(f.ended);
    EXPECT_TRUE(f.panel().isVisible());
    EXPECT_TRUE(f.ctl().isVisible());
    EXPECT_EQ(f.sound.closes, 0);
}

TEST(Console, ClosingThePanelAnsweredYesEndsTheProgram) {
    RunFixture f;
    EXPECT_TRUE(f.panel().close());
    EXPECT_TRUE(f.ended);
    EXPECT_EQ(f.sound.closes, 1);
    EXPECT_EQ(f.speech.releases, 1);
}

// The console's load starts the speech engine, once.
TEST(Console, ItsLoadStartsTheSpeechEngineOnce) {
    RunFixture f;
    EXPECT_EQ(f.speech.creates, 1);
}
