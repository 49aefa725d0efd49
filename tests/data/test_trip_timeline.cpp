// The trip timeline: good files (UTF-8, Shift-JIS, timetable times past midnight,
// positions), every refused line with its number, and distances between known points.
#include <gtest/gtest.h>

#include "support/RowNames.h"
#include "support/SpecialFiles.h"

#include <QTemporaryDir>

#include "data/TripTimeline.h"
#include "platform/Cp932.h"

namespace zarumina {
namespace {

using test::PrintTo;

// Times are seconds counted from midnight and may run past 86400: 25:10:05 is 25*3600 + 10*60 + 5
// = 90605.
struct Expected {
    QString name;
    int arrival, departure;
    // Compared with hasPosition(): true for the five-field lines with coordinates, false for the
    // three-field ones.
    bool position;
};

struct GoodCase {
    const char* name;
    QByteArray bytes;
    std::vector<Expected> stops;
};

class TimelineGoodFiles : public ::testing::TestWithParam<GoodCase> {};

TEST_P(TimelineGoodFiles, ReadsEveryStop) {
    const TimelineParse p = parseTripTimeline(GetParam().bytes);
    // The streamed text is evaluated only when the check fails, so errors.front() is reached only
    // for a refused file, which must then hold an error.
    ASSERT_TRUE(p.ok()) << p.errors.front().line << ": " << p.errors.front().message.toStdString();
    const auto& want = GetParam().stops;
    // Ends the test on a count mismatch, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(p.stops.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(p.stops[i].name, want[i].name) << i;
        EXPECT_EQ(p.stops[i].arrival, want[i].arrival) << i;
        EXPECT_EQ(p.stops[i].departure, want[i].departure) << i;
        EXPECT_EQ(p.stops[i].hasPosition(), want[i].position) << i;
    }
}

// The hour may have one digit (7:00:00 gives 25200) and may pass 23: 24:03:00 is 86580, later than
// the 86340 of 23:59:00, so times keep rising over midnight without a date. The blank line before
// C adds no stop and no error. A byte order mark must not end up in the first name, which has to
// equal plain A, and a comma inside quotes belongs to the name, whose quotes are dropped.
INSTANTIATE_TEST_SUITE_P(
    Files, TimelineGoodFiles,
    ::testing::Values(
        GoodCase{"Utf8WithPositions",
                 QStringLiteral("みなと駅前,08:00:00,08:00:00,35.0,139.0\r\n"
                                "本町一丁目,08:02:00,08:02:30,35.001,139.002\r\n")
                     .toUtf8(),
                 {{u"みなと駅前"_qs, 28800, 28800, true}, {u"本町一丁目"_qs, 28920, 28950, true}}},
        GoodCase{
            "ByteOrderMarkAndNoPositions",
            "\xEF\xBB\xBF" + QStringLiteral("A,7:00:00,07:00:10\nB,07:05:00,07:05:00\n").toUtf8(),
            {{u"A"_qs, 25200, 25210, false}, {u"B"_qs, 25500, 25500, false}}},
        GoodCase{"ShiftJis",
                 cp932::encodeLossy(
                     QStringLiteral("市役所前,10:00:00,10:01:00\r\n灯台下,10:09:00,10:09:00\r\n")),
                 {{u"市役所前"_qs, 36000, 36060, false}, {u"灯台下"_qs, 36540, 36540, false}}},
        GoodCase{"PastMidnightAsFeedsWriteIt",
                 "A,23:58:00,23:59:00\nB,24:03:00,24:03:00\n\nC,25:10:05,25:10:05\n",
                 {{u"A"_qs, 86280, 86340, false},
                  {u"B"_qs, 86580, 86580, false},
                  {u"C"_qs, 90605, 90605, false}}},
        GoodCase{"QuotedNameWithComma",
                 "\"X, north\",08:00:00,08:00:00\n",
                 {{u"X, north"_qs, 28800, 28800, false}}}));

struct BadCase {
    const char* name;
    QByteArray bytes;
    // Passed on as the expected number of stops; nullopt asks for no comparison.
    std::optional<int> fareStops;
    // Lines count from 1, and 0 stands for the file as a whole. A line appears twice when two of
    // its fields are bad.
    std::vector<int> errorLines;  // the line of every error, in order
};

class TimelineBadFiles : public ::testing::TestWithParam<BadCase> {};

TEST_P(TimelineBadFiles, NamesTheLineOfEveryError) {
    const TimelineParse p = parseTripTimeline(GetParam().bytes, GetParam().fareStops);
    // One bad line withholds every stop, the well-formed ones included, so a caller gets a whole
    // timeline or none.
    EXPECT_TRUE(p.stops.empty());
    std::vector<int> lines;
    for (const auto& e : p.errors) {
        lines.push_back(e.line);
        EXPECT_FALSE(e.message.isEmpty());
    }
    // Comparing whole vectors also catches a missing, extra or reordered error.
    EXPECT_EQ(lines, GetParam().errorLines);
}

// Reading goes on after a bad line: NotTimes gives 1, 2, 3, 3, since both 08:60:00 and x on the
// third line are reported. Times are also checked between stops: B arrives at 08:04:00, before A
// leaves at 08:05:00, and the error goes to B's line, 2. A line needs three or five fields, so two
// or four are refused. Two stops against an expected 3 is no single line's mistake, hence 0.
INSTANTIATE_TEST_SUITE_P(
    Files, TimelineBadFiles,
    ::testing::Values(
        BadCase{"Empty", "", std::nullopt, {0}},
        BadCase{"OnlyEmptyLines", "\r\n\r\n", std::nullopt, {0}},
        BadCase{"DepartureBeforeArrival", "A,08:00:00,07:59:59\n", std::nullopt, {1}},
        BadCase{"ArrivalBeforeDepartureBefore",
                "A,08:00:00,08:05:00\nB,08:04:00,08:06:00\nC,08:07:00,08:07:00\n",
                std::nullopt,
                {2}},
        BadCase{"NotTimes",
                "A,8:0:00,08:00:00\nB,08:00,08:00:00\nC,08:60:00,x\n",
                std::nullopt,
                {1, 2, 3, 3}},
        BadCase{"WrongFieldCounts", "A,08:00:00\nB,08:00:00,08:00:00,35.0\n", std::nullopt, {1, 2}},
        BadCase{"CoordinatesOutOfRange",
                "A,08:00:00,08:00:00,91,139\nB,08:01:00,08:01:00,35,-180.5\nC,08:02:00,08:02:00,"
                "north,139\n",
                std::nullopt,
                {1, 2, 3}},
        BadCase{"EmptyName", " ,08:00:00,08:00:00\n", std::nullopt, {1}},
        BadCase{"StopCountDiffersFromTheFareFile",
                "A,08:00:00,08:00:00\nB,08:01:00,08:01:00\n",
                3,
                {0}},
        BadCase{"UnterminatedQuote",
                "A,08:00:00,08:00:00\n\"B,08:01:00,08:01:00\n",
                std::nullopt,
                {2}}));

TEST(TimelineFile, MatchingStopCountAndMissingFile) {
    EXPECT_TRUE(parseTripTimeline("A,08:00:00,08:00:00\nB,08:01:00,08:01:00\n", 2).ok());
    QTemporaryDir dir;
    const TimelineParse missing = readTripTimeline(dir.filePath(u"1tl.csv"_qs));
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].line, 0);
    // The folder already ends in a slash here, and the result holds no second one.
    EXPECT_EQ(timelineFilePath(u"/d/"_qs, u"12"_qs), u"/d/12tl.csv"_qs);
}

TEST(TimelineFile, ErrorsNameTheirLineOrTheFile) {
    // The line number is printed only when it is not 0; the next check shows the file name
    // followed directly by the message.
    EXPECT_EQ(describeTimelineError(u"d/1tl.csv"_qs, {3, u"the stop name is empty"_qs}),
              u"d/1tl.csv:3: the stop name is empty"_qs);
    EXPECT_EQ(describeTimelineError(u"d/1tl.csv"_qs, {0, u"no stops"_qs}),
              u"d/1tl.csv: no stops"_qs);
}

TEST(TimelineFile, LinesWrittenReadBack) {
    // The name holds a comma and quotes, so it reads back whole only if the writer quotes the
    // field and the reader undoes it. 90000 seconds must print as 25:00:00, not wrap to 01:00:00.
    TimelineStop s{u"港, \"東\"口"_qs, 90000, 90030, 35.5, -139.25};
    const TimelineParse p = parseTripTimeline(encodeTimelineLine(s) + "\n");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.stops[0].name, s.name);
    EXPECT_EQ(timelineTime(p.stops[0].arrival), u"25:00:00"_qs);
    EXPECT_DOUBLE_EQ(*p.stops[0].longitude, -139.25);
}

struct DistanceCase {
    const char* name;
    double lat1, lon1, lat2, lon2;
    double metres, tolerance;
};

class Haversine : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(Haversine, KnownPairs) {
    const auto& c = GetParam();
    EXPECT_NEAR(haversineMetres(c.lat1, c.lon1, c.lat2, c.lon2), c.metres, c.tolerance);
    // Swapping the two points must not change the distance.
    EXPECT_NEAR(haversineMetres(c.lat2, c.lon2, c.lat1, c.lon1), c.metres, c.tolerance);
}

// Mean radius 6371.0088 km: one degree of a great circle is 111 195.08 m.
INSTANTIATE_TEST_SUITE_P(
    Points, Haversine,
    ::testing::Values(DistanceCase{"SamePoint", 35.68, 139.76, 35.68, 139.76, 0.0, 1e-6},
                      DistanceCase{"OneDegreeOfEquator", 0, 0, 0, 1, 111195.08, 0.1},
                      DistanceCase{"OneDegreeOfMeridian", 35, 139, 36, 139, 111195.08, 0.1},
                      DistanceCase{"EquatorToPole", 0, 0, 90, 0, 10007557.2, 1.0},
                      DistanceCase{"Antipodes", 0, 0, 0, 180, 20015114.4, 1.0},
                      DistanceCase{"AcrossTheDateLine", 0, 179.5, 0, -179.5, 111195.08, 0.1},
                      DistanceCase{"ParisToLondon", 48.8566, 2.3522, 51.5074, -0.1278, 343556, 300},
                      DistanceCase{"TenMetresNorth", 35.0, 139.0, 35.0000899321, 139.0, 10.0,
                                   0.01}));

// A timeline that is not a regular file (a FIFO that nobody writes, a device) is refused at
// once with what it is, never waited on or read without end.
class TimelineNotRegular : public ::testing::TestWithParam<test::SpecialKind> {};

TEST_P(TimelineNotRegular, IsRefusedAtOnce) {
    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first, while the directory still exists.
    test::SpecialFiles special(dir.path());
    const QString path = GetParam().make(special, QStringLiteral("1tl.csv"));
    // Without a path there is nothing to test, and the read below would fail for another reason.
    ASSERT_FALSE(path.isEmpty());
    const TimelineParse p = readTripTimeline(path, std::nullopt);
    ASSERT_EQ(p.errors.size(), 1u);
    // Only the start of the message is fixed, as the rest differs with the kind of file.
    EXPECT_TRUE(p.errors[0].message.startsWith(QStringLiteral("cannot read ")))
        << p.errors[0].message.toStdString();
    EXPECT_TRUE(p.stops.empty());
}

// Runs the test once for each kind in the shared list, with rowName naming the rows.
INSTANTIATE_TEST_SUITE_P(Kinds, TimelineNotRegular, ::testing::ValuesIn(test::specialKinds()),
                         zarumina::test::rowName);

}  // namespace
}  // namespace zarumina
