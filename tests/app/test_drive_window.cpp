// "自動運行..." of the panel's menu on a whole run: the window opens on the route as set,
// its start runs the drive on the run's clock, and a route without a usable timeline
// says why with the controls disabled.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "data/TripTimeline.h"
#include "operations/TripDrive.h"
#include "support/FareFixture.h"
#include "support/RunFixture.h"
#include "windows/DriveWindow.h"
#include "windows/frmCtl.h"

namespace zarumina {
namespace {

// Matches the whole menu text, dots included, and gives null when no entry has it.
QAction* driveAction(Form1& panel) {
    for (QAction* a : panel.contextMenu().actions())
        if (a->text() == u"自動運行..."_qs) return a;
    return nullptr;
}

// Call it before setRoute, as the tests do, so that the timeline is there when route 7 is set. The
// file is flushed and closed when f goes out of scope.
void writeTimeline(const QString& folder, const QByteArray& bytes) {
    QFile f(folder + u"/7tl.csv"_qs);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(DriveWindow, OpensOnTheRouteAsSetAndDrivesOnTheRunsClock) {
    test::RunFixture f;
    f.writeRoute(u"7"_qs, test::numberedRoute(3));
    // Each row is a stop with its arrival and departure: the bus stands at A from 09:00:00 to
    // 09:00:30.
    writeTimeline(f.fareDir(), "A,09:00:00,09:00:30\nB,09:02:00,09:02:00\nC,09:04:00,09:04:00\n");
    f.setRoute(u"7"_qs, u"1"_qs);
    ASSERT_EQ(f.state().FareRecordCount, 3);
    QAction* action = driveAction(f.panel());
    ASSERT_NE(action, nullptr);
    action->trigger();
    DriveWindow& w = f.run().driveWindow();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.controls().trip->text().contains(u"A"_qs));
    EXPECT_EQ(w.controls().speed->count(), 6);
    EXPECT_EQ(w.controls().speed->itemText(5), u"60×"_qs);
    w.controls().speed->setCurrentIndex(5);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // itself.
    emit w.controls().speed->activated(5);
    w.controls().startPause->click();
    EXPECT_TRUE(f.run().drive().running());
    EXPECT_EQ(w.controls().startPause->text(), u"一時停止"_qs);
    f.clock.time = f.clock.time.addSecs(1);  // 60 s of the trip: past the first departure
    // One second at 60× moves the trip from 09:00:00 to 09:01:00, after A's departure at 09:00:30
    // and before B's arrival at 09:02:00. The tick is called by hand because the test moves the
    // clock itself.
    f.run().drive().tick();
    EXPECT_EQ(f.state().CurrentStop, 1);
    EXPECT_EQ(w.controls().timeText->text(), u"09:01:00"_qs);
    w.controls().startPause->click();
    EXPECT_FALSE(f.run().drive().running());

    // Setting a route again ("リセット" on the console) ends the drive on the old timeline.
    w.controls().startPause->click();
    // The drive was started again just above, so finding it stopped below is the work of the reset
    // and not of the earlier pause.
    for (int key : {10, 7, 11, 1}) f.ctl().CommandButton1_Click(key);
    ASSERT_TRUE(f.ctl().press(OperatorButton::Reset));
    EXPECT_FALSE(f.run().drive().running());
    EXPECT_TRUE(f.run().drive().timeline().empty());
    EXPECT_FALSE(w.controls().startPause->isEnabled());
}

TEST(DriveWindow, ATimelineThatDoesNotFitSaysWhyWithTheControlsDisabled) {
    test::RunFixture f;
    f.writeRoute(u"7"_qs, test::numberedRoute(3));
    // Two rows against a route of three stops; the message must name both counts.
    writeTimeline(f.fareDir(), "A,09:00:00,09:00:30\nB,09:02:00,09:02:00\n");
    f.setRoute(u"7"_qs, u"1"_qs);
    driveAction(f.panel())->trigger();
    const DriveWindow& w = f.run().driveWindow();
    EXPECT_TRUE(w.controls().trip->text().contains(u"2 stops, but the route's fare file has 3"_qs))
        << w.controls().trip->text().toStdString();
    EXPECT_FALSE(w.controls().startPause->isEnabled());
}

// No route is set, yet the window must still open, with its start button disabled.
TEST(DriveWindow, WithoutARouteNothingCanBeStarted) {
    test::RunFixture f;
    driveAction(f.panel())->trigger();
    EXPECT_FALSE(f.run().driveWindow().controls().startPause->isEnabled());
}

}  // namespace
}  // namespace zarumina

namespace zarumina {
namespace {

TEST(DriveWindow, ATrackFileAsTheSourceDrivesByPosition) {
    test::RunFixture f;
    f.writeRoute(u"7"_qs, test::numberedRoute(3));
    // The last two columns are latitude and longitude. The stops lie on one parallel, 0.01 degrees
    // apart, which is roughly 900 m at this latitude.
    writeTimeline(f.fareDir(),
                  "A,09:00:00,09:00:30,35.0,139.00\nB,09:02:00,09:02:00,35.0,139.01\n"
                  "C,09:04:00,09:04:00,35.0,139.02\n");
    f.setRoute(u"7"_qs, u"1"_qs);
    driveAction(f.panel())->trigger();
    DriveWindow& w = f.run().driveWindow();
    // A track that stands at A and then goes 100 m on towards B, 10 s later.
    QFile gpx(f.fareDir() + u"/t.gpx"_qs);
    ASSERT_TRUE(gpx.open(QIODevice::WriteOnly));
    gpx.write(R"(<gpx><trk><trkseg>
<trkpt lat="35.0" lon="139.0"><time>2027-01-02T09:00:00Z</time></trkpt>
<trkpt lat="35.0" lon="139.0011"><time>2027-01-02T09:00:10Z</time></trkpt>
</trkseg></trk></gpx>)");
    // Closing writes out the buffered bytes before the drive reads the file by name.
    gpx.close();
    w.controls().trackFile->setText(gpx.fileName());
    w.controls().source->setCurrentIndex(1);
    emit w.controls().source->activated(1);
    EXPECT_TRUE(f.run().drive().byPosition());
    EXPECT_TRUE(w.controls().status->text().isEmpty()) << w.controls().status->text().toStdString();
    w.controls().startPause->click();
    // Eleven seconds is just past the last track point at 10 s, so the position is the one 100 m
    // beyond A. That is far short of B, but enough to count as having left A.
    f.clock.time = f.clock.time.addSecs(11);
    f.run().drive().tick();
    EXPECT_EQ(f.state().CurrentStop, 1);

    w.controls().trackFile->setText(f.fareDir() + u"/missing.gpx"_qs);
    // The source is still index 1; emitting again makes the window read the new file name. The
    // failed load must name the file and also end driving by position, not keep the earlier track.
    emit w.controls().source->activated(1);
    EXPECT_TRUE(w.controls().status->text().contains(u"missing.gpx"_qs));
    EXPECT_FALSE(f.run().drive().byPosition());
}

}  // namespace
}  // namespace zarumina
