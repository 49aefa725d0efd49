// zfdtool: fare data files (*.zfd) to readable CSV and back, a check of a file against
// what route setting accepts, and a route's fare file made from a published fare table
// or timetable feed.
//
//   zfdtool dump FILE.zfd          CSV (UTF-8) on stdout, one line per record
//   zfdtool build IN.csv OUT.zfd [--keep-width]   OUT from CSV; OUT untouched on any error
//   zfdtool check FILE.zfd         record count and problems; exit 1 if unusable
//   zfdtool from-table IN.csv OUT.zfd [--keep-width]   from a triangular fare table
//   zfdtool from-gtfs FEED OUT.zfd --route ROUTE_ID [--trip TRIP_ID] [--broadcast OUT.csv]
//                     [--timeline OUT.csv] [--keep-width] [--max-file-size MIB]
//                     [--max-seconds S]
//   zfdtool check-timeline TIMELINE.csv FARES.zfd   a trip timeline's problems, by line
//   zfdtool --help                 this, with the limits of what is read
//
// Exit status: 0 done, 1 refused or unusable input, 2 wrong command line.
#include "data/BroadcastData.h"
#include "data/CsvTable.h"
#include "data/FareCsv.h"
#include "data/FareCsvNames.h"
#include "data/FareTableImport.h"
#include "data/GtfsFeed.h"
#include "data/TripTimeline.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "common/Subcommands.h"
#include "common/ToolInput.h"
#include "common/ToolOutput.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

using namespace zarumina;
using namespace zarumina::tools;

// Opens the text of description(), so the help shows the same usage lines. Nothing ties it to the
// options built in run(): a new option or subcommand has to be entered here by hand as well.
const char kUsage[] =
    "usage: zfdtool dump FILE.zfd\n"
    "       zfdtool build IN.csv OUT.zfd [--keep-width]\n"
    "       zfdtool check FILE.zfd\n"
    "       zfdtool from-table IN.csv OUT.zfd [--keep-width]\n"
    "       zfdtool from-gtfs FEED OUT.zfd --route ROUTE_ID [--trip TRIP_ID]\n"
    "                         [--broadcast OUT.csv] [--timeline OUT.csv]\n"
    "                         [--keep-width] [--max-file-size MIB] [--max-seconds S]\n"
    "       zfdtool check-timeline TIMELINE.csv FARES.zfd\n"
    "       zfdtool --help";

// The chain of arg() calls binds to the long literal alone, not to kUsage in front of it. A call
// to arg() replaces the lowest-numbered place marker still left, wherever it stands, so the calls
// must keep the order %1 to %11; a value inserted in the middle would shift all that follow. %1 is
// used several times and one call fills them together. Byte limits are given twice, as bytes and
// divided down: 67108864 bytes come out as 64 MiB.
QString description() {
    return QString::fromUtf8(kUsage) +
           QStringLiteral(
               "\n\n"
               "dump writes a fare file's records as CSV (UTF-8), one line each; build writes\n"
               "the fare file of such a CSV (OUT only once it is complete, never over IN);\n"
               "check tells what route setting would make of a fare file, and warns of\n"
               "ticket numbers above %6, whose fares the panel's %6 cells show only in\n"
               "pages (saying which panel size, 24 to 48 cells, shows the route whole and\n"
               "how many pages it takes at %6), and of\n"
               "every character of a stop name that the stop-name line cannot draw (it\n"
               "draws full-width characters, two bytes a cell: a half-width one takes half\n"
               "a cell and shifts the rest, a user-defined one is in no font).\n"
               "\n"
               "from-table reads a triangular fare table saved as CSV (UTF-8 or Shift-JIS):\n"
               "line 1 a corner cell and the stops along the top, then a line per stop with\n"
               "its name and the fares from the stops along the top (row i, column j: the\n"
               "fare from stop j to stop i; blank or \"-\" where there is none). An optional\n"
               "second column headed \"整理券\" gives each stop's ticket number; without it\n"
               "stop k issues ticket k. Errors name the line and the cell.\n"
               "\n"
               "from-gtfs reads one trip of a route from a GTFS-JP feed (a folder or a zip):\n"
               "the route's first trip in trips.txt unless --trip names one, its stops in\n"
               "stop_sequence order, ticket numbers by fare zone (zone_id), fares by\n"
               "fare_rules.txt and fare_attributes.txt. A zone pair without a rule is\n"
               "written as 0 (no fare) and listed as a warning; a route the feed does not\n"
               "run is refused with the list of its routes. --broadcast also writes the\n"
               "route's broadcast file: \"次は、<stop>です。\" for each stop after the first,\n"
               "the last announced as the terminus. --timeline also writes the trip's\n"
               "timeline for the drive (\"自動運行...\"): each stop's arrival_time and\n"
               "departure_time as the feed writes them (past 24:00 too; a stop with only one\n"
               "has both at it, stops with neither are timed evenly between the timed ones)\n"
               "and its stop_lat and stop_lon, in the format check-timeline reads.\n"
               "\n"
               "Both write each stop's fares per ticket number: the fare from where the\n"
               "ticket was issued, 0 for a ticket not yet issued, -1 in the columns beyond\n"
               "both the route's tickets and the %6 cells.\n"
               "\n"
               "build, from-table and from-gtfs write the half-width characters of stop\n"
               "names (ASCII: the space, digits, letters, signs; half-width katakana) in their\n"
               "full-width forms, which the stop-name line draws: \"テスト300\" as\n"
               "\"テスト３００\", \"中町,三丁目\" as \"中町，三丁目\". --keep-width keeps them.\n"
               "\n"
               "check-timeline reads a trip timeline (<route>tl.csv: stop name, arrival,\n"
               "departure HH:MM:SS, optionally latitude and longitude, one line per stop)\n"
               "and lists every problem with its line: times out of order, coordinates out\n"
               "of range, a number of stops other than the records of the fare file.\n"
               "\n"
               "What is read, and where reading stops:\n"
               "  Every input is a regular file (also through a symbolic link). A FIFO, socket\n"
               "  or device is refused before it is opened.\n"
               "  A fare file is read up to its %1st record: the fare table holds %1 stops, so\n"
               "  dump and check say that the records after it are not read.\n"
               "  A CSV file takes at most %2 bytes (%3 MiB), a CSV line at most %4 bytes\n"
               "  (%5 KiB; a record whose quoted name holds line breaks counts as one line),\n"
               "  and build takes at most %1 records. A fare table takes at most %2 bytes\n"
               "  and %1 stops.\n"
               "  A feed file is read as a stream, at most %7 bytes (%8 MiB, --max-file-size)\n"
               "  of it (of a zip's entry: as unpacked, whatever the zip declares) and %9\n"
               "  bytes a record; the whole feed is read in at most %11 s (--max-seconds).\n"
               "  A trip takes at most %1 stops and %10 fare zones. A zip with an entry\n"
               "  outside its folder (an absolute name or \"..\") or that declares a needed\n"
               "  file larger than that is refused. In a feed folder, a file that is no\n"
               "  regular file is refused as what it is (a FIFO, a device, a looping link),\n"
               "  and a symbolic link out of the folder is not followed.")
               .arg(kTableRows)
               .arg(kMaxFareCsvFileBytes)
               .arg(kMaxFareCsvFileBytes / (1024 * 1024))
               .arg(kMaxFareCsvLineBytes)
               .arg(kMaxFareCsvLineBytes / 1024)
               .arg(kPanelCells)
               .arg(kDefaultMaxFeedFileBytes)
               .arg(kDefaultMaxFeedFileBytes / (1024 * 1024))
               .arg(kMaxFeedRecordBytes)
               .arg(kMaxFeedZones)
               .arg(kDefaultMaxFeedSeconds);
}

// The records go out through the first callback while the file is being read, so the file is not
// gathered in memory and the complete records before a failure are already on standard output.
// Warnings go to standard error under the file's name, which keeps the CSV clean for a redirect,
// and do not change the exit status.
int dump(const QString& path) {
    QFile file;
    if (!openForReading(file, path)) return 1;
    const FareDump d = dumpFareFile(
        file, [](const QString& line) { out(line); },
        [&](const QString& warning) { err(QStringLiteral("%1: %2").arg(path, warning)); });
    // Asked before the other results: if the CSV could not be written, the dump has failed
    // whatever the fare file was like.
    if (!flushed()) return 1;
    // A file that ends inside record 2 leads here with record 1 already printed; the status of 1
    // tells a caller that the CSV is incomplete.
    if (d.failure) {
        err(QStringLiteral("%1: %2").arg(path, d.failure->description));
        return 1;
    }
    // The CSV holds the first kTableRows records at this point, yet the status is 1 because it
    // does not stand for the whole file. Reading *d.count relies on dumpFareFile() having set the
    // count whenever it sets pastTable.
    if (d.pastTable) {
        err(QStringLiteral("%1: record count %2: records after %3 do not fit the fare table "
                           "and are not read")
                .arg(path)
                .arg(*d.count)
                .arg(kTableRows));
        return 1;
    }
    return 0;
}

// Order of work: open the input, claim the output, convert into memory, then write and commit.
// Each early return before commit() leaves OUT untouched, so a new step that can fail belongs
// before it.
int build(const QString& in, const QString& outPath, NameWidth width) {
    QFile src;
    if (!openForReading(src, in)) return 1;
    // Checked and opened before the input is read: a wrong output is said at once. Written
    // to a temporary file beside OUT and renamed over it only when complete; on any
    // failure the temporary file is removed and OUT stays as it was.
    OutputFile dst(outPath);
    // Must come before open(), which would otherwise already have created a temporary file beside
    // the input. It is given the opened file as well as its name, since another path, a symbolic
    // link or a hard link can lead to the same file.
    dst.refuseInput(src, in);
    if (!dst.open()) {
        err(dst.describe());
        return 1;
    }
    // Built in memory first (a fare file is small): the builder writes the count last.
    QByteArray built;
    // The builder gets a seekable device this way, which it needs to go back to the count at the
    // start, and the real output is not involved until the whole conversion has succeeded.
    QBuffer buffer(&built);
    buffer.open(QIODevice::WriteOnly);
    const auto read = buildFareFile(src, buffer, width);
    const FareCsvError& error = read.failure;
    const std::optional<int16_t>& n = read.value;
    if (!n) {
        if (error.writing)
            err(QStringLiteral("%1: %2").arg(outPath, error.message));
        else if (error.line > 0)
            err(QStringLiteral("%1:%2: %3").arg(in).arg(error.line).arg(error.message));
        else
            err(QStringLiteral("%1: %2").arg(in, error.message));
        return 1;
    }
    // Both steps report through describe(). writeAll() fills the temporary file and commit() puts
    // it in OUT's place, so OUT changes in the last step or not at all.
    if (!dst.writeAll(built) || !dst.commit()) {
        err(dst.describe());
        return 1;
    }
    // A warning and not an error: a file of one record is well formed and stays written with
    // status 0, though route setting would refuse it.
    if (*n < 2)
        err(QStringLiteral("%1: warning: %2 records; route setting accepts 2..%3")
                .arg(outPath)
                .arg(*n)
                .arg(kTableRows));
    return 0;
}

// Problems and warnings go to standard output here, because they are the result asked for;
// standard error is left for a file that cannot be opened. The file is read twice: checkFareFile()
// judges its structure, then the records it could read are loaded for the warnings about the panel
// and the stop-name line.
int check(const QString& path) {
    QFile file;
    if (!openForReading(file, path)) return 1;
    const FareFileCheck c = checkFareFile(
        file, [](int16_t n) { out(QStringLiteral("records: %1").arg(n)); },
        [](const QString& problem) { out(problem); });
    // Legal data that the panel cannot show: ticket numbers above its cells.
    if (c.recordsRead > 0 && file.seek(0)) {
        FareFileReader reader(file);
        std::vector<RawFareRecord> recs;
        // The loop is bounded by the records the first pass really read and not by the count in
        // the file, which can be negative or far too large: a count of 32767 with 301 readable
        // records gives 301 rounds. Records are numbered from 1.
        if (reader.readCount().ok())
            for (int r = 1; r <= c.recordsRead; ++r) {
                auto rec = reader.readRecord(r);
                // The file may have changed since the first pass, so a record that no longer reads
                // ends the loop; those before it are still examined.
                if (!rec.ok()) break;
                recs.push_back(std::move(*rec.value));
            }
        for (const QString& w : ticketsBeyondPanel(recs) + namesBeyondLine(recs))
            out(QStringLiteral("warning: ") + w);
        if (const QString fit = panelFitLine(recs); !fit.isEmpty()) out(fit);
    }
    // Warnings are not counted as problems, so "ok" can follow them. The exit status rests on
    // usable and not on this count: two stray bytes after the last record are reported, yet the
    // file stays usable and the status is 0.
    if (c.problemCount == 0) out(QStringLiteral("ok"));
    if (!flushed()) return 1;
    return c.usable ? 0 : 1;
}

// The fare file is opened first and gives just its record count, the number of stops the timeline
// must have. Its records are not examined here; that is what check is for.
int checkTimeline(const QString& path, const QString& faresPath) {
    QFile fares;
    if (!openForReading(fares, faresPath)) return 1;
    FareFileReader reader(fares);
    const auto count = reader.readCount().value;
    if (!count) {
        err(QStringLiteral("%1: not a readable fare file").arg(faresPath));
        return 1;
    }
    QFile file;
    if (!openForReading(file, path)) return 1;
    QString why;
    // Bounded before parsing, since parseTripTimeline() takes the whole text at once. On failure
    // why holds the reason and nothing is parsed.
    const auto bytes = readAtMost(file, kMaxTimelineFileBytes, &why);
    if (!bytes) {
        err(QStringLiteral("%1: %2").arg(path, why));
        return 1;
    }
    const TimelineParse p = parseTripTimeline(*bytes, int{*count});
    // Every problem is listed, not just the first, so that a timeline can be corrected in one go.
    // They go to standard output as the command's result.
    for (const TimelineError& e : p.errors) out(describeTimelineError(path, e));
    // The summary uses the first and last stop, so it is made for an accepted timeline alone. Two
    // stops arriving at 23:59:00 and 24:05:00, the first with coordinates, give "stops: 2,
    // 23:59:00 to 24:05:00, 1 with a position"; hours run on past 24 instead of wrapping.
    if (p.ok()) {
        int positions = 0;
        for (const TimelineStop& s : p.stops) positions += s.hasPosition() ? 1 : 0;
        out(QStringLiteral("stops: %1, %2 to %3, %4 with a position")
                .arg(p.stops.size())
                .arg(timelineTime(p.stops.front().arrival), timelineTime(p.stops.back().arrival))
                .arg(positions));
        out(QStringLiteral("ok"));
    }
    if (!flushed()) return 1;
    return p.ok() ? 0 : 1;
}

// Tickets the 18-cell panel shows only on a later page (or, with paging off, not at all).
void warnOfTickets(const QString& outPath, const std::vector<RawFareRecord>& records) {
    for (const QString& w : ticketsBeyondPanel(records))
        err(QStringLiteral("%1: warning: %2").arg(outPath, w));
}

// Writes records as OUT (only when complete) and warns of what the panel cannot show.
int writeRecords(const QString& outPath, const std::vector<RawFareRecord>& records,
                 const QStringList& inputs) {
    // The count is narrowed to the 16 bits the file format has for it. That holds as long as the
    // importer keeps to kTableRows stops; a caller with more than 32767 records would write a
    // wrong count.
    const QByteArray bytes = encodeFareFile(static_cast<int16_t>(records.size()), records);
    // Ticket warnings wait for the write to succeed, so they speak of a file that exists.
    if (!writeOutput(outPath, bytes, inputs)) return 1;
    warnOfTickets(outPath, records);
    return 0;
}

// Names the line cannot draw that a conversion writes (with --keep-width, or characters no
// full-width form replaces).
void warnOfNames(const QString& outPath, const std::vector<RawFareRecord>& records) {
    for (const QString& w : namesBeyondLine(records))
        err(QStringLiteral("%1: warning: %2").arg(outPath, w));
}

// Unlike build, which reads its CSV record by record, this needs the whole table in memory: the
// fares of one stop are spread over a line and read against the stops along the top.
int fromTable(const QString& in, const QString& outPath, NameWidth width) {
    QFile src;
    if (!openForReading(src, in)) return 1;
    QString why;
    // The limit bounds the memory taken. A file above it is refused as a whole, not cut short,
    // since a shortened triangle would lose stops without a sign.
    const auto bytes = readAtMost(src, kMaxFareCsvFileBytes, &why);
    if (!bytes) {
        err(QStringLiteral("%1: %2: nothing is built from it").arg(in, why));
        return 1;
    }
    const auto read = importFareTable(decodeUtf8OrCp932(*bytes).text, width);
    const FareImportError& error = read.failure;
    const std::optional<FareImport>& table = read.value;
    if (!table) {
        // Grows from the file name by what is known of the place: "in.csv:3: cell ...: message"
        // when both line and cell are given, "in.csv: message" when neither is, as for an error of
        // the whole table.
        QString where = in;
        if (error.line > 0) where += QStringLiteral(":%1").arg(error.line);
        if (!error.cell.isEmpty()) where += QStringLiteral(": cell ") + error.cell;
        err(QStringLiteral("%1: %2").arg(where, error.message));
        return 1;
    }
    // Warnings about the table carry the input's name, since that is where to correct them. Those
    // of warnOfNames() carry the output's, because they concern the names as converted, after
    // width has been applied.
    for (const QString& w : table->warnings) err(QStringLiteral("%1: warning: %2").arg(in, w));
    warnOfNames(outPath, table->records);
    return writeRecords(outPath, table->records, {in});
}

// Everything is made and checked in memory first: fares, then the broadcast file and the timeline
// if their paths are not empty. The output files are opened after that, and replaced last of all.
// An error in an optional output therefore stops the fare file too, so that the files of one run
// belong together.
int fromGtfs(const QString& feedPath, const QString& outPath, const QString& route,
             const QString& trip, const QString& broadcastPath, const QString& timelinePath,
             const FeedLimits& limits, NameWidth width) {
    QString why;
    const auto feed = FeedFiles::open(feedPath, &why);
    if (!feed) {
        err(QStringLiteral("%1: %2").arg(feedPath, why));
        return 1;
    }
    const auto read = readGtfsRoute(*feed, route, trip, limits, width);
    const GtfsError& error = read.failure;
    const std::optional<GtfsRoute>& r = read.value;
    if (!r) {
        err(QStringLiteral("%1: %2").arg(feedPath, error.text()));
        // A route the feed does not run: the ones it does, to choose from.
        if (error.message.startsWith(QStringLiteral("no trip of route"))) {
            const QStringList routes = feedRoutes(*feed, 30);
            if (!routes.isEmpty())
                err(QStringLiteral("routes of the feed (routes.txt):\n  ") +
                    routes.join(QStringLiteral("\n  ")));
        }
        return 1;
    }
    for (const QString& w : r->fares.warnings)
        err(QStringLiteral("%1: warning: %2").arg(feedPath, w));
    QByteArray broadcast;
    if (!broadcastPath.isEmpty()) {
        QStringList names;
        for (const RouteStop& s : r->stops) names.append(s.name);
        int line = 0;
        // The stop names go in route order. Each encoded line is parsed back before it is
        // accepted, and an empty string from parseBroadcastLine() means no problem. This way a
        // stop name that the broadcast format cannot carry is reported with the line it would have
        // had, counted from 1, before a file is opened.
        for (const BroadcastRecord& rec : stopAnnouncements(names)) {
            ++line;
            const QByteArray bytes = encodeBroadcastLine(rec);
            if (const QString problem = parseBroadcastLine(bytes, nullptr); !problem.isEmpty()) {
                err(QStringLiteral("%1:%2: %3").arg(broadcastPath).arg(line).arg(problem));
                return 1;
            }
            broadcast += bytes + "\r\n";
        }
    }
    // The timeline in the format check-timeline reads, checked as it checks one.
    QByteArray timeline;
    if (!timelinePath.isEmpty()) {
        // An empty timeline is an error just when --timeline asks for one; without the option the
        // same trip still gives its fare file.
        if (r->timeline.empty()) {
            err(QStringLiteral("%1: %2; no timeline is made").arg(feedPath, r->timelineProblem));
            return 1;
        }
        for (const TimelineStop& stop : r->timeline) timeline += encodeTimelineLine(stop) + "\r\n";
        // The expected number of stops is that of the fare records about to be written, so the
        // pair of files made here agrees just as check-timeline demands. The first error is enough
        // to refuse the run.
        const TimelineParse check =
            parseTripTimeline(timeline, static_cast<int>(r->fares.records.size()));
        if (!check.ok()) {
            const TimelineError& e = check.errors.front();
            err(QStringLiteral("%1:%2: %3 (from stop_times.txt of trip %4); nothing is written")
                    .arg(timelinePath)
                    .arg(e.line)
                    .arg(e.message, r->tripId));
            return 1;
        }
    }
    warnOfNames(outPath, r->fares.records);
    // Every output is checked and written before any replaces its old file.
    struct Output {
        const char* option;  // that names it, for a clash
        QString path;
        // A view without ownership: bytes, broadcast and timeline have to outlive the list and
        // stay unchanged once they are in it, as changing one could move its data.
        QByteArrayView bytes;
    };
    const QByteArray bytes =
        encodeFareFile(static_cast<int16_t>(r->fares.records.size()), r->fares.records);
    // The fare file has to stay at index 0: the message for a clash recognises it by j == 0, and
    // its option name is empty because it comes from a positional argument.
    std::vector<Output> outputs{{"", outPath, bytes}};
    if (!broadcastPath.isEmpty()) outputs.push_back({"--broadcast", broadcastPath, broadcast});
    if (!timelinePath.isEmpty()) outputs.push_back({"--timeline", timelinePath, timeline});
    // Compares each optional output with those before it: with three files the pairs are (1,0),
    // (2,0) and (2,1). Paths are made absolute first, so a relative name and the full path of the
    // same file count as one. Without this the later file would replace the earlier one.
    for (size_t i = 1; i < outputs.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (QFileInfo(outputs[i].path).absoluteFilePath() ==
                QFileInfo(outputs[j].path).absoluteFilePath()) {
                err(QStringLiteral("%1: %2 names the %3; nothing is written")
                        .arg(outputs[i].path, QLatin1String(outputs[i].option),
                             j == 0
                                 ? QStringLiteral("fare file")
                                 : QStringLiteral("file of ") + QLatin1String(outputs[j].option)));
                return 1;
            }
    std::vector<std::unique_ptr<OutputFile>> files;
    // First pass: each file is opened and filled but not put in place. If the third fails, the
    // function returns and the uncommitted ones are dropped with the vector, so all the old files
    // remain. Besides the feed, each output also refuses the paths of the others.
    for (const Output& o : outputs) {
        auto f = std::make_unique<OutputFile>(o.path);
        f->refuseInput(feedPath);
        for (const Output& other : outputs)
            if (&other != &o) f->refuseInput(other.path);
        if (!f->open() || !f->writeAll(o.bytes)) {
            err(f->describe());
            return 1;
        }
        files.push_back(std::move(f));
    }
    // Second pass, begun when every byte has been written: what remains is putting the files in
    // place, fare file first. Merging it into the loop above would replace the fare file before
    // the others had been written.
    for (auto& f : files)
        if (!f->commit()) {
            err(f->describe());
            return 1;
        }
    warnOfTickets(outPath, r->fares.records);
    // The maximum is searched for because the number of stops does not give it: tickets go by fare
    // zone, so five stops in three zones can end at ticket 3.
    int highest = 0;
    for (const RouteStop& s : r->stops) highest = std::max(highest, s.ticket);
    // On standard error when an output went to standard output, which then holds the file
    // alone.
    const QString summary = QStringLiteral("trip %1: %2 stops, ticket numbers 1..%3")
                                .arg(r->tripId)
                                .arg(r->stops.size())
                                .arg(highest);
    if (std::any_of(files.begin(), files.end(),
                    [](const auto& f) { return f->isStandardOutput(); }))
        err(summary);
    else
        out(summary);
    return flushed() ? 0 : 1;
}

// Settles the whole command line before any file is touched: the parser's own errors and help, the
// subcommand with its arguments, then options that do not belong to it. Each of these ends with a
// status of its own; what passes is handed to one function per subcommand.
int run(const QStringList& arguments) {
    // The single table behind both the help and the check of the arguments. The calls below index
    // args without a check of their own, so the number of names listed for a command must match
    // what its function is given.
    const std::vector<Subcommand> commands = {
        {QStringLiteral("dump"), {QStringLiteral("FILE.zfd")}},
        {QStringLiteral("build"), {QStringLiteral("IN.csv"), QStringLiteral("OUT.zfd")}},
        {QStringLiteral("check"), {QStringLiteral("FILE.zfd")}},
        {QStringLiteral("from-table"), {QStringLiteral("IN.csv"), QStringLiteral("OUT.zfd")}},
        {QStringLiteral("from-gtfs"), {QStringLiteral("FEED"), QStringLiteral("OUT.zfd")}},
        {QStringLiteral("check-timeline"),
         {QStringLiteral("TIMELINE.csv"), QStringLiteral("FARES.zfd")}},
    };
    QCommandLineParser cli;
    cli.setApplicationDescription(description());
    addSubcommandArguments(cli, commands);
    const QCommandLineOption route(QStringLiteral("route"),
                                   QStringLiteral("from-gtfs: the route_id to read."),
                                   QStringLiteral("ROUTE_ID"));
    const QCommandLineOption trip(QStringLiteral("trip"),
                                  QStringLiteral("from-gtfs: the trip_id (default: the route's "
                                                 "first trip)."),
                                  QStringLiteral("TRIP_ID"));
    const QCommandLineOption broadcast(QStringLiteral("broadcast"),
                                       QStringLiteral("from-gtfs: also write the route's "
                                                      "broadcast file."),
                                       QStringLiteral("OUT.csv"));
    const QCommandLineOption timeline(QStringLiteral("timeline"),
                                      QStringLiteral("from-gtfs: also write the trip's "
                                                     "timeline (<route>tl.csv)."),
                                      QStringLiteral("OUT.csv"));
    const QCommandLineOption keepWidth(
        QStringLiteral("keep-width"),
        QStringLiteral("build, from-table, from-gtfs: keep the half-width characters of stop "
                       "names (default: their full-width forms)."));
    const QCommandLineOption maxFileSize(
        QStringLiteral("max-file-size"),
        QStringLiteral("from-gtfs: read at most MIB MiB of each feed file, of a zip's entry as "
                       "unpacked (default: %1).")
            .arg(kDefaultMaxFeedFileBytes >> 20),
        QStringLiteral("MIB"));
    const QCommandLineOption maxSeconds(
        QStringLiteral("max-seconds"),
        QStringLiteral("from-gtfs: stop reading the feed after S seconds (default: %1).")
            .arg(kDefaultMaxFeedSeconds),
        QStringLiteral("S"));
    cli.addOptions({route, trip, broadcast, timeline, keepWidth, maxFileSize, maxSeconds});
    // A value means that the command line is already dealt with, such as by --help, and is the
    // exit status to return.
    if (const auto status = processCommandLine(cli, arguments)) return *status;
    const auto chosen = chooseSubcommand(cli, QStringLiteral("zfdtool"), commands);
    // The variant holds either an exit status or the chosen command. The status has to be ruled
    // out first, since std::get below would throw on it. command and args are references into
    // chosen, which therefore has to live until the end of the function.
    if (const int* status = std::get_if<int>(&chosen)) return *status;
    const auto& [command, args] = std::get<ChosenCommand>(chosen);
    const bool gtfs = command == u"from-gtfs";
    // An option that the command would ignore is refused, so that "build --trip X" does not look
    // as if the trip had mattered. A new option for from-gtfs belongs in this list.
    if (!gtfs)
        for (const QCommandLineOption* o :
             {&route, &trip, &broadcast, &timeline, &maxFileSize, &maxSeconds})
            if (cli.isSet(*o))
                return commandLineError(
                    QStringLiteral("--%1 belongs to from-gtfs").arg(o->names().first()));
    if (cli.isSet(keepWidth) &&
        (command == u"dump" || command == u"check" || command == u"check-timeline"))
        return commandLineError(
            QStringLiteral("--keep-width belongs to build, from-table and from-gtfs"));
    const NameWidth width = cli.isSet(keepWidth) ? NameWidth::Keep : NameWidth::FullWidth;
    // A chain of returns in which from-gtfs is whatever is left. A new subcommand needs its line
    // before the test for --route, or it would be run as from-gtfs.
    if (command == u"dump") return dump(args[0]);
    if (command == u"build") return build(args[0], args[1], width);
    if (command == u"check") return check(args[0]);
    if (command == u"from-table") return fromTable(args[0], args[1], width);
    if (command == u"check-timeline") return checkTimeline(args[0], args[1]);
    if (!cli.isSet(route))
        return commandLineError(QStringLiteral("from-gtfs needs --route ROUTE_ID"));
    // Starts with the defaults of FeedLimits; an option that is not set leaves its default alone.
    FeedLimits limits;
    // Each option is paired with its highest value: 1048576 MiB, which is 1 TiB, and 86400
    // seconds, which is one day. The pointer also serves below to tell which limit is meant.
    for (const auto& [option, max] :
         {std::pair{&maxFileSize, 1 << 20}, std::pair{&maxSeconds, 86400}}) {
        if (!cli.isSet(*option)) continue;
        bool ok = false;
        const int v = cli.value(*option).toInt(&ok);
        // toInt() gives 0 and clears ok for text such as "1.5" or "ten", while a plain "0"
        // converts and is stopped by the lower bound. Both get the same message, which quotes what
        // was typed.
        if (!ok || v < 1 || v > max)
            return commandLineError(QStringLiteral("--%1 takes a whole number 1..%2, not \"%3\"")
                                        .arg(option->names().first())
                                        .arg(max)
                                        .arg(cli.value(*option)));
        // Widened to 64 bits before the shift: 2048 MiB is already 2147483648 bytes, one more than
        // an int holds. The default of 512 comes to 536870912.
        if (option == &maxFileSize)
            limits.maxFileBytes = qint64{v} << 20;
        else
            limits.maxTime = std::chrono::seconds(v);
    }
    // value() of an option that was not given is an empty string, which fromGtfs() takes as no
    // such output wanted and, for the trip, as the route's first one.
    return fromGtfs(args[0], args[1], cli.value(route), cli.value(trip), cli.value(broadcast),
                    cli.value(timeline), limits, width);
}

}  // namespace

// The application object has to exist before arguments() is asked, which gives the command line as
// decoded strings. The value of run() is the exit status of the process.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    setProgramIdentity(QStringLiteral("zfdtool"));
    // Every read is bounded, so memory runs out only when the system itself is short of it:
    // then the tool says so and fails instead of aborting.
    try {
        return run(QCoreApplication::arguments());
    } catch (const std::bad_alloc&) {
        // Written with fputs from a literal and not through err(): building a QString takes
        // memory, which is just what has run out.
        std::fputs("zfdtool: out of memory\n", stderr);
        return 1;
    }
}
