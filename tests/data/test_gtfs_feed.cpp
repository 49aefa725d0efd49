// One trip of a GTFS-JP feed as a route's fare data: stop order, names, ticket numbers
// by zone, fares by rule, from a folder and from a zip, and the feeds that are refused.
#include "data/GtfsFeed.h"

#include "platform/Cp932.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <map>

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;

using Feed = std::map<QString, QByteArray>;

// A small feed of our own: a platform named by its station, two stops sharing a zone, a
// stop without a zone, a rule of another route, a route-less rule that the route's own
// overrides, a route-less rule from a zone to anywhere, and two zone pairs without a rule.
Feed sampleFeed() {
    return {
        {"stops.txt",
         "\xEF\xBB\xBFstop_id,stop_name,zone_id,parent_station,location_type\n"
         "S,駅前,,,1\n"
         "S_1,,Z1,S,0\n"
         "T,本町,Z2,,0\n"
         "U,\"市役所,北口\",Z2,,0\n"
         "V,県庁,,,0\n"
         "W,灯台下,Z4,,0\n"},
        {"trips.txt", "route_id,service_id,trip_id\nOTHER,wd,o1\nR1,wd,t1\nR1,wd,t2\n"},
        {"stop_times.txt",
         "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
         "o1,07:00:00,07:00:00,T,1\n"
         "t1,08:09:00,08:09:00,W,10\n"
         "t1,08:00:00,08:00:00,S_1,1\n"
         "t1,08:02:00,08:02:00,T,2\n"
         "t1,08:04:00,08:04:00,U,3\n"
         "t1,08:06:00,08:06:00,V,7\n"
         "t2,09:00:00,09:00:00,T,1\n"
         "t2,09:05:00,09:05:00,W,2\n"},
        {"fare_attributes.txt",
         "fare_id,price,currency_type,payment_method,transfers\n"
         "f170,170,JPY,0,0\nf200,200.0,JPY,0,0\nf250,250,JPY,0,0\nf300,300,JPY,0,0\n"
         "fOther,999,JPY,0,0\n"},
        {"fare_rules.txt",
         "fare_id,route_id,origin_id,destination_id,contains_id\n"
         "fOther,OTHER,Z1,Z2,\n"
         "f200,,Z1,Z2,\n"
         "f170,R1,Z1,Z2,\n"
         "f170,R1,Z2,Z2,\n"
         "f250,,Z1,Z4,\n"
         "f200,R1,Z2,Z4,\n"
         "f300,,Z1,,\n"},
    };
}

QString writeFolder(const QTemporaryDir& dir, const Feed& feed) {
    const QString folder = dir.filePath(QStringLiteral("feed"));
    QDir().mkpath(folder);
    for (const auto& [name, bytes] : feed) {
        QFile f(folder + u'/' + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    return folder;
}

QString writeZip(const QTemporaryDir& dir, const Feed& feed, const QString& prefix = {}) {
    const QString path = dir.filePath(QStringLiteral("feed.zip"));
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    EXPECT_NE(z, nullptr);
    std::vector<QByteArray> keep;  // the sources read the bytes when the zip is closed
    for (const auto& [name, bytes] : feed) {
        keep.push_back(bytes);
        zip_source_t* src = zip_source_buffer(z, keep.back().constData(),
                                              static_cast<zip_uint64_t>(keep.back().size()), 0);
        zip_file_add(z, (prefix + name).toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
    }
    EXPECT_EQ(zip_close(z), 0);
    return path;
}

std::optional<GtfsRoute> read(const QString& path, const QString& route, const QString& trip,
                              GtfsError* error) {
    QString why;
    auto feed = FeedFiles::open(path, &why);
    if (!feed) {
        *error = {{}, 0, why};
        return std::nullopt;
    }
    return readGtfsRoute(*feed, route, trip, error);
}

struct Want {
    const char* name;
    int ticket;
    std::vector<int16_t> fares;  // Fares(1..); then 0 up to 18, -1 after
};

void expectRoute(const GtfsRoute& r, const std::vector<Want>& want) {
    ASSERT_EQ(r.fares.records.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        const RawFareRecord& rec = r.fares.records[i];
        EXPECT_EQ(cp932::decode(rec.name).toStdString(), want[i].name);
        EXPECT_EQ(rec.ticketNumber, want[i].ticket);
        for (int k = 1; k <= kFareColumns; ++k) {
            const int16_t expected = k <= static_cast<int>(want[i].fares.size())
                                         ? want[i].fares[static_cast<size_t>(k - 1)]
                                         : (k > 18 ? -1 : 0);
            ASSERT_EQ(rec.fares[static_cast<size_t>(k - 1)], expected) << "Fares(" << k << ")";
        }
    }
}

const std::vector<Want> kFirstTrip = {
    {"駅前", 1, {}},                 // the platform has its station's name
    {"本町", 2, {170}},              // the route's own rule over the route-less 200
    {"市役所,北口", 2, {170, 170}},  // zone Z2 shared: ticket 2 is out, Z2 to Z2
    {"県庁", 3, {300, 0}},           // no zone: a zone of its own; Z1 to anywhere 300; no
                                     // rule from Z2: 0, no fare (-1 is for no ticket)
    {"灯台下", 4, {250, 200, 0}},    // no rule from 県庁's zone: 0
};

class GtfsFeedSource : public ::testing::TestWithParam<const char*> {};

TEST_P(GtfsFeedSource, GivesTheFirstTripOfTheRoute) {
    QTemporaryDir dir;
    const QString kind = QString::fromUtf8(GetParam());
    const QString path = kind == u"folder" ? writeFolder(dir, sampleFeed())
                         : kind == u"zip"  ? writeZip(dir, sampleFeed())
                                           : writeZip(dir, sampleFeed(), QStringLiteral("gtfs/"));
    GtfsError e;
    const auto r = read(path, QStringLiteral("R1"), {}, &e);
    ASSERT_TRUE(r) << e.text().toStdString();
    EXPECT_EQ(r->tripId, QStringLiteral("t1"));
    expectRoute(*r, kFirstTrip);
    // The two pairs without a rule, each once.
    ASSERT_EQ(r->fares.warnings.size(), 2) << r->fares.warnings.join('\n').toStdString();
    EXPECT_TRUE(r->fares.warnings[0].contains(QStringLiteral("no fare rule from 本町")));
    EXPECT_TRUE(r->fares.warnings[1].contains(QStringLiteral("from 県庁 (ticket 3) to 灯台下")));
}

INSTANTIATE_TEST_SUITE_P(Feeds, GtfsFeedSource, ::testing::Values("folder", "zip", "zipFolder"));

TEST(GtfsFeed, ANamedTripIsRead) {
    QTemporaryDir dir;
    GtfsError e;
    const auto r =
        read(writeFolder(dir, sampleFeed()), QStringLiteral("R1"), QStringLiteral("t2"), &e);
    ASSERT_TRUE(r) << e.text().toStdString();
    expectRoute(*r, {{"本町", 1, {}}, {"灯台下", 2, {200}}});
    EXPECT_TRUE(r->fares.warnings.isEmpty());
}

struct RefusedCase {
    const char* name;
    std::function<void(Feed&)> change;
    const char* route;
    const char* trip;
    const char* says;
};

class GtfsFeedRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(GtfsFeedRefused, SaysWhy) {
    QTemporaryDir dir;
    Feed feed = sampleFeed();
    GetParam().change(feed);
    GtfsError e;
    EXPECT_FALSE(read(writeFolder(dir, feed), QString::fromUtf8(GetParam().route),
                      QString::fromUtf8(GetParam().trip), &e));
    EXPECT_TRUE(e.text().contains(QString::fromUtf8(GetParam().says))) << e.text().toStdString();
}

std::function<void(Feed&)> without(const char* file) {
    return [file](Feed& f) { f.erase(QString::fromLatin1(file)); };
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, GtfsFeedRefused,
    ::testing::Values(
        RefusedCase{"NoFareRules", without("fare_rules.txt"), "R1", "", "has no fare_rules.txt"},
        RefusedCase{"NoStops", without("stops.txt"), "R1", "", "has no stops.txt"},
        RefusedCase{"NoStopTimes", without("stop_times.txt"), "R1", "", "has no stop_times.txt"},
        RefusedCase{"NoColumn", [](Feed& f) { f["stops.txt"] = "stop_id,name\nS_1,駅前\n"; }, "R1",
                    "", "stops.txt:1: no column \"stop_name\""},
        RefusedCase{"UnknownRoute", [](Feed&) {}, "R9", "", "no trip of route R9"},
        RefusedCase{"TripOfAnotherRoute", [](Feed&) {}, "R1", "o1",
                    "trip o1 belongs to route OTHER"},
        RefusedCase{"StopNotInStops",
                    [](Feed& f) { f["stop_times.txt"] += "t1,08:10:00,08:10:00,X,11\n"; }, "R1", "",
                    "no stop X"},
        RefusedCase{"BadSequence",
                    [](Feed& f) { f["stop_times.txt"] += "t1,08:10:00,08:10:00,W,next\n"; }, "R1",
                    "", "stop_times.txt:10: stop_sequence \"next\""},
        RefusedCase{"TooManyZones",
                    [](Feed& f) {
                        QByteArray stops = "stop_id,stop_name,zone_id\n",
                                   times = "trip_id,stop_id,stop_sequence\n";
                        for (int i = 1; i <= 151; ++i) {
                            stops += QByteArray("s") + QByteArray::number(i) + ",停留所" +
                                     QByteArray::number(i) + ",z" + QByteArray::number(i) + "\n";
                            times +=
                                "t1,s" + QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
                        }
                        f["stops.txt"] = stops;
                        f["stop_times.txt"] = times;
                    },
                    "R1", "", "more than 150 fare zones"},
        RefusedCase{"TooManyStops",
                    [](Feed& f) {
                        QByteArray times = "trip_id,stop_id,stop_sequence\n";
                        for (int i = 1; i <= 302; ++i)
                            times += "t1,T," + QByteArray::number(i) + "\n";
                        f["stop_times.txt"] = times;
                    },
                    "R1", "", "more than 301 stops"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GtfsFeed, AZipWithAnEntryOutsideItsFolderIsRefused) {
    QTemporaryDir dir;
    Feed feed = sampleFeed();
    feed["../escape.txt"] = "x";
    QString why;
    EXPECT_FALSE(FeedFiles::open(writeZip(dir, feed), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("outside the zip's folder"))) << why.toStdString();
}

TEST(GtfsFeed, NeitherFolderNorZipIsRefused) {
    QTemporaryDir dir;
    QString why;
    EXPECT_FALSE(FeedFiles::open(dir.filePath(QStringLiteral("none")), &why));
    QFile f(dir.filePath(QStringLiteral("text.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a zip");
    f.close();
    EXPECT_FALSE(FeedFiles::open(f.fileName(), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("zip"))) << why.toStdString();
}

TEST(StopAnnouncements, OnePerStopAfterTheFirstTheLastAsTerminus) {
    const auto lines = stopAnnouncements(
        {QStringLiteral("駅前"), QStringLiteral("本町"), QStringLiteral("灯台下")});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Text, QStringLiteral("次は、本町です。"));
    EXPECT_EQ(lines[0].StepFlag, 1);
    EXPECT_EQ(lines[1].Text, QStringLiteral("次は、終点、灯台下です。"));
    EXPECT_EQ(lines[1].StepFlag, 1);
}

}  // namespace
