// Recorded tracks: GPX points with times and lost fixes, NMEA RMC sentences with their
// checksums and a midnight, and what is refused.
#include <gtest/gtest.h>

#include "support/RowNames.h"
#include "support/SpecialFiles.h"

#include "data/PositionTrack.h"

#include <QTemporaryDir>

namespace zarumina {
namespace {

using test::PrintTo;

// Bytes held in memory go through the parser, and the result is compared point by point with a
// hand-written list. A second suite instead gives the reader a path on disk. Times in the expected
// points are milliseconds from the first point kept, so each list starts at 0. A point without a
// fix keeps its place and time, and its coordinates are not compared.
struct Point {
    qint64 ms;
    double lat, lon;
    bool fix;
};

struct TrackCase {
    const char* name;
    QByteArray bytes;
    std::vector<Point> points;  // empty: refused
};

class Tracks : public ::testing::TestWithParam<TrackCase> {};

TEST_P(Tracks, ReadAsRecorded) {
    const TrackParse t = parsePositionTrack(GetParam().bytes);
    const auto& want = GetParam().points;
    if (want.empty()) {
        EXPECT_FALSE(t.ok());
        return;
    }
    ASSERT_TRUE(t.ok()) << t.error.toStdString();
    // The loop below indexes both lists by the expected size, so a different count has to stop the
    // test here.
    ASSERT_EQ(t.fixes.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(t.fixes[i].ms, want[i].ms) << i;
        EXPECT_EQ(t.fixes[i].fix, want[i].fix) << i;
        if (want[i].fix) {
            // The tolerance is in degrees, about 0.1 m of latitude, and leaves room for rounding
            // when NMEA minutes are divided by 60.
            EXPECT_NEAR(t.fixes[i].latitude, want[i].lat, 1e-6) << i;
            EXPECT_NEAR(t.fixes[i].longitude, want[i].lon, 1e-6) << i;
        }
    }
}

// The times give 0, 5500 and 10000 ms. The last point has coordinates that are in range, so only
// its fix element marks it as lost.
const QByteArray kGpx = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>
<trkpt lat="35.5" lon="139.25"><time>2027-01-02T08:00:00Z</time></trkpt>
<trkpt lat="35.5001" lon="139.2501"><time>2027-01-02T08:00:05.500Z</time></trkpt>
<trkpt lat="0" lon="0"><time>2027-01-02T08:00:10Z</time><fix>none</fix></trkpt>
</trkseg></trk></gpx>)";

// Across midnight, 23:59:59.00 to 00:00:04.50 on the next date is 5500 ms, and the GGA sentence
// adds no point of its own. S and W turn the coordinates negative. In the checksum row the first
// sentence is dropped and the one without a checksum is kept, so the 08:00:01 point becomes time
// 0.
INSTANTIATE_TEST_SUITE_P(
    Files, Tracks,
    ::testing::Values(
        TrackCase{"Gpx",
                  kGpx,
                  {{0, 35.5, 139.25, true}, {5500, 35.5001, 139.2501, true}, {10000, 0, 0, false}}},
        // 3530.0000 N = 35.5 degrees; 13915.0000 E = 139.25; checksums as receivers write.
        TrackCase{"NmeaAcrossMidnight",
                  "$GPRMC,235959.00,A,3530.0000,N,13915.0000,E,0.0,0.0,020127,,,A*53\r\n"
                  "$GPGGA,235959.00,3530.0000,N,13915.0000,E,1,08,1.0,10.0,M,,M,,*41\r\n"
                  "$GPRMC,000004.50,V,,,,,,,030127,,,N*7B\r\n"
                  "$GNRMC,000009.00,A,3530.0000,S,13915.0000,W,0.0,0.0,030127,,,A*4B\r\n",
                  {{0, 35.5, 139.25, true}, {5500, 0, 0, false}, {10000, -35.5, -139.25, true}}},
        TrackCase{"NmeaWrongChecksumSkipped",
                  "$GPRMC,080000.00,A,3530.0000,N,13915.0000,E,0.0,0.0,020127,,,A*00\r\n"
                  "$GPRMC,080001.00,A,3530.0000,N,13915.0000,E,0.0,0.0,020127,,,A\r\n",
                  {{0, 35.5, 139.25, true}}},
        TrackCase{"GpxWithoutTime",
                  R"(<gpx><trk><trkseg><trkpt lat="1" lon="2"/></trkseg></trk></gpx>)",
                  {}},
        TrackCase{"GpxLatitudeOutOfRange",
                  R"(<gpx><trkpt lat="91" lon="2"><time>2027-01-02T08:00:00Z</time></trkpt></gpx>)",
                  {}},
        TrackCase{"GpxBroken", "<gpx><trk>", {}}, TrackCase{"Neither", "hello", {}},
        TrackCase{"NmeaWithoutPositions", "$GPGSV,1,1,00*79\r\n", {}}));

// A track file that is not a regular file is refused at once, never waited on or read
// without end.
class TrackNotRegular : public ::testing::TestWithParam<test::SpecialKind> {};

TEST_P(TrackNotRegular, IsRefusedAtOnce) {
    // Declared before special, so the folder is removed only after special has been destroyed.
    QTemporaryDir dir;
    test::SpecialFiles special(dir.path());
    const QString path = GetParam().make(special, QStringLiteral("trip.nmea"));
    ASSERT_FALSE(path.isEmpty());
    const TrackParse p = readPositionTrack(path);
    // Only the start of the message is fixed, so the rest may differ between kinds.
    EXPECT_TRUE(p.error.startsWith(QStringLiteral("cannot read "))) << p.error.toStdString();
    EXPECT_TRUE(p.fixes.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, TrackNotRegular, ::testing::ValuesIn(test::specialKinds()),
                         zarumina::test::rowName);

}  // namespace
}  // namespace zarumina
