// The drive by the timetable on a whole run and a fake clock at 60x: what is announced
// and stepped at which instant of the trip, the terminus, a click during the drive, the
// late-night fares by the trip's clock and a route without announcements.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <ostream>

#include "app/Zarumina.h"
#include "data/RunState.h"
#include "data/TripTimeline.h"
#include "operations/RouteEntry.h"
#include "operations/RouteSetting.h"
#include "operations/Stepping.h"
#include "operations/TripDrive.h"
#include "operations/mdlK_Tape.h"
#include "support/Fakes.h"
#include "support/FareFixture.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zarumina {
namespace {

using test::PlayedSound;

// Five stops; every departure on a multiple of 6 s, one tick of the test at 60x.
const char kTimeline[] =
    "停1,08:00:00,08:01:00\n"
    "停2,08:03:00,08:03:30\n"
    "停3,08:05:00,08:05:18\n"
    "停4,08:07:00,08:07:00\n"
    "停5,08:09:00,08:09:00\n";

class Drive : public ::testing::Test {
protected:
    void start(bool announcements = true) {
        speech.canCreate = true;
        const Services s{&messages, &sleeper,        &clock,     &sound,
                         &speech,   &speechSettings, &companion, &folders};
        run = std::make_unique<Zarumina>(s, fares.filePath(u"zarumina"_qs));
        run->endProgram = [] {};
        run->start();
        run->options().controls().Text2[0]->setText(fares.path());
        run->options().controls().Text2[1]->setText(fares.path());
        for (size_t box = 3; box <= 7; ++box)
            run->options().controls().txtSelectSound[box]->setText(u"box%1.wav"_qs.arg(box));
        test::writeFile(fares.path(), u"1.zfd"_qs, encodeFareFile(5, test::numberedRoute(5)));
        if (announcements) {
            // A greeting that steps nothing, then "next stop" for stops 2..5.
            QByteArray bytes = encodeBroadcastLine({u"ご乗車"_qs, 0, 1}) + "\r\n";
            for (int k = 2; k <= 5; ++k)
                bytes += encodeBroadcastLine({u"次は停%1"_qs.arg(k), 1, 2}) + "\r\n";
            test::writeFile(fares.path(), u"1tp.csv"_qs, bytes);
        }
        auto& entry = run->routeEntry();
        for (int key : {10, 1, 11, 1}) entry.CommandButton1_Click(key);
        run->routeSetting().Command1_Click(1);
        ASSERT_EQ(run->state().FareRecordCount, 5);

        drive = std::make_unique<TripDrive>(run->state(), run->console(), run->tape(), clock);
        const TimelineParse p = parseTripTimeline(kTimeline, 5);
        ASSERT_TRUE(p.ok());
        drive->setTimeline(p.stops);
        drive->setSpeed(60);
        QObject::connect(drive.get(), &TripDrive::finished, [this] { log << at() + u"end"_qs; });
        sound.onPlay = [this](const PlayedSound& p) {
            log << at() + u"play "_qs + p.channel + u' ' + p.file;
        };
        speech.onSpeak = [this](const QString& text) { log << at() + u"speak "_qs + text; };
        lastStop = run->state().CurrentStop;
    }
    QString at() const { return timelineTime(int(drive->tripMs() / 1000)) + u' '; }
    // Runs the clock on by 100 ms (6 s of the trip) n times, logging each new stop.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            clock.time = clock.time.addMSecs(100);
            drive->tick();
            if (run->state().CurrentStop != lastStop) {
                lastStop = run->state().CurrentStop;
                log << at() + u"stop %1"_qs.arg(lastStop + 1);
            }
        }
    }

    QStringList log;
    int lastStop = 0;
    test::FakeMessageBox messages;
    test::FakeSleeper sleeper;
    test::FakeClock clock;
    test::RecordingSoundPlayer sound;
    test::FakeSpeech speech;
    test::FakeSpeechSettings speechSettings;
    test::FakeCompanion companion;
    test::RecordingFolderOpener folders;
    QTemporaryDir fares;
    std::unique_ptr<Zarumina> run;
    std::unique_ptr<TripDrive> drive;
};

TEST_F(Drive, AnnouncesAndStepsAtTheTimetablesInstantsAndEndsAtTheTerminus) {
    start();
    drive->start();
    ticks(200);  // 20 minutes of the trip, past its end
    const QStringList expected = {
        // The single pre-broadcast sound (the default) before each announcement.
        // The greeting while standing at the first stop, the "next stop" at its departure.
        u"08:00:00 play S3 box3.wav"_qs,
        u"08:00:00 speak ご乗車"_qs,
        u"08:01:00 play S3 box3.wav"_qs,
        u"08:01:00 speak 次は停2"_qs,
        u"08:01:00 play S2 box7.wav"_qs,
        u"08:01:00 stop 2"_qs,
        u"08:03:30 play S3 box3.wav"_qs,
        u"08:03:30 speak 次は停3"_qs,
        u"08:03:30 play S2 box7.wav"_qs,
        u"08:03:30 stop 3"_qs,
        u"08:05:18 play S3 box3.wav"_qs,
        u"08:05:18 speak 次は停4"_qs,
        u"08:05:18 play S2 box7.wav"_qs,
        u"08:05:18 stop 4"_qs,
        u"08:07:00 play S3 box3.wav"_qs,
        u"08:07:00 speak 次は停5"_qs,
        u"08:07:00 play S2 box7.wav"_qs,
        u"08:07:00 stop 5"_qs,
        u"08:09:00 end"_qs,
    };
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(drive->running());
}

TEST_F(Drive, AClickDuringTheDriveWinsAndTheDriveGoesOnFromTheNewStop) {
    start();
    drive->start();
    ticks(20);  // 08:02:00, on the way to stop 2
    ASSERT_EQ(run->state().CurrentStop, 1);
    log.clear();
    run->console().press(OperatorButton::StepForward);  // the user: on to stop 3
    ASSERT_EQ(run->state().CurrentStop, 2);
    ticks(1);
    // The trip stands where stop 3 is next: just after the departure from stop 2.
    EXPECT_EQ(drive->tripMs(), (8 * 3600 + 3 * 60 + 30) * 1000LL);
    log.clear();
    ticks(4);  // 08:03:54: nothing more than the user's step
    EXPECT_TRUE(log.isEmpty()) << log.join(u'\n').toStdString();
    ticks(30);  // 08:06:54
    EXPECT_EQ(log.filter(u"stop"_qs), QStringList{u"08:05:18 stop 4"_qs});
    EXPECT_TRUE(drive->running());
}

TEST_F(Drive, WithoutAnnouncementsItStepsTheDataAndPausesWhileTheDisplayIsCleared) {
    start(false);
    drive->start();
    ticks(11);  // 08:01:06
    EXPECT_EQ(log, (QStringList{u"08:01:00 play S2 box7.wav"_qs, u"08:01:00 stop 2"_qs}));
    log.clear();
    run->console().press(OperatorButton::DisplayClear);
    ticks(40);  // past the departure from stop 2: it cannot be pressed
    EXPECT_EQ(run->state().CurrentStop, 1);
    run->console().press(OperatorButton::DisplayClear);
    log.clear();
    ticks(1);
    // The trip waited at the departure; the step comes with the first tick after the release.
    EXPECT_EQ(log, (QStringList{u"08:03:36 play S2 box7.wav"_qs, u"08:03:36 stop 3"_qs}));
}

TEST_F(Drive, LateNightFollowsTheTripsClockWhenAskedTo) {
    start();
    drive->setLateNightFrom(8 * 3600 + 4 * 60);
    drive->start();
    ticks(30);  // 08:03:00
    EXPECT_FALSE(run->console().lateNightOn());
    ticks(11);  // 08:04:06
    EXPECT_TRUE(run->console().lateNightOn());
    drive->seek((8 * 3600 + 60) * 1000LL);  // the user drags the trip back
    ticks(1);
    EXPECT_FALSE(run->console().lateNightOn());
}

TEST_F(Drive, PausedTheTripStandsStill) {
    start();
    drive->start();
    ticks(5);
    drive->pause();
    const qint64 at = drive->tripMs();
    ticks(100);
    EXPECT_EQ(drive->tripMs(), at);
    drive->start();
    ticks(1);
    EXPECT_EQ(drive->tripMs(), at + 6000);
}

}  // namespace
}  // namespace zarumina
