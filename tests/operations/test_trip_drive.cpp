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
#include "operations/RouteSetting.h"
#include "operations/Stepping.h"
#include "operations/TripDrive.h"
#include "operations/mdlK_Tape.h"
#include "support/Fakes.h"
#include "support/FareFixture.h"
#include "support/RunFixture.h"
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

class Drive : public ::testing::Test, protected test::FakeServices {
protected:
    void start(bool announcements = true) {
        speech.canCreate = true;
        run = std::make_unique<Zarumina>(services(), fares.filePath(u"zarumina"_qs));
        run->endProgram = [] {};
        run->start();
        run->optionsWindow().controls().Text2[0]->setText(fares.path());
        run->optionsWindow().controls().Text2[1]->setText(fares.path());
        for (size_t box = 3; box <= 7; ++box)
            run->optionsWindow().controls().txtSelectSound[box]->setText(u"box%1.wav"_qs.arg(box));
        test::writeFile(fares.path(), u"1.zfd"_qs, encodeFareFile(5, test::numberedRoute(5)));
        if (announcements) {
            // A greeting that steps nothing, then "next stop" for stops 2..5.
            QByteArray bytes = encodeBroadcastLine({u"ご乗車"_qs, 0, 1}) + "\r\n";
            for (int k = 2; k <= 5; ++k)
                bytes += encodeBroadcastLine({u"次は停%1"_qs.arg(k), 1, 2}) + "\r\n";
            test::writeFile(fares.path(), u"1tp.csv"_qs, bytes);
        }
        auto& entry = run->console();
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

namespace zarumina {
namespace {

// The five stops on a parallel, 0.01 degree of longitude apart (910.9 m at 35 degrees).
constexpr double kLat = 35.0, kLon = 139.0, kStep = 0.01;

const char kPlacedTimeline[] =
    "停1,08:00:00,08:01:00,35.0,139.00\n"
    "停2,08:03:00,08:03:30,35.0,139.01\n"
    "停3,08:05:00,08:05:18,35.0,139.02\n"
    "停4,08:07:00,08:07:00,35.0,139.03\n"
    "停5,08:09:00,08:09:00,35.0,139.04\n";

class GpsDrive : public Drive {
protected:
    void startGps() {
        start();
        const TimelineParse p = parseTripTimeline(kPlacedTimeline, 5);
        ASSERT_TRUE(p.ok());
        drive->setTimeline(p.stops);
    }
    // Two points standing at each stop, then ten along the way to the next (fractions
    // 0.1..1.0); every point 5 s after the one before. label: "<segment>.<tenth>".
    struct Labelled {
        PositionFix fix;
        QString label;
    };
    static std::vector<Labelled> track() {
        std::vector<Labelled> out;
        qint64 ms = 0;
        auto add = [&](double lon, const QString& label, bool fix = true) {
            out.push_back({{ms, kLat, lon, fix}, label});
            ms += 5000;
        };
        for (int s = 0; s < 4; ++s) {
            add(kLon + s * kStep, u"%1.0"_qs.arg(s));
            add(kLon + s * kStep, u"%1.0"_qs.arg(s));
            for (int t = 1; t <= 10; ++t)
                add(kLon + (s + t / 10.0) * kStep, u"%1.%2"_qs.arg(s).arg(t));
        }
        return out;
    }
    void feed(const std::vector<Labelled>& points) {
        for (const Labelled& p : points) {
            label = p.label;
            drive->position(p.fix);
            if (run->state().CurrentStop != lastStop) {
                lastStop = run->state().CurrentStop;
                log << label + u" stop %1"_qs.arg(lastStop + 1);
            }
        }
    }
    void logByLabel() {
        sound.onPlay = [this](const PlayedSound& p) { log << label + u" play "_qs + p.channel; };
        speech.onSpeak = [this](const QString& text) { log << label + u" speak "_qs + text; };
        QObject::disconnect(drive.get(), &TripDrive::finished, nullptr, nullptr);
        QObject::connect(drive.get(), &TripDrive::finished, [this] { log << label + u" end"_qs; });
    }
    QString label = u"start"_qs;
};

// Leaving a stop's 30 m steps at the first point past it (0.1 of the way, 91 m); the next
// stop's announcement comes at the first point within 300 m of it (0.7, 273 m away).
const QStringList kExpectedGps = {
    u"start play S3"_qs, u"start speak ご乗車"_qs, u"0.1 play S2"_qs, u"0.1 stop 2"_qs,
    u"0.7 play S3"_qs,   u"0.7 speak 次は停2"_qs,  u"1.1 play S2"_qs, u"1.1 stop 3"_qs,
    u"1.7 play S3"_qs,   u"1.7 speak 次は停3"_qs,  u"2.1 play S2"_qs, u"2.1 stop 4"_qs,
    u"2.7 play S3"_qs,   u"2.7 speak 次は停4"_qs,  u"3.1 play S2"_qs, u"3.1 stop 5"_qs,
    u"3.7 play S3"_qs,   u"3.7 speak 次は停5"_qs,  u"3.10 end"_qs,
};

TEST_F(GpsDrive, StepsAtEveryStopAndAnnouncesBeforeEach) {
    startGps();
    std::vector<PositionFix> fixes;
    for (const auto& p : track()) fixes.push_back(p.fix);
    drive->setTrack(fixes);
    logByLabel();
    log.clear();
    drive->start();
    feed(track());
    EXPECT_EQ(log, kExpectedGps);
    EXPECT_FALSE(drive->running());
}

TEST_F(GpsDrive, AJumpAndALostFixStepNothing) {
    startGps();
    drive->setTrack({{0, kLat, kLon, true}});
    logByLabel();
    log.clear();
    drive->start();
    std::vector<Labelled> points = track();
    // Halfway to stop 2: a jump to stop 4 and back, then lost fixes at (0, 0) and right
    // inside stop 3.
    const qint64 at = points[6].fix.ms;
    const std::vector<Labelled> noise = {
        {{at + 1000, kLat, kLon + 3 * kStep, true}, u"jump"_qs},
        {{at + 2000, kLat, kLon + 0.5 * kStep, true}, u"back"_qs},
        {{at + 3000, 0, 0, false}, u"lost"_qs},
        {{at + 4000, kLat, kLon + 2 * kStep, false}, u"lost"_qs},
    };
    points.insert(points.begin() + 7, noise.begin(), noise.end());
    feed(points);
    EXPECT_EQ(log, kExpectedGps);
}

TEST_F(GpsDrive, TheTrackIsReplayedAtTheChosenSpeed) {
    startGps();
    std::vector<PositionFix> fixes;
    for (const auto& p : track()) fixes.push_back(p.fix);
    drive->setTrack(fixes);
    drive->start();
    // Point 2 (0.1 of the way, 10 s into the track) steps: 10 s at 60x is 166.7 ms.
    ticks(1);  // 100 ms: 6 s of the track
    EXPECT_EQ(run->state().CurrentStop, 0);
    ticks(1);  // 12 s
    EXPECT_EQ(run->state().CurrentStop, 1);
    ticks(1000);
    EXPECT_EQ(run->state().CurrentStop, 4);
    EXPECT_FALSE(drive->running());
}

}  // namespace
}  // namespace zarumina
