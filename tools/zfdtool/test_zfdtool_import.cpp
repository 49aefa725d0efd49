// Runs the built zfdtool on fare tables and feeds of our own, and the built panel-snapshot
// on the fare files it makes: what the panel then shows at a stop is the check.
#include "data/BroadcastData.h"

#include <gtest/gtest.h>

#include "support/RowNames.h"
#include "support/ToolProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <map>

namespace {

using zarumina::test::PrintTo;

using namespace zarumina;
using test::ToolRun;

// What the panel shows: the 18 cells (their lit characters, trimmed) and the stop name.
struct Panel {
    QStringList cells;
    QString stop;
};

class ZfdtoolImport : public ::testing::Test, public test::ToolFolder {
public:
    ToolRun zfdtool(const QStringList& args) {
        const ToolRun r = test::runTool(QStringLiteral(ZFDTOOL_PATH), args);
        EXPECT_TRUE(r.finished) << "zfdtool " << args.join(' ').toStdString() << " hangs";
        return r;
    }
    // The panel at stop `stop` (1-based) of route 7 in this folder.
    Panel panel(int stop) {
        const ToolRun r = test::runTool(
            QStringLiteral(PANEL_SNAPSHOT_PATH),
            {"--fare-dir", dir.path(), "--route", "7", "--forward", QString::number(stop - 1)});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        Panel p;
        for (const QString& line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split(u'\t');
            if (f.value(0) == u"stop")
                p.stop = f.value(1);
            else if (f.size() == 3)
                p.cells.append(f[2].trimmed());
        }
        return p;
    }
};

// The cells 1..18 as shown: the values given, the rest dark.
QStringList cells(std::map<int, int> lit) {
    QStringList out;
    for (int k = 1; k <= 18; ++k) out.append(lit.count(k) ? QString::number(lit[k]) : QString());
    return out;
}

struct TableCase {
    const char* name;
    const char* table;
    int stop;
    std::map<int, int> shown;  // cell -> fare lit
    const char* stopName;
};

class FareTableOnThePanel : public ZfdtoolImport,
                            public ::testing::WithParamInterface<TableCase> {};

TEST_P(FareTableOnThePanel, ShowsTheFaresOfEachIssuedTicket) {
    const ToolRun r = zfdtool({"from-table", write("table.csv", GetParam().table), path("7.zfd")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const Panel p = panel(GetParam().stop);
    EXPECT_EQ(p.cells, cells(GetParam().shown));
    EXPECT_EQ(p.stop, QString::fromUtf8(GetParam().stopName));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FareTableOnThePanel,
    ::testing::Values(
        // The worked example of the user guide: at stop 4 (中央公園, which shares ticket 3
        // with 市役所前) tickets 1 to 3 are out; 4 and 5 are not issued yet.
        TableCase{"WorkedExampleAtStop4",
                  "停留所,整理券,駅前,本町,市役所前,中央公園,県庁前,終点\n"
                  "駅前,1\n本町,2,170\n市役所前,3,170,170\n中央公園,3,190,170,170\n"
                  "県庁前,4,210,190,170,170\n終点,5,230,210,190,190,170\n",
                  4,
                  {{1, 190}, {2, 170}, {3, 170}},
                  "中央公園"},
        TableCase{"WorkedExampleAtTheTerminus",
                  "停留所,整理券,駅前,本町,市役所前,中央公園,県庁前,終点\n"
                  "駅前,1\n本町,2,170\n市役所前,3,170,170\n中央公園,3,190,170,170\n"
                  "県庁前,4,210,190,170,170\n終点,5,230,210,190,190,170\n",
                  6,
                  {{1, 230}, {2, 210}, {3, 190}, {4, 170}},
                  "終点"},
        // Stop k issues ticket k; a blank cell is no fare and leaves its cell dark. (Names in
        // ASCII are written full-width, as the stop-name line draws them.)
        TableCase{"DefaultTicketsAndABlank", ",A,B,C\nA\nB,170\nC,,170\n", 3, {{2, 170}}, "Ｃ"},
        // The first stop: nothing is out yet.
        TableCase{"FirstStop", ",A,B\nA\nB,170\n", 1, {}, "Ａ"},
        // Tickets 17 to 19: cells 17 and 18 show theirs; 19 has no cell.
        TableCase{"TicketsPastTheCells",
                  "停留所,整理券,A,B,C,D\nA,17\nB,18,170\nC,19,190,170\nD,19,210,190,170\n",
                  4,
                  {{17, 210}, {18, 190}},
                  "Ｄ"}),
    zarumina::test::rowName);

TEST_F(ZfdtoolImport, ABadCellIsNamedAndNothingWritten) {
    const ToolRun r =
        zfdtool({"from-table", write("table.csv", ",A,B,C\nA\nB,170\nC,17O,170\n"), path("7.zfd")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, path("table.csv") +
                         QStringLiteral(":4: cell B4: \"17O\" is not a fare (a whole number of yen "
                                        "up to 32767, blank or \"-\")\n"));
    EXPECT_FALSE(QFile::exists(path("7.zfd")));
}

TEST_F(ZfdtoolImport, CheckWarnsOfTicketsAboveTheCells) {
    ASSERT_EQ(zfdtool({"from-table",
                       write("table.csv", "停留所,整理券,A,B,C\nA,18\nB,19,170\nC,19,190,170\n"),
                       path("7.zfd")})
                  .exitCode,
              0);
    const ToolRun r = zfdtool({"check", path("7.zfd")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out,
              QStringLiteral("records: 3\nwarning: ticket 19 (Ｂ, Ｃ): beyond cells 1..18, so "
                             "the 18-cell panel shows its fares on page 2 (with paging off, "
                             "not at all)\npanel: a panel of 24 cells or more shows this route "
                             "whole; the 18-cell panel shows it in 2 pages\nok\n"));
}

QString writeFeed(test::ToolFolder& t, bool withRules) {
    QDir().mkpath(t.path("feed"));
    t.write("feed/stops.txt",
            "stop_id,stop_name,zone_id\nA,駅前,Z1\nB,本町,Z2\nC,市役所前,Z2\nD,灯台下,Z3\n");
    t.write("feed/trips.txt", "route_id,service_id,trip_id\nR,wd,t\n");
    t.write("feed/stop_times.txt", "trip_id,stop_id,stop_sequence\nt,A,1\nt,B,2\nt,C,3\nt,D,4\n");
    t.write("feed/fare_attributes.txt", "fare_id,price\nf170,170\nf210,210\n");
    if (withRules)
        t.write("feed/fare_rules.txt",
                "fare_id,origin_id,destination_id\nf170,Z1,Z2\nf170,Z2,Z2\nf210,Z1,Z3\n");
    return t.path("feed");
}

// From a feed: the fare file the panel shows, the broadcast file the program reads, and
// the warning of a zone pair without a rule.
TEST_F(ZfdtoolImport, FromGtfsGivesTheRouteAndItsAnnouncements) {
    const QString feed = writeFeed(*this, true);
    const ToolRun r =
        zfdtool({"from-gtfs", feed, path("7.zfd"), "--route", "R", "--broadcast", path("7tp.csv")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("trip t: 4 stops, ticket numbers 1..3\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("no fare rule from 本町 (ticket 2) to 灯台下")))
        << r.err.toStdString();
    const Panel at3 = panel(3);
    EXPECT_EQ(at3.cells, cells({{1, 170}, {2, 170}}));
    EXPECT_EQ(at3.stop, QStringLiteral("市役所前"));
    const Panel at4 = panel(4);  // no rule from zone 2: 0, no fare, a dark cell
    EXPECT_EQ(at4.cells, cells({{1, 210}}));

    QFile f(path("7tp.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const BroadcastParse parse = readBroadcastData(f);
    ASSERT_TRUE(parse.ok()) << parse.error.toStdString();
    ASSERT_EQ(parse.records.size(), 3u);
    EXPECT_EQ(parse.records[0].Text, QStringLiteral("次は、本町です。"));
    EXPECT_EQ(parse.records[2].Text, QStringLiteral("次は、終点、灯台下です。"));
    // Every line steps the stop data, with the pre-broadcast sound 2, the terminus 3.
    for (const BroadcastRecord& rec : parse.records) EXPECT_EQ(rec.StepFlag, 1);
    EXPECT_EQ(parse.records[0].SoundFlag, 2);
    EXPECT_EQ(parse.records[1].SoundFlag, 2);
    EXPECT_EQ(parse.records[2].SoundFlag, 3);
}

// The trip's timeline from the feed's times and positions: a trip that runs past
// midnight keeps its hours as the feed writes them, a stop without times (no timepoint)
// is timed evenly between its neighbours, a stop with only a departure has it as its
// arrival, a stop without a position has none; check-timeline accepts what is written.
TEST_F(ZfdtoolImport, FromGtfsWritesTheTripsTimeline) {
    const QString feed = writeFeed(*this, true);
    write("feed/stops.txt",
          "stop_id,stop_name,zone_id,stop_lat,stop_lon\n"
          "A,駅前,Z1,35.450000,139.630000\nB,本町,Z2,35.455500,139.632000\n"
          "C,市役所前,Z2,,\nD,灯台下,Z3,35.470000,139.640000\n");
    write("feed/stop_times.txt",
          "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
          "t,23:58:00,23:59:30,A,1\nt,,,B,2\nt,,24:04:30,C,3\nt,24:10:05,24:10:05,D,4\n");
    const ToolRun r =
        zfdtool({"from-gtfs", feed, path("7.zfd"), "--route", "R", "--timeline", path("7tl.csv")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // B lies halfway between A's departure (23:59:30) and C's time (24:04:30).
    EXPECT_EQ(QString::fromUtf8(read("7tl.csv")),
              QStringLiteral("駅前,23:58:00,23:59:30,35.450000,139.630000\r\n"
                             "本町,24:02:00,24:02:00,35.455500,139.632000\r\n"
                             "市役所前,24:04:30,24:04:30\r\n"
                             "灯台下,24:10:05,24:10:05,35.470000,139.640000\r\n"));
    const ToolRun check = zfdtool({"check-timeline", path("7tl.csv"), path("7.zfd")});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_TRUE(check.out.endsWith(QStringLiteral("ok\n"))) << check.out.toStdString();
}

// Times that make no timeline: the line of stop_times.txt is named and nothing is
// written, the fare file neither.
TEST_F(ZfdtoolImport, FromGtfsRefusesATimelineItCannotMake) {
    const QString feed = writeFeed(*this, true);
    const struct {
        const char* name;
        QByteArray times;
        QString says;
    } cases[] = {
        {"NoTimesAtAll", "trip_id,stop_id,stop_sequence\nt,A,1\nt,B,2\nt,C,3\nt,D,4\n",
         "stop_times.txt:2: the trip's first stop has no time"},
        {"NotATime",
         "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
         "t,08:00:00,08:00:00,A,1\nt,8h05,,B,2\nt,,,C,3\nt,08:20:00,08:20:00,D,4\n",
         "stop_times.txt:3: arrival_time \"8h05\" is not a time H:MM:SS"},
        {"TimesOutOfOrder",
         "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
         "t,08:00:00,08:00:00,A,1\nt,07:55:00,07:55:00,B,2\nt,,,C,3\nt,08:20:00,08:20:00,D,"
         "4\n",
         "7tl.csv:2: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("feed/stop_times.txt", c.times);
        const ToolRun r = zfdtool(
            {"from-gtfs", feed, path("7.zfd"), "--route", "R", "--timeline", path("7tl.csv")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(path("7tl.csv")));
        EXPECT_FALSE(QFile::exists(path("7.zfd")));
    }
    // Without --timeline the same feed makes its fare file as before.
    EXPECT_EQ(zfdtool({"from-gtfs", feed, path("7.zfd"), "--route", "R"}).exitCode, 0);
    // The timeline is no other output.
    write("feed/stop_times.txt",
          "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
          "t,08:00:00,08:00:00,A,1\nt,,,B,2\nt,,,C,3\nt,08:20:00,08:20:00,D,4\n");
    const ToolRun clash =
        zfdtool({"from-gtfs", feed, path("8.zfd"), "--route", "R", "--timeline", path("8.zfd")});
    EXPECT_EQ(clash.exitCode, 1);
    EXPECT_TRUE(clash.err.contains(QStringLiteral("--timeline names the fare file")))
        << clash.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("8.zfd")));
}

TEST_F(ZfdtoolImport, FromGtfsRefusals) {
    const QString feed = writeFeed(*this, false);
    const ToolRun missing = zfdtool({"from-gtfs", feed, path("7.zfd"), "--route", "R"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err,
              feed + QStringLiteral(": the feed has no fare_rules.txt, which a route's fares "
                                    "need\n"));
    EXPECT_FALSE(QFile::exists(path("7.zfd")));
    EXPECT_EQ(zfdtool({"from-gtfs", feed, path("7.zfd")}).exitCode, 2);  // no --route
    // A route the feed does not run: its routes are listed to choose from.
    write("feed/fare_rules.txt", "fare_id,origin_id,destination_id\n");
    write("feed/routes.txt", "route_id,route_short_name,route_long_name\nR,1,駅前線\nS,,港線\n");
    const ToolRun unknown = zfdtool({"from-gtfs", feed, path("7.zfd"), "--route", "X"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err, feed + QStringLiteral(": trips.txt: no trip of route X\n"
                                                 "routes of the feed (routes.txt):\n"
                                                 "  R  1 駅前線\n  S  港線\n"));
    EXPECT_EQ(zfdtool({"check", path("7.zfd"), "--route", "R"}).exitCode, 2);
    EXPECT_EQ(zfdtool({"from-gtfs", feed, path("7.zfd"), "--route"}).exitCode, 2);  // no value
}

// The limits of from-gtfs on the command line: a feed file read up to --max-file-size MiB,
// values checked, options of from-gtfs refused elsewhere.
TEST_F(ZfdtoolImport, FromGtfsLimitsOnTheCommandLine) {
    const QString feed = writeFeed(*this, true);
    QByteArray times = "trip_id,stop_id,stop_sequence\nt,A,1\nt,B,2\nt,C,3\nt,D,4\n";
    while (times.size() <= 1 << 20) times += "u,A,1\n";
    write("feed/stop_times.txt", times);
    const ToolRun big =
        zfdtool({"from-gtfs", feed, path("7.zfd"), "--route", "R", "--max-file-size", "1"});
    EXPECT_EQ(big.exitCode, 1);
    EXPECT_TRUE(big.err.startsWith(feed + QStringLiteral(": stop_times.txt: larger than 1048576 "
                                                         "bytes")))
        << big.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("7.zfd")));
    EXPECT_EQ(zfdtool({"from-gtfs", feed, path("7.zfd"), "--route", "R", "--max-file-size", "2"})
                  .exitCode,
              0);
    for (const QStringList& wrong :
         {QStringList{"--max-file-size", "0"}, QStringList{"--max-file-size", "1x"},
          QStringList{"--max-seconds", "-3"}, QStringList{"--max-seconds", ""}})
        EXPECT_EQ(
            zfdtool(QStringList{"from-gtfs", feed, path("8.zfd"), "--route", "R"} + wrong).exitCode,
            2)
            << wrong.join(' ').toStdString();
    EXPECT_EQ(zfdtool({"build", path("in.csv"), path("8.zfd"), "--max-seconds", "5"}).exitCode, 2);
    EXPECT_EQ(zfdtool({"check", path("7.zfd"), "--keep-width"}).exitCode, 2);
}

// Stop names with half-width characters: every conversion writes their full-width forms,
// which the stop-name line draws, unless --keep-width; check then names what it cannot draw.
struct WidthCase {
    const char* name;
    const char* command;
    bool keep;
};

class ZfdtoolNameWidth : public ZfdtoolImport, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ZfdtoolNameWidth, FullWidthUnlessKept) {
    const QString command = QString::fromUtf8(GetParam().command);
    QString in;
    QStringList extra;
    if (command == u"build") {
        in = write("in.csv", "\"中町,三丁目\",1\nテスト300,2,170\n");
    } else if (command == u"from-table") {
        in = write("table.csv", ",\"中町,三丁目\",テスト300\n\"中町,三丁目\"\nテスト300,170\n");
    } else {
        QDir().mkpath(path("feed"));
        write("feed/stops.txt",
              "stop_id,stop_name,zone_id\nA,\"中町,三丁目\",Z1\nB,テスト300,Z2\n");
        write("feed/trips.txt", "route_id,service_id,trip_id\nR,wd,t\n");
        write("feed/stop_times.txt", "trip_id,stop_id,stop_sequence\nt,A,1\nt,B,2\n");
        write("feed/fare_attributes.txt", "fare_id,price\nf170,170\n");
        write("feed/fare_rules.txt", "fare_id,origin_id,destination_id\nf170,Z1,Z2\n");
        in = path("feed");
        extra = {"--route", "R"};
    }
    if (GetParam().keep) extra.append(QStringLiteral("--keep-width"));
    const ToolRun made = zfdtool(QStringList{command, in, path("7.zfd")} + extra);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QStringList lines = zfdtool({"dump", path("7.zfd")}).out.split(u'\n');
    ASSERT_GE(lines.size(), 2);
    const ToolRun check = zfdtool({"check", path("7.zfd")});
    EXPECT_EQ(check.exitCode, 0);
    if (GetParam().keep) {
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"中町,三丁目\",1,")))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("テスト300,2,170,")))
            << lines[1].toStdString();
        EXPECT_TRUE(check.out.contains(QStringLiteral(
            "warning: record 1 (中町,三丁目): the stop-name line cannot draw \",\"")))
            << check.out.toStdString();
        EXPECT_TRUE(check.out.contains(QStringLiteral(
            "warning: record 2 (テスト300): the stop-name line cannot draw \"3\", \"0\", \"0\"")))
            << check.out.toStdString();
    } else {
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("中町，三丁目,1,")))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("テスト３００,2,170,")))
            << lines[1].toStdString();
        EXPECT_EQ(check.out, QStringLiteral("records: 2\nok\n"));
        EXPECT_EQ(panel(2).stop, QStringLiteral("テスト３００"));
    }
}

INSTANTIATE_TEST_SUITE_P(Conversions, ZfdtoolNameWidth,
                         ::testing::Values(WidthCase{"Build", "build", false},
                                           WidthCase{"BuildKept", "build", true},
                                           WidthCase{"FromTable", "from-table", false},
                                           WidthCase{"FromTableKept", "from-table", true},
                                           WidthCase{"FromGtfs", "from-gtfs", false},
                                           WidthCase{"FromGtfsKept", "from-gtfs", true}),
                         zarumina::test::rowName);

// The common command line: --version names the tool, an unknown option is named.
TEST_F(ZfdtoolImport, CommandLine) {
    const ToolRun version = zfdtool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("zfdtool "))) << version.out.toStdString();
    const ToolRun unknown = zfdtool({"dump", "x.zfd", "--frob"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("frob"))) << unknown.err.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
