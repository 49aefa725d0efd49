// The drive by position through a real gpsd: gpsfake (of gpsd's clients) replays an NMEA
// log of a trip past the five stops, and the drive steps at each and ends at the
// terminus. Skipped, with the reason, where gpsfake or gpsd is missing or cannot start.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>
#include <memory>

#include "app/Zarumina.h"
#include "data/RunState.h"
#include "data/TripTimeline.h"
#include "operations/RouteSetting.h"
#include "operations/TripDrive.h"
#include "platform/GpsdPositions.h"
#include "support/Fakes.h"
#include "support/FareFixture.h"
#include "support/RunFixture.h"
#include "windows/frmOption.h"

namespace zarumina {
namespace {

// An NMEA sentence with its checksum: the XOR of the characters between "$" and "*".
QByteArray sentence(const QByteArray& body) {
    unsigned char sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    return "$" + body + "*" + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// The stops of the timeline below on 35 N, 0.01 degree of longitude apart: points at each
// stop, ten on the way to the next, one second apart.
QByteArray nmeaTrip() {
    QByteArray out;
    int second = 0;
    auto add = [&](double lon) {
        const double minutes = (lon - 139.0) * 60.0;
        const QByteArray t = QStringLiteral("08%1%2.00")
                                 .arg(second / 60, 2, 10, QLatin1Char('0'))
                                 .arg(second % 60, 2, 10, QLatin1Char('0'))
                                 .toLatin1();
        const QByteArray lonText =
            "139" + QByteArray::number(minutes, 'f', 4).rightJustified(7, '0');
        out += sentence("GPRMC," + t + ",A,3500.0000,N," + lonText + ",E,20.0,90.0,020127,,,A");
        out += sentence("GPGGA," + t + ",3500.0000,N," + lonText + ",E,1,08,1.0,10.0,M,,M,,");
        ++second;
    };
    // The daemon may take the first sentences before the drive reads: a longer wait at
    // the first stop.
    for (int k = 0; k < 30; ++k) add(139.0);
    for (int s = 0; s < 4; ++s) {
        add(139.0 + s * 0.01);
        add(139.0 + s * 0.01);
        for (int t = 1; t <= 10; ++t) add(139.0 + (s + t / 10.0) * 0.01);
    }
    for (int k = 0; k < 3; ++k) add(139.04);
    return out;
}

TEST(GpsdDrive, AReplayedLogStepsAtEveryStopAndEndsAtTheTerminus) {
    const QString gpsfake = QStandardPaths::findExecutable(u"gpsfake"_qs);
    if (gpsfake.isEmpty()) GTEST_SKIP() << "gpsfake (gpsd-clients) is not installed";
    if (QStandardPaths::findExecutable(u"gpsd"_qs, {u"/usr/sbin"_qs, u"/usr/local/sbin"_qs})
            .isEmpty() &&
        QStandardPaths::findExecutable(u"gpsd"_qs).isEmpty())
        GTEST_SKIP() << "gpsd is not installed";

    QTemporaryDir dir;
    QFile log(dir.filePath(u"trip.nmea"_qs));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write(nmeaTrip());
    log.close();

    // A run on route 1 of five stops with the timeline's positions.
    test::FakeServices fakes;
    const Services s = fakes.services();
    Zarumina run(s, dir.filePath(u"zarumina"_qs));
    run.endProgram = [] {};
    run.start();
    run.optionsWindow().controls().Text2[0]->setText(dir.path());
    test::writeFile(dir.path(), u"1.zfd"_qs, encodeFareFile(5, test::numberedRoute(5)));
    for (int key : {10, 1, 11, 1}) run.console().CommandButton1_Click(key);
    run.routeSetting().Command1_Click(1);
    ASSERT_EQ(run.state().FareRecordCount, 5);
    TripDrive drive(run.state(), run.console(), run.tape(), fakes.clock);
    const TimelineParse p = parseTripTimeline(
        "停1,08:00:00,08:00:00,35.0,139.00\n停2,08:01:00,08:01:00,35.0,139.01\n"
        "停3,08:02:00,08:02:00,35.0,139.02\n停4,08:03:00,08:03:00,35.0,139.03\n"
        "停5,08:04:00,08:04:00,35.0,139.04\n",
        5);
    ASSERT_TRUE(p.ok());
    drive.setTimeline(p.stops);
    bool finished = false;
    QObject::connect(&drive, &TripDrive::finished, [&] { finished = true; });

    const QString port = QString::number(20000 + ::getpid() % 20000);
    QProcess fake;
    fake.setProcessChannelMode(QProcess::MergedChannels);
    fake.start(gpsfake, {u"-1"_qs, u"-c"_qs, u"0.05"_qs, u"-P"_qs, port, log.fileName()});
    if (!fake.waitForStarted(10000)) GTEST_SKIP() << "gpsfake does not start";
    GpsdPositions gpsd(u"localhost"_qs, port);
    QString why;
    QElapsedTimer waited;
    waited.start();
    // The daemon listens a moment after gpsfake starts: try again while its output comes.
    while (!gpsd.open(&why)) {
        if (waited.elapsed() > 15000 || fake.state() == QProcess::NotRunning)
            GTEST_SKIP() << "gpsd cannot start: " << why.toStdString() << " "
                         << fake.readAll().toStdString();
        fake.waitForReadyRead(100);
    }

    std::vector<int> stops;
    QElapsedTimer reading;
    reading.start();
    while (!finished && !gpsd.ended() && reading.elapsed() < 30000) {
        const auto fix = gpsd.next(2000);
        if (!fix) continue;
        drive.position(*fix);
        if (stops.empty() || stops.back() != run.state().CurrentStop)
            stops.push_back(run.state().CurrentStop);
    }
    gpsd.close();
    fake.kill();
    fake.waitForFinished(5000);
    EXPECT_EQ(stops, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace zarumina
