// One trip of a GTFS-JP feed as a route's fare data: stop order, names, ticket numbers
// by zone, fares by rule, from a folder and from a zip, and the feeds that are refused.
#include "data/GtfsFeed.h"

#include "platform/Cp932.h"
#include "support/RowNames.h"
#include "support/SpecialFiles.h"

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

// Writes one file per map entry into "feed" under the temporary directory and returns that folder.
// The caller's QTemporaryDir owns it all, so it must outlive the reading. Checks here are EXPECT,
// since an ASSERT needs a function returning void.
QString writeFolder(const QTemporaryDir& dir, const Feed& feed) {
    const QString folder = dir.filePath(QStringLiteral("feed"));
    QDir().mkpath(folder);
    for (const auto& [name, bytes] : feed) {
        // The file closes at the end of each turn of the loop, which flushes its bytes before
        // anything reads the folder.
        QFile f(folder + u'/' + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    return folder;
}

// The prefix goes in front of every entry name: with "gtfs/" the entry is gtfs/stops.txt, a feed
// zipped together with its folder.
QString writeZip(const QTemporaryDir& dir, const Feed& feed, const QString& prefix = {}) {
    const QString path = dir.filePath(QStringLiteral("feed.zip"));
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    EXPECT_NE(z, nullptr);
    std::vector<QByteArray> keep;  // the sources read the bytes when the zip is closed
    for (const auto& [name, bytes] : feed) {
        // The copy shares its bytes with the original, and growing the vector moves the QByteArray
        // objects but not the bytes they point to, so pointers handed to earlier sources stay
        // valid.
        keep.push_back(bytes);
        // The last argument 0 tells libzip not to free the buffer; the bytes stay owned by the
        // vector.
        zip_source_t* src = zip_source_buffer(z, keep.back().constData(),
                                              static_cast<zip_uint64_t>(keep.back().size()), 0);
        zip_file_add(z, (prefix + name).toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
    }
    // The archive is written here, so this has to come before the vector goes out of scope at the
    // return.
    EXPECT_EQ(zip_close(z), 0);
    return path;
}

// A zip whose directory and local header say that entry `name` unpacks to `declared`
// bytes, whatever it holds: what a zip bomb says of itself.
void declareSize(const QString& zipPath, const QByteArray& name, quint32 declared) {
    // Patches the finished archive in place. Only the unpacked size changes; the packed size and
    // the data stay as they are, so the entry can still be found and unpacked.
    QFile f(zipPath);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    // Zip numbers are little-endian. The quint8 casts keep a byte of 0x80 or more from being
    // sign-extended into the high bits. The name length of stop_times.txt is stored as 0E 00 and
    // reads as 14.
    auto u16 = [&](qsizetype at) { return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8); };
    auto put32 = [&](qsizetype at, quint32 v) {
        // Lowest byte first: 100 is written as 64 00 00 00.
        for (int k = 0; k < 4; ++k) b[at + k] = char(v >> (8 * k));
    };
    int patched = 0;
    // Local header: size at 22, name length at 26, name at 30; central directory entry:
    // size at 24, name length at 28, name at 46.
    for (const auto& [magic, sizeAt, nameLengthAt, nameAt] :
         {std::tuple{QByteArray("PK\x03\x04"), 22, 26, 30},
          std::tuple{QByteArray("PK\x01\x02"), 24, 28, 46}})
        for (qsizetype i = b.indexOf(magic); i >= 0; i = b.indexOf(magic, i + 4))
            if (b.mid(i + nameAt, u16(i + nameLengthAt)) == name) {
                // The name has to match as well as the signature, so other entries keep their true
                // sizes.
                put32(i + sizeAt, declared);
                ++patched;
            }
    // One local header and one directory entry must have been changed. With just one of them
    // patched, the two would disagree and the archive would test something else.
    ASSERT_EQ(patched, 2);
    // The read left the position at the end of the file. The patched bytes have the same length as
    // before, so writing from the start replaces the whole file.
    ASSERT_TRUE(f.seek(0));
    f.write(b);
}

// Opens the feed and reads one trip, folding both kinds of failure into one GtfsError so that a
// test has a single place to look. An empty trip asks for the first trip of the route. The error
// is assigned on success too, so a caller need not clear it.
std::optional<GtfsRoute> read(const QString& path, const QString& route, const QString& trip,
                              GtfsError* error) {
    QString why;
    auto feed = FeedFiles::open(path, &why);
    if (!feed) {
        *error = {{}, 0, why};
        return std::nullopt;
    }
    auto r = readGtfsRoute(*feed, route, trip);
    *error = r.failure;
    // The value is a member of a local, which a plain return would copy; the move hands the
    // records over.
    return std::move(r.value);
}

// The stop as its record should hold it. With fares {170}, Fares(1) is 170, Fares(2) to Fares(18)
// are 0 and the rest are -1. The switch to -1 is fixed at 18, so this suits trips with at most 18
// tickets.
struct Want {
    const char* name;
    int ticket;
    std::vector<int16_t> fares;  // Fares(1..); then 0 up to 18, -1 after
};

// Compares a whole route, stop by stop and column by column. A failed ASSERT here leaves this
// helper but not the calling test, which runs on with the failure recorded.
void expectRoute(const GtfsRoute& r, const std::vector<Want>& want) {
    // Checked first because the loop indexes the records by the positions of the wanted stops.
    ASSERT_EQ(r.fares.records.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        const RawFareRecord& rec = r.fares.records[i];
        // Names are held in the record as CP932 bytes, so they are decoded and both sides compared
        // as UTF-8.
        EXPECT_EQ(cp932::decode(rec.name).toStdString(), want[i].name);
        EXPECT_EQ(rec.ticketNumber, want[i].ticket);
        for (int k = 1; k <= kFareColumns; ++k) {
            // Fares(k) is at index k - 1. The written-out fares come first, and the 0 or -1 rule
            // applies to the columns after them.
            const int16_t expected = k <= static_cast<int>(want[i].fares.size())
                                         ? want[i].fares[static_cast<size_t>(k - 1)]
                                         : (k > 18 ? -1 : 0);
            // ASSERT stops at the first wrong column, so one shifted fare does not print a failure
            // for every column after it.
            ASSERT_EQ(rec.fares[static_cast<size_t>(k - 1)], expected) << "Fares(" << k << ")";
        }
    }
}

// The result for trip t1, shared by the tests that pack or spell the same feed differently.
// Fares(k) is the fare from the zone of ticket k to this stop. At 灯台下, Fares(1) is 250 and not
// 300: both rules are route-less, but Z1 to Z4 is exact while the 300 rule leaves the destination
// open. Fares(2) is the route's own 200 from Z2 to Z4.
const std::vector<Want> kFirstTrip = {
    {"駅前", 1, {}},                 // the platform has its station's name
    {"本町", 2, {170}},              // the route's own rule over the route-less 200
    {"市役所,北口", 2, {170, 170}},  // zone Z2 shared: ticket 2 is out, Z2 to Z2
    {"県庁", 3, {300, 0}},           // no zone: a zone of its own; Z1 to anywhere 300; no
                                     // rule from Z2: 0, no fare (-1 is for no ticket)
    {"灯台下", 4, {250, 200, 0}},    // no rule from 県庁's zone: 0
};

// The parameter is the packing of the feed; the content and the expected route are the same for
// each.
class GtfsFeedSource : public ::testing::TestWithParam<const char*> {};

TEST_P(GtfsFeedSource, GivesTheFirstTripOfTheRoute) {
    QTemporaryDir dir;
    const QString kind = QString::fromUtf8(GetParam());
    // A kind other than "folder" and "zip" takes the last branch, the zip with its files under
    // gtfs/.
    const QString path = kind == u"folder" ? writeFolder(dir, sampleFeed())
                         : kind == u"zip"  ? writeZip(dir, sampleFeed())
                                           : writeZip(dir, sampleFeed(), QStringLiteral("gtfs/"));
    GtfsError e;
    // No trip is named, so the first trip of R1 in trips.txt is taken: t1, although o1 stands
    // above it and t2 also runs on R1.
    const auto r = read(path, QStringLiteral("R1"), {}, &e);
    ASSERT_TRUE(r) << e.text().toStdString();
    EXPECT_EQ(r->tripId, QStringLiteral("t1"));
    expectRoute(*r, kFirstTrip);
    // The two pairs without a rule, each once.
    ASSERT_EQ(r->fares.warnings.size(), 2) << r->fares.warnings.join('\n').toStdString();
    // Z2 has two stops, 本町 and 市役所,北口, but the pair from Z2 to 県庁 gives one warning, named after
    // the first of them.
    EXPECT_TRUE(r->fares.warnings[0].contains(QStringLiteral("no fare rule from 本町")));
    EXPECT_TRUE(r->fares.warnings[1].contains(QStringLiteral("from 県庁 (ticket 3) to 灯台下")));
}

INSTANTIATE_TEST_SUITE_P(Feeds, GtfsFeedSource, ::testing::Values("folder", "zip", "zipFolder"));

// Tickets are counted along the trip being read, not over the feed: t2 starts at 本町, so Z2 is
// ticket 1 here while it is ticket 2 on t1. The fare of 200 is the route's own rule from Z2 to Z4,
// and with that one pair covered there is nothing to warn of.
TEST(GtfsFeed, ANamedTripIsRead) {
    QTemporaryDir dir;
    GtfsError e;
    const auto r =
        read(writeFolder(dir, sampleFeed()), QStringLiteral("R1"), QStringLiteral("t2"), &e);
    ASSERT_TRUE(r) << e.text().toStdString();
    expectRoute(*r, {{"本町", 1, {}}, {"灯台下", 2, {200}}});
    EXPECT_TRUE(r->fares.warnings.isEmpty());
}

// One case of the fare-rule precedence: a trip t1 of route R1 through `trip` (stop ids
// separated by spaces), the stops ("stop_id,stop_name,zone_id,parent_station" lines), the
// rules ("fare_id,route_id,origin_id,destination_id" lines) and the prices.
struct RuleCase {
    // The rows below are given without header lines, which ruleFeed puts in front; each row
    // therefore has to end in a newline.
    const char* name;
    const char* stops;
    const char* trip;
    const char* rules;
    const char* prices;
    std::vector<Want> want;
    // A part of the warning is enough, but it must then be the sole warning of the route.
    const char* warning;  // the one warning expected, or nullptr for none
};

// The trailing comma leaves parent_station empty, so both stops stand alone and use their own
// names.
constexpr const char* kTwoZones = "A,駅前,Z1,\nB,本町,Z2,\n";
// The three prices differ, so the fare in the record tells which rule was chosen.
constexpr const char* kPrices = "f170,170\nf200,200\nf250,250\n";

// Builds the smallest feed for a case, leaving out columns such as contains_id and the times of
// day. Trip t0 of route R2 comes first in trips.txt, so taking the first trip regardless of route
// would not give t1.
Feed ruleFeed(const RuleCase& c) {
    QByteArray times = "trip_id,stop_id,stop_sequence\n";
    int seq = 0;
    // "A B" becomes the rows t1,A,1 and t1,B,2. The ids are split at each single space, so a
    // double space would give an empty stop id.
    for (const QByteArray& id : QByteArray(c.trip).split(' '))
        times += "t1," + id + "," + QByteArray::number(++seq) + "\n";
    // The header is wrapped in a QByteArray because two plain C strings cannot be joined with +.
    return {
        {"stops.txt", QByteArray("stop_id,stop_name,zone_id,parent_station\n") + c.stops},
        {"trips.txt", "route_id,service_id,trip_id\nR2,wd,t0\nR1,wd,t1\n"},
        {"stop_times.txt", times},
        {"fare_rules.txt", QByteArray("fare_id,route_id,origin_id,destination_id\n") + c.rules},
        {"fare_attributes.txt", QByteArray("fare_id,price\n") + c.prices},
    };
}

class GtfsFareRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(GtfsFareRules, SeparateEveryLevel) {
    QTemporaryDir dir;
    GtfsError e;
    const auto r = read(writeFolder(dir, ruleFeed(GetParam())), QStringLiteral("R1"), {}, &e);
    ASSERT_TRUE(r) << e.text().toStdString();
    expectRoute(*r, GetParam().want);
    const QStringList& w = r->fares.warnings;
    // A null pointer demands that there be no warnings at all, so a case cannot pass with the
    // right fares and an unexpected complaint.
    if (GetParam().warning == nullptr) {
        EXPECT_TRUE(w.isEmpty()) << w.join('\n').toStdString();
    } else {
        ASSERT_EQ(w.size(), 1) << w.join('\n').toStdString();
        EXPECT_TRUE(w[0].contains(QString::fromUtf8(GetParam().warning))) << w[0].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, GtfsFareRules,
    ::testing::Values(
        // The route's own rules come before rules without a route, even with an empty zone.
        RuleCase{"RouteOwnEmptyZoneOverRoutelessExactPair",
                 kTwoZones,
                 "A B",
                 "f200,,Z1,Z2\nf170,R1,Z1,\n",
                 kPrices,
                 {{"駅前", 1, {}}, {"本町", 2, {170}}},
                 nullptr},
        RuleCase{"AnotherRoutesRuleIsNotUsed",
                 kTwoZones,
                 "A B",
                 "f250,R2,Z1,Z2\nf170,,Z1,Z2\n",
                 kPrices,
                 {{"駅前", 1, {}}, {"本町", 2, {170}}},
                 nullptr},
        // Among the rules of one kind, an exact zone before an empty one ...
        RuleCase{"ExactPairOverOriginOnly",
                 kTwoZones,
                 "A B",
                 "f200,,Z1,\nf170,,Z1,Z2\n",
                 kPrices,
                 {{"駅前", 1, {}}, {"本町", 2, {170}}},
                 nullptr},
        RuleCase{"AnyZoneToAnyZone",
                 kTwoZones,
                 "A B",
                 "f250,,,\n",
                 kPrices,
                 {{"駅前", 1, {}}, {"本町", 2, {250}}},
                 nullptr},
        // ... and of equal rank the first in file order.
        RuleCase{"OriginOnlyBeforeDestinationOnly",
                 kTwoZones,
                 "A B",
                 "f170,,Z1,\nf200,,,Z2\n",
                 kPrices,
                 {{"駅前", 1, {}}, {"本町", 2, {170}}},
                 nullptr},
        RuleCase{"DestinationOnlyBeforeOriginOnly",
                 kTwoZones,
                 "A B",
                 "f200,,,Z2\nf170,,Z1,\n",
                 kPrices,
                 {{"駅前", 1, {}}, {"本町", 2, {200}}},
                 nullptr},
        RuleCase{"TwoExactRulesTheFirstWins",
                 kTwoZones,
                 "A B",
                 "f170,,Z1,Z2\nf200,,Z1,Z2\n",
                 kPrices,
                 {{"駅前", 1, {}}, {"本町", 2, {170}}},
                 nullptr},
        RuleCase{"TwoRulesOfTheRouteTheFirstWins",
                 kTwoZones,
                 "A B",
                 "f200,R1,Z1,Z2\nf170,R1,Z1,Z2\n",
                 kPrices,
                 {{"駅前", 1, {}}, {"本町", 2, {200}}},
                 nullptr},
        // Two prices for one fare: the first, and a warning naming both.
        RuleCase{"AFareListedTwiceWithTwoPrices",
                 kTwoZones,
                 "A B",
                 "f170,,Z1,Z2\n",
                 "f170,170\nf170,180\n",
                 {{"駅前", 1, {}}, {"本町", 2, {170}}},
                 "fare_attributes.txt:3: fare f170 is listed again with price \"180\" (line 2: "
                 "\"170\")"},
        // Inside the route's tickets a missing fare is 0, no fare; -1 is for no ticket.
        RuleCase{"NoRuleForThePairIsZero",
                 kTwoZones,
                 "A B",
                 "f170,,Z2,Z1\n",
                 kPrices,
                 {{"駅前", 1, {}}, {"本町", 2, {0}}},
                 "no fare rule from 駅前 (ticket 1) to 本町 (ticket 2); written as 0"},
        RuleCase{"AFareWithoutAPriceIsZero",
                 kTwoZones,
                 "A B",
                 "f999,,Z1,Z2\n",
                 kPrices,
                 {{"駅前", 1, {}}, {"本町", 2, {0}}},
                 "fare f999 (from 駅前 to 本町) is not in fare_attributes.txt; written as 0"},
        RuleCase{"APriceThatIsNoFareIsZero",
                 kTwoZones,
                 "A B",
                 "f170,,Z1,Z2\n",
                 "f170,abc\n",
                 {{"駅前", 1, {}}, {"本町", 2, {0}}},
                 "price \"abc\" of f170 is not a fare of 0..32767; its zone pairs are written "
                 "as 0"},
        // Stops without a zone: each is a zone, and a ticket, of its own.
        RuleCase{"TwoStopsWithoutAZone",
                 "A,駅前,,\nB,本町,,\nC,県庁,Z1,\n",
                 "A B C",
                 "f170,,,\n",
                 kPrices,
                 {{"駅前", 1, {}}, {"本町", 2, {170}}, {"県庁", 3, {170, 170}}},
                 nullptr},
        // A platform with a name of its own keeps it; one without takes its station's.
        RuleCase{"APlatformsOwnNameUnderAStation",
                 "S,駅前,,\nP,北口のりば,Z1,S\nQ,,Z2,S\n",
                 "P Q",
                 "f170,,Z1,Z2\n",
                 kPrices,
                 {{"北口のりば", 1, {}}, {"駅前", 2, {170}}},
                 nullptr},
        // A stop listed twice: the first, and a warning.
        RuleCase{"AStopListedTwice",
                 "A,駅前,Z1,\nB,本町,Z2,\nA,港,Z3,\n",
                 "A B",
                 "f170,,Z1,Z2\n",
                 kPrices,
                 {{"駅前", 1, {}}, {"本町", 2, {170}}},
                 "stops.txt:4: stop A is listed again (first on line 2); the first is used"}),
    zarumina::test::rowName);

// Line ends of every kind, in a stop_times.txt far longer than a record may be: a lone CR
// ends a line as LF and CR LF do.
class GtfsLineEnds : public ::testing::TestWithParam<const char*> {};

// The 3000 extra rows belong to trip o1, which is not the trip read, so they lengthen the file
// without changing the route.
TEST_P(GtfsLineEnds, GiveTheSameRoute) {
    Feed feed = sampleFeed();
    for (int i = 0; i < 3000; ++i)
        feed["stop_times.txt"] += "o1,07:00:00,07:00:00,T," + QByteArray::number(i + 2) + "\n";
    const QByteArray end = GetParam();
    // Every file of the feed is converted, not just the long one, so each reader meets the line
    // end under test.
    for (auto& [name, bytes] : feed) bytes.replace("\n", end);
    // Guards the point of the test. If a lone CR did not end a line, the whole file would be one
    // record above the bound and be refused; with a file shorter than the bound that would go
    // unnoticed.
    ASSERT_GT(feed["stop_times.txt"].size(), kMaxFeedRecordBytes);
    QTemporaryDir dir;
    GtfsError e;
    const auto r = read(writeFolder(dir, feed), QStringLiteral("R1"), {}, &e);
    ASSERT_TRUE(r) << e.text().toStdString();
    expectRoute(*r, kFirstTrip);
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, GtfsLineEnds, ::testing::Values("\n", "\r\n", "\r"), [](const auto& info) {
        // For "\r" the second character is the terminating zero, so looking at it is within the
        // string.
        return std::string(info.param[0] == '\n' ? "LF" : info.param[1] == '\n' ? "CRLF" : "CR");
    });

// What stands in a feed folder where a file should be: named as what it is, never read.
struct FolderEntryCase {
    // The make function puts the entry into the feed folder under the name it is given, and says
    // holds the start of the reason expected for it.
    const char* name;
    std::function<void(test::SpecialFiles&, const QString& at)> make;
    const char* says;
};

class GtfsFolderEntry : public ::testing::TestWithParam<FolderEntryCase> {};

TEST_P(GtfsFolderEntry, IsNamedAsWhatItIs) {
    QTemporaryDir dir;
    Feed feed = sampleFeed();
    // The real file is taken out first so that its name is free for the special entry.
    feed.erase(QStringLiteral("stop_times.txt"));
    const QString folder = writeFolder(dir, feed);
    test::SpecialFiles special(folder);
    GetParam().make(special, QStringLiteral("stop_times.txt"));
    GtfsError e;
    // Opening a FIFO for reading normally waits for a writer, and there is none here. Reading it
    // without first looking at its type would hang the test, not just fail it.
    EXPECT_FALSE(read(folder, QStringLiteral("R1"), {}, &e));
    // The start is compared, not the whole text, since the messages for links go on after "a
    // symbolic link to ".
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("stop_times.txt: cannot be read: ") +
                                    QString::fromUtf8(GetParam().says)))
        << e.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, GtfsFolderEntry,
    ::testing::Values(
        FolderEntryCase{"Fifo", [](test::SpecialFiles& s, const QString& at) { s.fifo(at); },
                        "a FIFO, not a regular file"},
        FolderEntryCase{"Socket", [](test::SpecialFiles& s, const QString& at) { s.socket(at); },
                        "a socket, not a regular file"},
        FolderEntryCase{"LinkToAFifo",
                        [](test::SpecialFiles& s, const QString& at) {
                            // The link leads to a FIFO under another name, so the type reported
                            // must be that of the target and not that of the link.
                            s.link(at, s.fifo(QStringLiteral("times.fifo")));
                        },
                        "a FIFO, not a regular file"},
        FolderEntryCase{"LoopingLink",
                        [](test::SpecialFiles& s, const QString& at) {
                            // Two links pointing at each other: stop_times.txt to loop, and loop
                            // back to stop_times.txt.
                            s.link(at, s.path(QStringLiteral("loop")));
                            s.link(QStringLiteral("loop"), s.path(at));
                        },
                        "a symbolic link that loops"},
        FolderEntryCase{"LinkToNothing",
                        [](test::SpecialFiles& s, const QString& at) {
                            // Nothing creates gone.txt, so the link dangles.
                            s.link(at, s.path(QStringLiteral("gone.txt")));
                        },
                        "a symbolic link to "},
        FolderEntryCase{"LinkOutOfTheFolder",
                        [](test::SpecialFiles& s, const QString& at) {
                            // Valid rows for t1 are put outside the feed folder on purpose: were
                            // the link followed, a route would come back and the test would fail.
                            QFile outside(s.path(QStringLiteral("../outside.txt")));
                            EXPECT_TRUE(outside.open(QIODevice::WriteOnly));
                            outside.write("trip_id,stop_id,stop_sequence\nt1,T,1\nt1,W,2\n");
                            outside.close();
                            s.link(at, outside.fileName());
                        },
                        "a symbolic link to "}),
    zarumina::test::rowName);

// A link to a file inside the folder is that file.
TEST(GtfsFeed, ALinkInsideTheFolderIsRead) {
    QTemporaryDir dir;
    Feed feed = sampleFeed();
    // The copy under the new name has to be made before the old entry is erased.
    feed["times.txt"] = feed["stop_times.txt"];
    feed.erase(QStringLiteral("stop_times.txt"));
    const QString folder = writeFolder(dir, feed);
    // The target is relative, so it resolves from the folder the link is in, and the link stays
    // within the feed.
    ASSERT_TRUE(
        QFile::link(QStringLiteral("times.txt"), folder + QStringLiteral("/stop_times.txt")));
    GtfsError e;
    const auto r = read(folder, QStringLiteral("R1"), {}, &e);
    ASSERT_TRUE(r) << e.text().toStdString();
    expectRoute(*r, kFirstTrip);
}

// The bounds of the reading: each file as read, one record, the time of the whole feed.
struct BoundCase {
    // Each case changes the sample feed, packs it as kind says and reads it under its own limits:
    // the bytes allowed per file, then the time for the whole feed.
    const char* name;
    const char* kind;  // "folder", "zip" or "lyingZip"
    std::function<void(Feed&)> change;
    FeedLimits limits;
    const char* says;
};

class GtfsBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(GtfsBounds, StopTheReadingNamingWhy) {
    QTemporaryDir dir;
    Feed feed = sampleFeed();
    GetParam().change(feed);
    const QString kind = QString::fromUtf8(GetParam().kind);
    const QString path = kind == u"folder" ? writeFolder(dir, feed) : writeZip(dir, feed);
    // The entry now claims 100 bytes, below the limit of 1000, while it holds more than 25000. A
    // check of the declared size would pass it, so only counting the bytes as they unpack can stop
    // it.
    if (kind == u"lyingZip") declareSize(path, "stop_times.txt", 100);
    QString why;
    auto files = FeedFiles::open(path, &why);
    // Opening has to succeed in each case; the limits are handed to the reading and take effect
    // there.
    ASSERT_TRUE(files) << why.toStdString();
    const auto read = readGtfsRoute(*files, QStringLiteral("R1"), {}, GetParam().limits);
    const GtfsError& e = read.failure;
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(e.text().contains(QString::fromUtf8(GetParam().says))) << e.text().toStdString();
}

// The rows count is captured by value because the returned function runs long after this call has
// ended. Each row is 25 bytes, so 100 rows add 2500 and pass the limit of 1000. They belong to o1,
// so size is the one thing they change.
std::function<void(Feed&)> padStopTimes(int rows) {
    return [rows](Feed& f) {
        for (int i = 0; i < rows; ++i) f["stop_times.txt"] += "o1,07:00:00,07:00:00,T,9\n";
    };
}

// A limit of 0 milliseconds has run out by the first file, which is why that case names trips.txt.
// The folder and lying zip cases are stopped while reading, whereas the honest zip already
// declares too much and is refused with a different message.
INSTANTIATE_TEST_SUITE_P(
    Feeds, GtfsBounds,
    ::testing::Values(
        BoundCase{"AFolderFileLargerThanTheBound", "folder", padStopTimes(100),
                  FeedLimits{1000, std::chrono::seconds(60)},
                  "stop_times.txt: larger than 1000 bytes"},
        // A zip that says less than it holds is stopped at the bound all the same.
        BoundCase{"AZipEntryLargerThanItSays", "lyingZip", padStopTimes(1000),
                  FeedLimits{1000, std::chrono::seconds(60)},
                  "stop_times.txt: larger than 1000 bytes"},
        BoundCase{"AZipEntryDeclaredLargerThanTheBound", "zip", padStopTimes(100),
                  FeedLimits{1000, std::chrono::seconds(60)}, "stop_times.txt: cannot be read: "},
        BoundCase{"TheTimeOfTheFeed", "zip", [](Feed&) {},
                  FeedLimits{kDefaultMaxFeedFileBytes, std::chrono::milliseconds(0)},
                  "trips.txt: the reading of the feed took longer than its time limit"},
        BoundCase{"ARecordLongerThanTheBound", "folder",
                  [](Feed& f) {
                      f["stop_times.txt"] += "o1,07:00:00,07:00:00,T,\"" +
                                             QByteArray(kMaxFeedRecordBytes, '9') + "\"\n";
                  },
                  FeedLimits{}, "stop_times.txt:10: a record longer than 65536 bytes"},
        BoundCase{"InvalidUtf8", "folder", [](Feed& f) { f["stops.txt"] += "X,\x89\x77,,,0\n"; },
                  FeedLimits{}, "stops.txt:8: not valid UTF-8"},
        BoundCase{"AnUnterminatedQuote", "folder", [](Feed& f) { f["stops.txt"] += "X,\"駅\n"; },
                  FeedLimits{}, "stops.txt:8: unterminated quoted field"}),
    zarumina::test::rowName);

struct RefusedCase {
    // The change is applied to a fresh sample feed, so cases do not affect one another. An empty
    // trip asks for the first trip of the route. The anonymous namespace keeps this type apart
    // from the RefusedCase of the fare table tests.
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
    // Only the pointer is captured, so the name must outlive the returned function; the string
    // literals passed below do.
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
                        // 151 stops with a zone each: one zone more than the 150 fare columns, yet
                        // well under 301 stops, so it is the zone bound that refuses them.
                        QByteArray stops = "stop_id,stop_name,zone_id\n",
                                   times = "trip_id,stop_id,stop_sequence\n";
                        for (int i = 1; i <= 151; ++i) {
                            stops += QByteArray("s") + QByteArray::number(i) + ",停留所" +
                                     QByteArray::number(i) + ",z" + QByteArray::number(i) + "\n";
                            times +=
                                "t1,s" + QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
                        }
                        // Both files are replaced whole, while trips.txt keeps its row that puts
                        // t1 on R1, so the trip is still found.
                        f["stops.txt"] = stops;
                        f["stop_times.txt"] = times;
                    },
                    "R1", "", "more than 150 fare zones"},
        RefusedCase{"TooManyStops",
                    [](Feed& f) {
                        // The same stop 302 times is a single zone, so the zone bound is not
                        // reached and the stop bound, one lower at 301, is what refuses the trip.
                        QByteArray times = "trip_id,stop_id,stop_sequence\n";
                        for (int i = 1; i <= 302; ++i)
                            times += "t1,T," + QByteArray::number(i) + "\n";
                        f["stop_times.txt"] = times;
                    },
                    "R1", "", "more than 301 stops"}),
    zarumina::test::rowName);

TEST(GtfsFeed, AZipWithAnEntryOutsideItsFolderIsRefused) {
    QTemporaryDir dir;
    Feed feed = sampleFeed();
    // The rest of the feed is valid, so this one entry is enough to refuse the zip, and already on
    // opening, before a route is asked for.
    feed["../escape.txt"] = "x";
    QString why;
    EXPECT_FALSE(FeedFiles::open(writeZip(dir, feed), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("outside the zip's folder"))) << why.toStdString();
}

TEST(GtfsFeed, NeitherFolderNorZipIsRefused) {
    QTemporaryDir dir;
    QString why;
    // First a path where nothing exists, then a regular file that is not an archive.
    EXPECT_FALSE(FeedFiles::open(dir.filePath(QStringLiteral("none")), &why));
    QFile f(dir.filePath(QStringLiteral("text.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a zip");
    // Closing flushes the text, so the file is not empty when it is opened as a feed.
    f.close();
    EXPECT_FALSE(FeedFiles::open(f.fileName(), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("zip"))) << why.toStdString();
}

// Three stops give two lines: the trip starts at 駅前, so it is not announced, and the last stop
// gets the wording and the sound of the terminus.
TEST(StopAnnouncements, OnePerStopAfterTheFirstTheLastAsTerminus) {
    const auto lines = stopAnnouncements(
        {QStringLiteral("駅前"), QStringLiteral("本町"), QStringLiteral("灯台下")});
    // Has to hold before the two lines are indexed below.
    ASSERT_EQ(lines.size(), 2u);
    // Every line steps the stop data; the pre-broadcast sound is 2, the terminus's 3.
    EXPECT_EQ(lines[0].Text, QStringLiteral("次は、本町です。"));
    EXPECT_EQ(lines[0].StepFlag, 1);
    EXPECT_EQ(lines[0].SoundFlag, 2);
    EXPECT_EQ(lines[1].Text, QStringLiteral("次は、終点、灯台下です。"));
    EXPECT_EQ(lines[1].StepFlag, 1);
    EXPECT_EQ(lines[1].SoundFlag, 3);
}

}  // namespace
