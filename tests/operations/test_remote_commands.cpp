// The commands from outside: each does what the console's click does, is refused where the
// console would refuse it, never shows a box, and reports every change of the state once.
#include "support/FareFixture.h"
#include "support/RunFixture.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "operations/RemoteCommands.h"
#include "operations/TripDrive.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTimer>

#include <vector>

// A text in a failure shows as text, not as UTF-16 units.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace zarumina;
using namespace zarumina::test;

namespace {

class RemoteCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Row 3 has the fare -1 in cell 2: shown as "-1", never as a dark cell.
        auto recs = numberedRoute(5);
        recs[2].fares[1] = -1;
        f.writeRoute(QStringLiteral("12"), recs);
    }
    RemoteCommands& remote() { return f.run().remote(); }
    QJsonObject state() { return remote().state(); }
    QString fare(int k) { return state()[QStringLiteral("Fares")].toArray()[k - 1].toString(); }
    RunFixture f;
};

}  // namespace

TEST_F(RemoteCommandsTest, SetRouteTypesOnTheKeypadAndShowsTheStartStop) {
    const RemoteReply r = remote().setRoute(12, 2);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.error.isEmpty());
    // The lamp test ran, as after "リセット".
    EXPECT_EQ(f.sleeper.sleeps, std::vector<int>{3000});
    EXPECT_EQ(f.ctl().routeReadout(), QStringLiteral("12"));
    EXPECT_EQ(f.ctl().sectionReadout(), QStringLiteral("2"));
    EXPECT_EQ(f.panel().stopNameLine().text(), QStringLiteral("停留所2"));
    const QJsonObject s = state();
    EXPECT_EQ(s[QStringLiteral("Route")].toInt(), 12);
    EXPECT_EQ(s[QStringLiteral("Section")].toInt(), 2);
    EXPECT_EQ(s[QStringLiteral("StopIndex")].toInt(), 2);
    EXPECT_EQ(s[QStringLiteral("StopCount")].toInt(), 5);
    EXPECT_EQ(s[QStringLiteral("StopName")].toString(), QStringLiteral("停留所2"));
    EXPECT_EQ(s[QStringLiteral("NextStopName")].toString(), QStringLiteral("停留所3"));
    // Cells before the start section keep the lamp test's 0 (shown as the cell's zero
    // mode shows it); from it on the row's fares.
    EXPECT_EQ(fare(1), f.cell(1).trimmed());
    EXPECT_EQ(fare(2), QStringLiteral("202"));
    EXPECT_EQ(s[QStringLiteral("Fares")].toArray().size(), 18);
    EXPECT_EQ(s[QStringLiteral("Labels")].toArray()[0].toString(), f.panel().ticketLabel(1).text());
    // Each key's click sound, as the keypad plays it.
    EXPECT_GE(f.sound.played.size(), 6u);
}

TEST_F(RemoteCommandsTest, SetRouteBringsTheKeypadInFrontOfTheLists) {
    f.ctl().Frame1_DblClick(1);  // the keypad behind
    ASSERT_FALSE(f.ctl().keypadFrame()->isVisibleTo(&f.ctl()));
    EXPECT_TRUE(remote().setRoute(12, 1).ok);
    EXPECT_TRUE(f.ctl().keypadFrame()->isVisibleTo(&f.ctl()));
    EXPECT_EQ(state()[QStringLiteral("StopIndex")].toInt(), 1);
}

TEST_F(RemoteCommandsTest, StepsLikeTheButtonsAndKeepsMinusOneApartFromADarkCell) {
    ASSERT_TRUE(remote().setRoute(12, 1).ok);
    EXPECT_TRUE(remote().step().ok);
    EXPECT_TRUE(remote().step().ok);
    EXPECT_EQ(state()[QStringLiteral("StopName")].toString(), QStringLiteral("停留所3"));
    EXPECT_EQ(fare(2), QStringLiteral("-1"));
    EXPECT_EQ(fare(3), QStringLiteral("303"));
    EXPECT_TRUE(remote().stepBack().ok);
    EXPECT_EQ(f.state().CurrentStop, 1);
    // At the last stop a step is the click that does nothing; NextStopName is empty there.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(remote().step().ok);
    EXPECT_EQ(state()[QStringLiteral("StopIndex")].toInt(), 5);
    EXPECT_EQ(state()[QStringLiteral("NextStopName")].toString(), QString());

    // Display clear darkens every cell: blank, not "0" or "-1".
    EXPECT_TRUE(remote().clear().ok);
    EXPECT_TRUE(state()[QStringLiteral("DisplayCleared")].toBool());
    EXPECT_EQ(fare(2), QString());
    // ...and locks stepping, as it locks the buttons.
    EXPECT_EQ(remote().step().error, remote_error::kRefused);
    EXPECT_TRUE(remote().clear().ok);
    EXPECT_FALSE(state()[QStringLiteral("DisplayCleared")].toBool());
}

TEST_F(RemoteCommandsTest, LateNightAndBacklightSetTheSwitches) {
    ASSERT_TRUE(remote().setRoute(12, 1).ok);
    EXPECT_TRUE(remote().setLateNight(true).ok);
    EXPECT_TRUE(f.ctl().lateNightOn());
    EXPECT_TRUE(state()[QStringLiteral("LateNight")].toBool());
    // The box has no handler of its own: the next stop shows the doubled fares.
    ASSERT_TRUE(remote().step().ok);
    EXPECT_EQ(fare(1), QStringLiteral("402"));  // 201 doubled
    // Asking for the state it is in changes nothing.
    EXPECT_TRUE(remote().setLateNight(true).ok);
    EXPECT_TRUE(f.ctl().lateNightOn());
    EXPECT_TRUE(remote().setLateNight(false).ok);
    ASSERT_TRUE(remote().stepBack().ok);
    EXPECT_EQ(fare(1), QStringLiteral("101"));

    for (int level : {2, 0, 1, 1}) {
        EXPECT_TRUE(remote().setBacklight(level).ok);
        EXPECT_EQ(f.ctl().backlightState(), level);
        EXPECT_EQ(state()[QStringLiteral("Backlight")].toInt(), level);
        EXPECT_EQ(f.panel().picture(), f.panel().builtInPicture(level));
    }
}

TEST_F(RemoteCommandsTest, ARefusedRouteAnswersWithTheMessageInsteadOfABox) {
    struct Case {
        const char* name;
        int route, section;
        QString error;
        QString message;
    } cases[] = {
        {"no file", 7, 1, remote_error::kNoData,
         QStringLiteral("指定した系統のデータがありません...")},
        {"section past the data", 12, 9, remote_error::kInvalidArgument,
         QStringLiteral(
             "指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.")},
    };
    ASSERT_TRUE(remote().setRoute(12, 1).ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RemoteReply r = remote().setRoute(c.route, c.section);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(f.messages.shown.empty());
        // The loaded route stays, as after the box.
        EXPECT_EQ(state()[QStringLiteral("Route")].toInt(), 12);
    }
    // The console's own click still shows its box.
    f.setRoute(QStringLiteral("7"), QStringLiteral("1"));
    EXPECT_EQ(f.messages.texts(),
              QStringList{QStringLiteral("指定した系統のデータがありません...")});
}

TEST_F(RemoteCommandsTest, ValuesOutOfRangeAreRefusedBeforeAnythingHappens) {
    struct Case {
        const char* name;
        std::function<RemoteReply(RemoteCommands&)> call;
    } cases[] = {
        {"route -1", [](RemoteCommands& r) { return r.setRoute(-1, 1); }},
        {"route 100000", [](RemoteCommands& r) { return r.setRoute(100000, 1); }},
        {"section 1000", [](RemoteCommands& r) { return r.setRoute(12, 1000); }},
        {"backlight 3", [](RemoteCommands& r) { return r.setBacklight(3); }},
        {"backlight -1", [](RemoteCommands& r) { return r.setBacklight(-1); }},
        {"zoom 0", [](RemoteCommands& r) { return r.setZoom(0); }},
        {"zoom 5", [](RemoteCommands& r) { return r.setZoom(5); }},
        {"relative picture", [](RemoteCommands& r) { return r.savePanelPicture("panel.png"); }},
        {"empty picture", [](RemoteCommands& r) { return r.savePanelPicture(QString()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RemoteReply r = c.call(remote());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, remote_error::kInvalidArgument);
        EXPECT_FALSE(r.message.isEmpty());
    }
    EXPECT_TRUE(f.sound.played.empty());
    EXPECT_EQ(f.panel().zoom(), 1);
    EXPECT_EQ(f.ctl().backlightState(), 0);
}

TEST_F(RemoteCommandsTest, WhatTheConsoleRefusesIsRefusedWithTheButtonsName) {
    // Before a route is set stepping is disabled; without broadcast data the speech group.
    struct Case {
        const char* name;
        std::function<RemoteReply(RemoteCommands&)> call;
        const char* button;
    } cases[] = {
        {"step", [](RemoteCommands& r) { return r.step(); }, "データ送り"},
        {"step back", [](RemoteCommands& r) { return r.stepBack(); }, "データ戻し"},
        {"clear", [](RemoteCommands& r) { return r.clear(); }, "表示消去"},
        {"announce next", [](RemoteCommands& r) { return r.announceNext(); }, "送り"},
        {"announce back", [](RemoteCommands& r) { return r.announceBack(); }, "戻し"},
        {"stop", [](RemoteCommands& r) { return r.stopAnnouncement(); }, "■"},
        {"drive", [](RemoteCommands& r) { return r.startPauseDrive(); }, "自動運行"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RemoteReply r = c.call(remote());
        EXPECT_EQ(r.error, remote_error::kRefused);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.button))) << r.message.toStdString();
    }
    EXPECT_TRUE(f.sound.played.empty());
}

// A command while the console's box is up, or during the lamp test, is refused at once:
// queued, it would run when the box closes, long after its caller gave up.
TEST_F(RemoteCommandsTest, RefusedWhileABoxIsOpenOrTheLampTestRuns) {
    ASSERT_TRUE(remote().setRoute(12, 1).ok);
    RemoteReply duringBox, duringLampTest;
    f.messages.onShow = [&](const ShownMessage&) { duringBox = remote().step(); };
    f.setRoute(QStringLiteral("7"), QStringLiteral("1"));  // the console's box
    EXPECT_EQ(duringBox.error, remote_error::kRefused);
    EXPECT_EQ(f.state().CurrentStop, 0);

    f.sleeper.onSleep = [&](int) { duringLampTest = remote().step(); };
    f.setRoute(QStringLiteral("12"), QStringLiteral("1"));
    EXPECT_EQ(duringLampTest.error, remote_error::kRefused);
    EXPECT_TRUE(duringLampTest.message.contains(QStringLiteral("lamp test")));
    f.sleeper.onSleep = nullptr;
    EXPECT_TRUE(remote().step().ok);

    // The options window "設定..." is modal too: even what presses no console button waits.
    RemoteReply duringOptions;
    QTimer::singleShot(0, &f.opt(), [&] {
        duringOptions = remote().setZoom(1);
        f.opt().controls().Command4->click();  // its "OK"
    });
    f.commands().Command4_Click();
    EXPECT_EQ(duringOptions.error, remote_error::kRefused);
    EXPECT_TRUE(remote().setZoom(1).ok);
}

TEST_F(RemoteCommandsTest, ReportsEachChangeOnceWithTheKeysThatChanged) {
    QSignalSpy spy(&remote(), &RemoteCommands::stateChanged);
    ASSERT_TRUE(remote().setRoute(12, 1).ok);
    ASSERT_EQ(spy.count(), 1);
    const QStringList first = spy.takeFirst().at(0).toStringList();
    for (const char* key : {"Route", "StopIndex", "StopCount", "StopName", "Fares"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(key))) << key;
    EXPECT_FALSE(first.contains(QStringLiteral("Backlight")));

    ASSERT_TRUE(remote().step().ok);
    ASSERT_EQ(spy.count(), 1);
    QStringList keys = spy.takeFirst().at(0).toStringList();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"Fares", "NextStopName", "StopIndex", "StopName"}));
    // The paints that follow report nothing new.
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);

    // A click on the console is reported too, once its windows have painted it.
    ASSERT_TRUE(f.ctl().press(OperatorButton::StepForward));
    EXPECT_EQ(spy.count(), 0);  // not in the middle of the click's handler
    ASSERT_TRUE(spy.wait(2000));
    EXPECT_TRUE(spy.takeFirst().at(0).toStringList().contains(QStringLiteral("StopIndex")));
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
}

// The session bus and the web console send on the state that came with the change: it
// must be the state the panel shows then, not one change behind.
TEST_F(RemoteCommandsTest, TheReportedStateIsTheStateAtEachChange) {
    std::vector<QJsonObject> reported, read;
    QObject::connect(&remote(), &RemoteCommands::stateChanged, &remote(), [&] {
        reported.push_back(remote().reportedState());
        read.push_back(remote().state());
    });
    ASSERT_TRUE(remote().setRoute(12, 1).ok);
    ASSERT_TRUE(remote().step().ok);
    ASSERT_TRUE(remote().setBacklight(2).ok);
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported, read);
    EXPECT_EQ(reported[0].value(QStringLiteral("Route")).toInt(), 12);
    EXPECT_EQ(reported[1].value(QStringLiteral("StopIndex")).toInt(), 2);
    EXPECT_EQ(reported[2].value(QStringLiteral("Backlight")).toInt(), 2);
}

TEST_F(RemoteCommandsTest, ThePictureIsThePanelAsDrawn) {
    ASSERT_TRUE(remote().setRoute(12, 1).ok);
    const QImage picture = remote().panelPicture();
    EXPECT_EQ(picture, f.panel().snapshot());
    EXPECT_TRUE(picture.hasAlphaChannel());
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);  // outside the rounded corner

    const QString path = f.fareDir() + QStringLiteral("/panel.png");
    EXPECT_TRUE(remote().savePanelPicture(path).ok);
    EXPECT_EQ(QImage(path).convertToFormat(picture.format()), picture);

    // A folder cannot be written over: the box's text is the answer, no box is shown.
    const RemoteReply r = remote().savePanelPicture(f.fareDir());
    EXPECT_EQ(r.error, remote_error::kFailed);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("画像を保存できませんでした。")));
    EXPECT_TRUE(f.messages.shown.empty());
}

TEST_F(RemoteCommandsTest, ZoomAsTheMenuSetsIt) {
    f.panel().setZoomArea(QSize(1200, 700));  // room for zoom 2, not 3
    EXPECT_TRUE(remote().setZoom(2).ok);
    EXPECT_EQ(f.panel().zoom(), 2);
    EXPECT_EQ(state()[QStringLiteral("Zoom")].toInt(), 2);
    EXPECT_EQ(remote().setZoom(3).error, remote_error::kRefused);
    EXPECT_EQ(f.panel().zoom(), 2);
}

TEST_F(RemoteCommandsTest, QuitEndsAsYesDoesWithoutAskingAndSavesTheSettings) {
    ASSERT_TRUE(remote().setLateNight(true).ok);
    EXPECT_TRUE(remote().quit().ok);
    EXPECT_TRUE(f.ended);
    EXPECT_TRUE(f.messages.shown.empty());
    EXPECT_TRUE(QFile::exists(f.settingsPath()));
}

// The panel's pixels are reported as they change, each step of a scrolling name too: a
// picture of the panel elsewhere follows the window.
TEST_F(RemoteCommandsTest, ReportsEachRepaintOfThePanel) {
    auto recs = numberedRoute(3);
    recs[1] = fareRecord(QStringLiteral("とても長い名前の停留所前通り"), 2, {100});
    f.writeRoute(QStringLiteral("4"), recs);
    f.panel().stopNameLine().setManualScroll(true);
    QSignalSpy repainted(&remote(), &RemoteCommands::panelRepainted);
    auto repaints = [&](const std::function<void()>& action) {
        repainted.clear();
        action();
        return repainted.count() > 0 || repainted.wait(2000);
    };
    EXPECT_TRUE(repaints([&] { ASSERT_TRUE(remote().setRoute(4, 1).ok); }));
    // A name longer than the line's eight cells scrolls: each of its steps is a repaint.
    EXPECT_TRUE(repaints([&] { ASSERT_TRUE(remote().step().ok); }));
    ASSERT_TRUE(f.panel().stopNameLine().isScrolling());
    for (int i = 0; i < 3; ++i) {
        const float left = f.panel().stopNameLine().stripLeft();
        EXPECT_TRUE(repaints([&] { f.panel().stopNameLine().advanceScroll(50); }));
        EXPECT_NE(f.panel().stopNameLine().stripLeft(), left);
    }
    // With nothing changing, nothing is reported.
    QCoreApplication::processEvents();
    repainted.clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(repainted.count(), 0);
}

// The drive "自動運行" starts and pauses as its window's button does, once the window is
// open on a route with a timeline; the window follows, and each change is reported.
TEST_F(RemoteCommandsTest, TheDriveStartsAndPausesAsItsButtonDoes) {
    {
        QFile timeline(f.fareDir() + QStringLiteral("/12tl.csv"));
        ASSERT_TRUE(timeline.open(QIODevice::WriteOnly));
        timeline.write(
            "A,09:00:00,09:00:30\nB,09:02:00,09:02:00\nC,09:04:00,09:04:00\n"
            "D,09:06:00,09:06:00\nE,09:08:00,09:08:00\n");
    }
    ASSERT_TRUE(remote().setRoute(12, 1).ok);
    EXPECT_EQ(remote().setDriveRunning(true).error, remote_error::kRefused);  // not open
    emit f.panel().driveRequested();                                          // "自動運行..."
    QSignalSpy spy(&remote(), &RemoteCommands::stateChanged);
    EXPECT_TRUE(remote().setDriveRunning(true).ok);
    EXPECT_TRUE(f.run().drive().running());
    EXPECT_TRUE(state()[QStringLiteral("DriveRunning")].toBool());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toStringList(), QStringList{QStringLiteral("DriveRunning")});
    EXPECT_TRUE(remote().setDriveRunning(true).ok);  // already running: nothing
    EXPECT_TRUE(f.run().drive().running());
    EXPECT_TRUE(remote().setDriveRunning(false).ok);
    EXPECT_FALSE(f.run().drive().running());
    EXPECT_FALSE(state()[QStringLiteral("DriveRunning")].toBool());
}
