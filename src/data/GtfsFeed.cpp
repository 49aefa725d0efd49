/*
 * Turns one trip of a GTFS feed into stops with ticket numbers, a timeline and fare records, and
 * also lists a feed's routes and builds stop announcements. FeedFiles::open picks a folder or zip
 * reader; FeedTable streams one CSV file from it and latches the first failure, which callers
 * check after asking for columns and again after the last record. readRoute goes through trips,
 * stop_times, stops, fare_rules and fare_attributes in that order, because each step filters its
 * rows by what the earlier ones kept. The trip's stops, their zones and the route's stops share
 * one index. Problems that leave a usable result become warnings or a timelineProblem, the rest
 * end the reading with a GtfsError.
 */
#include "data/GtfsFeed.h"

#include "data/GtfsFeedCsv.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <set>

#include <sys/stat.h>

namespace zarumina {

namespace {

// The files of a folder: regular files in it, or symbolic links to regular files inside it.
class FolderFeed final : public FeedFiles {
public:
    // For a folder that cannot be resolved canonicalFilePath gives an empty root_, and file() then
    // refuses every symbolic link.
    explicit FolderFeed(const QString& folder)
        : dir_(folder), root_(QFileInfo(folder).canonicalFilePath()) {}
    bool has(const QString& name) const override {
        // lstat looks at the link itself, so a dangling link counts as present. file() then names
        // the real trouble, where stat would have the feed reported as lacking the file.
        struct stat st {};
        return ::lstat(QFile::encodeName(dir_.filePath(name)).constData(), &st) == 0;
    }
    // The byte bound goes unused here; a folder's file is bounded while it is read, through the
    // limits FeedTable hands to FeedCsv. The checks before the opening exist to give each kind of
    // refusal its own words.
    std::unique_ptr<QIODevice> file(const QString& name, qint64, QString* error) override {
        const QString path = dir_.filePath(name);
        auto refuse = [&](const QString& why) -> std::unique_ptr<QIODevice> {
            if (error) *error = why;
            return nullptr;
        };
        const QFileInfo info(path);
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
            // Kept at once, since the calls on info below may overwrite errno.
            const int e = errno;
            if (e == ELOOP) return refuse(QStringLiteral("a symbolic link that loops"));
            if (info.isSymLink())
                return refuse(QStringLiteral("a symbolic link to %1, which does not exist")
                                  .arg(info.symLinkTarget()));
            return refuse(qt_error_string(e));
        }
        if (info.isSymLink()) {
            const QString target = info.canonicalFilePath();
            // The slash keeps a sibling with the same beginning out: with root_ /data/feed, the
            // target /data/feed2/stops.txt starts with the root's text but not with /data/feed/.
            if (root_.isEmpty() || !target.startsWith(root_ + u'/'))
                return refuse(QStringLiteral("a symbolic link to %1, outside the feed's folder; "
                                             "links out of the folder are not followed")
                                  .arg(target));
        }
        // st comes from stat, which follows links, so a link inside the folder that leads to a
        // FIFO is reported as a FIFO.
        if (S_ISFIFO(st.st_mode)) return refuse(QStringLiteral("a FIFO, not a regular file"));
        if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
            return refuse(QStringLiteral("a device, not a regular file"));
        if (S_ISSOCK(st.st_mode)) return refuse(QStringLiteral("a socket, not a regular file"));
        if (S_ISDIR(st.st_mode)) return refuse(QStringLiteral("a folder, not a file"));
        auto f = std::make_unique<QFile>();
        const OpenResult r = openRegularFile(*f, path);
        if (!r.ok()) return refuse(r.description);
        return f;
    }

private:
    QDir dir_;
    QString root_;  // the folder's own path with every link resolved
};

// One entry of a zip, read as it is inflated.
class ZipEntryDevice final : public QIODevice {
public:
    // Unbuffered: the reader asks for large blocks itself.
    explicit ZipEntryDevice(zip_file_t* file) : file_(file) {
        // A QIODevice refuses reads until it is open, so the constructor opens it and the device
        // is ready when ZipFeed::file returns it.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~ZipEntryDevice() override { zip_fclose(file_); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // At the end of the entry zip_fread gives 0, which is passed on as no bytes; a negative
        // count is a failed read or inflation, and its text has to be fetched from file_ before
        // that is closed.
        const zip_int64_t got = zip_fread(file_, data, static_cast<zip_uint64_t>(maxSize));
        if (got < 0) {
            setErrorString(QString::fromUtf8(zip_file_strerror(file_)));
            return -1;
        }
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Owned, and closed by the destructor. It reads through the archive of the ZipFeed that opened
    // it, so the device must not be read after that feed is gone.
    zip_file_t* file_;
};

// open() must have succeeded before has() and file() are of use: it fills the index both look
// names up in.
class ZipFeed final : public FeedFiles {
public:
    ~ZipFeed() override {
        // Discarding closes the archive without writing anything back. This also runs for a zip
        // that open() refused after zip_open had succeeded; zip_ is null when zip_open itself
        // failed.
        if (zip_ != nullptr) zip_discard(zip_);
    }
    // Refuses the zip when an entry lies outside its folder.
    bool open(const QString& path, QString* error) {
        int code = 0;
        zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
        if (zip_ == nullptr) {
            // Without an archive there is no object to ask for a message, so one is built from the
            // bare code; zip_error_fini releases what its text may have allocated, hence the copy
            // into a QString first.
            zip_error_t e;
            zip_error_init_with_code(&e, code);
            if (error)
                *error = QStringLiteral("neither a folder nor a readable zip file (%1)")
                             .arg(QString::fromUtf8(zip_error_strerror(&e)));
            zip_error_fini(&e);
            return false;
        }
        const zip_int64_t n = zip_get_num_entries(zip_, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const char* raw = zip_get_name(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
            if (raw == nullptr) continue;
            const QString name = QString::fromUtf8(raw);
            // "feed/stops.txt" gives two parts and is indexed as stops.txt; "a/b/stops.txt" gives
            // three and is passed over; "feed/" ends in an empty part, which marks a folder entry,
            // not a file.
            const QStringList parts = name.split(u'/');
            // One such entry refuses the whole zip, even if it is no file a route needs. ".." is
            // compared with whole path parts, so a name like "a..b.txt" passes; a colon or
            // backslash is refused because it can form a drive or a path on Windows.
            if (name.startsWith(u'/') || name.contains(u'\\') || name.contains(u':') ||
                parts.contains(QStringLiteral(".."))) {
                if (error)
                    *error = QStringLiteral(
                                 "entry \"%1\" lies outside the zip's folder; the "
                                 "zip is not read")
                                 .arg(name);
                return false;
            }
            // A feed's files at the top or in one folder of the zip.
            if (parts.size() <= 2 && !parts.last().isEmpty())
                entries_.try_emplace(parts.last(), static_cast<zip_uint64_t>(i));
        }
        return true;
    }

    bool has(const QString& name) const override { return entries_.count(name) != 0; }

    std::unique_ptr<QIODevice> file(const QString& name, qint64 maxBytes, QString* error) override {
        const auto it = entries_.find(name);
        if (it == entries_.end()) {
            if (error) *error = QStringLiteral("not in the zip");
            return nullptr;
        }
        // The declared size is compared before anything is inflated, and a size equal to maxBytes
        // still passes. An entry whose size is not known goes on to be opened, and the limits of
        // FeedCsv bound it.
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_, it->second, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
            st.size > static_cast<zip_uint64_t>(maxBytes)) {
            if (error)
                *error = QStringLiteral("%1 bytes unpacked; at most %2 are read")
                             .arg(st.size)
                             .arg(maxBytes);
            return nullptr;
        }
        zip_file_t* f = zip_fopen_index(zip_, it->second, 0);
        if (f == nullptr) {
            if (error) *error = QString::fromUtf8(zip_strerror(zip_));
            return nullptr;
        }
        // The device takes over f and closes it.
        return std::make_unique<ZipEntryDevice>(f);
    }

private:
    zip_t* zip_ = nullptr;
    // Bare file name to index in the archive. The first entry of a name stays, so with
    // "a/stops.txt" before "b/stops.txt" the one in a is read.
    std::map<QString, zip_uint64_t> entries_;
};

struct Rule {
    QByteArray fareId;
    int rank = 0;  // higher wins: the route's own, then exact origin and destination
    // Position among the rules kept, in file order; at equal rank the lower one wins.
    int order = 0;
};

// Decimal degrees of a coordinate within -limit..limit; nothing for an empty or other field.
std::optional<double> degrees(QByteArrayView field, double limit) {
    bool ok = false;
    const double v = field.toByteArray().toDouble(&ok);
    if (field.isEmpty() || !ok || !std::isfinite(v) || v < -limit || v > limit) return std::nullopt;
    return v;
}

// A view of the bytes as a key for a lookup, without a copy.
QByteArray key(QByteArrayView bytes) { return QByteArray::fromRawData(bytes.data(), bytes.size()); }

bool same(QByteArrayView a, QByteArrayView b) {
    // The sizes go first because std::equal is given no end for b and would run past a shorter
    // one. The comparison is of raw bytes, so case and spaces count.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// The reading of one feed file with its required columns.
class FeedTable {
public:
    // Nothing is thrown: a file that cannot be opened or has no readable header leaves the table
    // failed. The calls after it then do nothing, so a caller may ask for all its columns and
    // check ok() once.
    FeedTable(FeedFiles& feed, QString name, const FeedCsvLimits& limits, GtfsError* error)
        : name_(std::move(name)), error_(error) {
        QString why;
        dev_ = feed.file(name_, limits.maxBytes, &why);
        if (!dev_) {
            fail(0, QStringLiteral("cannot be read: %1").arg(why));
            return;
        }
        csv_ = std::make_unique<FeedCsv>(*dev_, limits);
        if (!csv_->readHeader()) {
            failed_ = true;
            setError(*csv_->error());
        }
    }
    bool ok() const { return !failed_; }
    // The column of a name the file must have.
    int require(const char* column) {
        // Returning early keeps the first error: after a failed opening, or with two columns
        // missing, the later calls do not overwrite the message.
        if (failed_) return -1;
        const int c = csv_->column(column);
        if (c < 0) fail(1, QStringLiteral("no column \"%1\"").arg(QLatin1String(column)));
        return c;
    }
    // -1 stands for a column the file lacks. Callers pass it on to field() and text() unchecked
    // and treat such a column like a blank field. csv_ is null when the file could not be opened.
    int optional(const char* column) const { return csv_ ? csv_->column(column) : -1; }
    // Moves to the next record: false at the end or on an error.
    bool next() {
        // False has two meanings, so each loop over next() that needs the whole file is followed
        // by a check of ok(); without it a file cut short by an error would pass for a complete
        // one.
        if (failed_) return false;
        if (csv_->next()) return true;
        if (csv_->error()) {
            failed_ = true;
            setError(*csv_->error());
        }
        return false;
    }
    // To be called after next() has returned true; csv_ is null in a table whose file could not be
    // opened.
    QByteArrayView field(int c) const { return csv_->field(c); }
    QString text(int c) const { return csv_->text(c); }
    int line() const { return csv_->line(); }
    const QString& name() const { return name_; }
    bool fail(int line, const QString& message) {
        failed_ = true;
        if (error_) *error_ = {name_, line, message};
        return false;
    }

private:
    void setError(const FeedCsvError& e) {
        if (error_) *error_ = {name_, e.line, e.message};
    }
    QString name_;
    GtfsError* error_;
    // Declared before csv_, which reads from it: members are destroyed in reverse order, so the
    // reader goes before its device.
    std::unique_ptr<QIODevice> dev_;
    std::unique_ptr<FeedCsv> csv_;
    bool failed_ = false;
};

}  // namespace

QString GtfsError::text() const {
    // Three forms: the message alone for the feed as a whole, "stops.txt: message" for a whole
    // file, and with the line between them when it is above 0.
    if (file.isEmpty()) return message;
    if (line > 0) return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message);
    return QStringLiteral("%1: %2").arg(file, message);
}

std::unique_ptr<FeedFiles> FeedFiles::open(const QString& path, QString* error) {
    const QFileInfo info(path);
    if (info.isDir()) return std::make_unique<FolderFeed>(path);
    if (!info.exists()) {
        if (error) *error = QStringLiteral("no such folder or zip file");
        return nullptr;
    }
    // The name's ending plays no part: whatever is no folder must pass as a regular file, and then
    // libzip decides whether it is a zip.
    if (const OpenResult r = checkRegularFile(path); !r.ok()) {
        if (error) *error = r.description;
        return nullptr;
    }
    auto zip = std::make_unique<ZipFeed>();
    if (!zip->open(path, error)) return nullptr;
    return zip;
}

namespace {

// readGtfsRoute, with error set on a failure: the tables of the feed report into it.
std::optional<GtfsRoute> readRoute(FeedFiles& feed, const QString& routeId, const QString& tripId,
                                   GtfsError* error, const FeedLimits& limits, NameWidth width) {
    auto fail = [&](const QString& file, int line,
                    const QString& message) -> std::optional<GtfsRoute> {
        if (error) *error = {file, line, message};
        return std::nullopt;
    };
    // Asked before any reading, so that a missing fare file is reported at once and not after a
    // long pass through stop_times.txt.
    for (const char* needed :
         {"stops.txt", "trips.txt", "stop_times.txt", "fare_attributes.txt", "fare_rules.txt"}) {
        const QString name = QString::fromLatin1(needed);
        if (!feed.has(name))
            return fail({}, 0,
                        QStringLiteral("the feed has no %1, which a route's fares need").arg(name));
    }
    // One deadline for the whole feed, one byte bound for each of its files.
    const FeedCsvLimits csvLimits{limits.maxFileBytes, kMaxFeedRecordBytes,
                                  QDeadlineTimer(limits.maxTime)};
    // The ids are turned to UTF-8 once, so that each row can be compared as bytes without decoding
    // it.
    const QByteArray route8 = routeId.toUtf8(), trip8 = tripId.toUtf8();
    GtfsRoute route;
    QStringList warnings;

    // The trip.
    QByteArray theTrip;
    {
        FeedTable trips(feed, QStringLiteral("trips.txt"), csvLimits, error);
        const int cRoute = trips.require("route_id");
        const int cTrip = trips.require("trip_id");
        if (!trips.ok()) return std::nullopt;
        bool routeSeen = false;
        while (trips.next()) {
            const QByteArrayView rid = trips.field(cRoute), tid = trips.field(cTrip);
            const bool ofRoute = same(rid, route8);
            routeSeen = routeSeen || ofRoute;
            // Without a tripId the first row of the route ends the search. With one, the search is
            // by trip alone, so that a trip found under another route gets its own message below;
            // routeSeen likewise tells an unknown trip from an unknown route.
            if (trip8.isEmpty() ? ofRoute : same(tid, trip8)) {
                if (!ofRoute)
                    return fail(trips.name(), trips.line(),
                                QStringLiteral("trip %1 belongs to route %2, not %3")
                                    .arg(trips.text(cTrip), trips.text(cRoute), routeId));
                // A copy, since tid is a view into the current record and the trip is needed for
                // all of stop_times.txt.
                theTrip = tid.toByteArray();
                route.tripId = trips.text(cTrip);
                break;
            }
        }
        // Must come before the test for an empty theTrip, or a read error would be reported as a
        // missing trip.
        if (!trips.ok()) return std::nullopt;
        if (theTrip.isEmpty())
            return fail(QStringLiteral("trips.txt"), 0,
                        tripId.isEmpty() || !routeSeen
                            ? QStringLiteral("no trip of route %1").arg(routeId)
                            : QStringLiteral("no trip %1").arg(tripId));
    }

    // Its stops in stop_sequence order: only the trip's rows are kept, with their times.
    struct TripStop {
        long long seq = 0;
        QByteArray id;
        QString arrival, departure;
        int line = 0;
    };
    std::vector<TripStop> sequence;
    {
        FeedTable times(feed, QStringLiteral("stop_times.txt"), csvLimits, error);
        const int cTrip = times.require("trip_id");
        const int cStop = times.require("stop_id");
        const int cSeq = times.require("stop_sequence");
        const int cArrival = times.optional("arrival_time");
        const int cDeparture = times.optional("departure_time");
        if (!times.ok()) return std::nullopt;
        while (times.next()) {
            // Rows of other trips are dropped before their numbers are parsed, so a bad
            // stop_sequence elsewhere in the feed does not stop this trip.
            if (!same(times.field(cTrip), theTrip)) continue;
            bool ok = false;
            const long long seq = times.field(cSeq).toByteArray().toLongLong(&ok);
            if (!ok)
                return fail(times.name(), times.line(),
                            QStringLiteral("stop_sequence \"%1\" is not a whole number")
                                .arg(times.text(cSeq)));
            // Tested before the row is added: kTableRows stops are accepted and the next one
            // fails, which also bounds what is kept in memory.
            if (sequence.size() >= static_cast<size_t>(kTableRows))
                return fail(times.name(), times.line(),
                            QStringLiteral("trip %1 has more than %2 stops; the fare table holds "
                                           "no more")
                                .arg(route.tripId)
                                .arg(kTableRows));
            // The times stay text here because a bad one is no failure of the route; the timeline
            // part parses them and reports through timelineProblem. The line is kept for that
            // message.
            sequence.push_back({seq, times.field(cStop).toByteArray(), times.text(cArrival),
                                times.text(cDeparture), times.line()});
        }
        if (!times.ok()) return std::nullopt;
        // Sorted as numbers, so 10 follows 9 and gaps do not matter; rows with the same
        // stop_sequence keep their file order.
        std::stable_sort(sequence.begin(), sequence.end(),
                         [](const auto& a, const auto& b) { return a.seq < b.seq; });
        if (sequence.size() < 2)
            return fail(QStringLiteral("stop_times.txt"), 0,
                        QStringLiteral("trip %1 has %2 stops; a route has at least 2")
                            .arg(route.tripId)
                            .arg(sequence.size()));
    }

    // Names and zones of those stops, then the names of the parent stations of stops that
    // have none of their own.
    struct StopInfo {
        QString name;
        QByteArray zone, parent;
        int line = 0;
        // Tells a row that was read from the blank entry put in beforehand to mark an id as
        // wanted.
        bool seen = false;
        std::optional<double> latitude, longitude;
    };
    QHash<QByteArray, StopInfo> info;
    // A trip that calls at a stop twice gets one entry here but keeps both places in sequence.
    for (const auto& s : sequence) info.insert(s.id, {});
    {
        QHash<QByteArray, StopInfo> parents;
        // Which parents are needed is known only after the whole file has been read, and a
        // parent's row may stand before its child's. Hence a second pass, left out when each stop
        // has a name or lacks a parent.
        for (int pass = 0; pass < 2; ++pass) {
            QHash<QByteArray, StopInfo>& wanted = pass == 0 ? info : parents;
            if (wanted.isEmpty()) break;
            FeedTable stops(feed, QStringLiteral("stops.txt"), csvLimits, error);
            const int cId = stops.require("stop_id");
            const int cName = stops.require("stop_name");
            const int cZone = stops.optional("zone_id");
            const int cParent = stops.optional("parent_station");
            const int cLat = stops.optional("stop_lat");
            const int cLon = stops.optional("stop_lon");
            if (!stops.ok()) return std::nullopt;
            while (stops.next()) {
                const auto it = wanted.find(key(stops.field(cId)));
                if (it == wanted.end()) continue;
                // A parent station that is also a stop of the trip is looked up in both passes;
                // its repeated row is warned of in the first and passed over silently in the
                // second.
                if (it->seen) {
                    // Warned in the first pass for a stop of the trip.
                    if (pass == 0 || !info.contains(it.key()))
                        warnings.append(QStringLiteral("stops.txt:%1: stop %2 is listed again "
                                                       "(first on line %3); the first is used")
                                            .arg(stops.line())
                                            .arg(stops.text(cId))
                                            .arg(it->line));
                    continue;
                }
                *it = {stops.text(cName),
                       stops.field(cZone).toByteArray(),
                       stops.field(cParent).toByteArray(),
                       stops.line(),
                       true,
                       degrees(stops.field(cLat), 90),
                       degrees(stops.field(cLon), 180)};
            }
            if (!stops.ok()) return std::nullopt;
            if (pass == 0) {
                for (const auto& s : sequence)
                    if (!info.value(s.id).seen)
                        return fail(QStringLiteral("stops.txt"), 0,
                                    QStringLiteral("no stop %1 (a stop of trip %2)")
                                        .arg(QString::fromUtf8(s.id), route.tripId));
                // The parents are collected once the first pass is complete, for nameless stops
                // alone, which keeps the second pass rare.
                for (const StopInfo& s : std::as_const(info))
                    if (s.name.isEmpty() && !s.parent.isEmpty()) parents.insert(s.parent, {});
            }
        }
        // One level is followed: a parent's own parent is not looked up. A parent that stops.txt
        // lacks gives a blank name, and the stop's id is used further down.
        for (StopInfo& s : info)
            if (s.name.isEmpty()) s.name = parents.value(s.parent).name;
    }

    // Ticket numbers by zone, in trip order.
    std::vector<QByteArray> zoneOf;
    QHash<QByteArray, int> ticketOfZone;
    for (const TripStop& stop : sequence) {
        const QByteArray& id = stop.id;
        const StopInfo& s = info[id];
        // The prefix keeps stop ids and zone ids apart: a stop "5" without a zone does not join
        // the zone "5". It also means that a rule naming zone 5 does not apply to that stop; rules
        // with a blank zone still do.
        const QByteArray zone = s.zone.isEmpty() ? QByteArray("\x01") + id : s.zone;
        if (!ticketOfZone.contains(zone)) {
            if (ticketOfZone.size() == kMaxFeedZones)
                return fail(QStringLiteral("stops.txt"), 0,
                            QStringLiteral("trip %1 passes more than %2 fare zones; a route has "
                                           "at most %2 ticket numbers")
                                .arg(route.tripId)
                                .arg(kMaxFeedZones));
            // Numbers start at 1 and follow the first appearance: the zones A, A, B, A give the
            // tickets 1, 1, 2, 1.
            ticketOfZone.insert(zone, static_cast<int>(ticketOfZone.size()) + 1);
        }
        // One element per stop, repeats included, so that fareOf can use an index into route.stops
        // here as well.
        zoneOf.push_back(zone);
        const QString name = s.name.isEmpty() ? QString::fromUtf8(id) : s.name;
        route.stops.push_back(
            {width == NameWidth::FullWidth ? fullWidthName(name) : name, ticketOfZone.value(zone)});
    }

    // The trip's timeline. A stop with only its arrival or only its departure has both at
    // that time; the stops between timed ones that have neither (stops that are no
    // timepoint) are timed evenly between them, as timetable feeds mean them to be read.
    {
        const size_t n = sequence.size();
        std::vector<std::optional<int>> arrival(n), departure(n);
        const auto timeOf = [&](const QString& text, const char* column, size_t i,
                                std::optional<int>& to) {
            // After the first problem nothing more is parsed, so the message names the earliest
            // bad time in trip order. A blank field is no problem at this point.
            if (text.isEmpty() || !route.timelineProblem.isEmpty()) return;
            to = parseTimelineTime(text);
            if (!to)
                route.timelineProblem =
                    QStringLiteral("stop_times.txt:%1: %2 \"%3\" is not a time H:MM:SS")
                        .arg(sequence[i].line)
                        .arg(QLatin1String(column), text);
        };
        for (size_t i = 0; i < n; ++i) {
            timeOf(sequence[i].arrival, "arrival_time", i, arrival[i]);
            timeOf(sequence[i].departure, "departure_time", i, departure[i]);
            // The two lines together leave a stop with both times or with neither, which is why
            // the code below tests arrival alone.
            if (!arrival[i]) arrival[i] = departure[i];
            if (!departure[i]) departure[i] = arrival[i];
        }
        // The stops between are timed from a timed stop on either side, so both ends need a time;
        // the unchecked reads of arrival and departure below rest on this. n is at least 2 here.
        for (const size_t end : {size_t{0}, n - 1})
            if (route.timelineProblem.isEmpty() && !arrival[end])
                route.timelineProblem =
                    QStringLiteral("stop_times.txt:%1: the trip's %2 stop has no time")
                        .arg(sequence[end].line)
                        .arg(end == 0 ? QStringLiteral("first") : QStringLiteral("last"));
        if (route.timelineProblem.isEmpty()) {
            for (size_t i = 1, before = 0; i < n; ++i) {
                if (!arrival[i]) continue;
                // Stops before+1 .. i-1 lie between two timed stops.
                const int from = *departure[before], to = *arrival[i];
                for (size_t k = before + 1; k < i; ++k) {
                    const int t =
                        from + static_cast<int>(std::lround(double(to - from) * double(k - before) /
                                                            double(i - before)));
                    arrival[k] = departure[k] = t;
                }
                before = i;
            }
            for (size_t i = 0; i < n; ++i) {
                const StopInfo& s = info[sequence[i].id];
                TimelineStop stop{route.stops[i].name, *arrival[i], *departure[i], {}, {}};
                // Half a position is dropped: with just one valid coordinate the stop has neither.
                if (s.latitude && s.longitude) {
                    stop.latitude = s.latitude;
                    stop.longitude = s.longitude;
                }
                route.timeline.push_back(std::move(stop));
            }
        }
    }

    // The rules between the trip's zones.
    std::map<std::pair<QByteArray, QByteArray>, Rule> best;  // (origin or "", destination or "")
    // Used as a set, its values are all true. It holds the fares of each rule kept, also of those
    // that lose to a better rule, and picks the rows of fare_attributes.txt to read.
    QHash<QByteArray, bool> fareIds;
    {
        FeedTable rules(feed, QStringLiteral("fare_rules.txt"), csvLimits, error);
        const int cFare = rules.require("fare_id");
        const int cRoute = rules.optional("route_id");
        const int cOrigin = rules.optional("origin_id");
        const int cDest = rules.optional("destination_id");
        const int cContains = rules.optional("contains_id");
        if (!rules.ok()) return std::nullopt;
        int order = 0;
        while (rules.next()) {
            const QByteArrayView rid = rules.field(cRoute), o = rules.field(cOrigin),
                                 d = rules.field(cDest);
            if (!rules.field(cContains).isEmpty()) continue;  // zones passed through: not used
            if (!rid.isEmpty() && !same(rid, route8)) continue;
            // A rule for a zone the trip does not pass cannot match a pair, so it is dropped here
            // and its price is not looked at.
            if ((!o.isEmpty() && !ticketOfZone.contains(key(o))) ||
                (!d.isEmpty() && !ticketOfZone.contains(key(d))))
                continue;
            // The route's 4 outweighs both zones together: a rule of the route with blank zones
            // (4) beats one without a route that names both zones (2). The highest rank is 6.
            const int rank =
                (rid.isEmpty() ? 0 : 4) + (o.isEmpty() ? 0 : 1) + (d.isEmpty() ? 0 : 1);
            Rule rule{rules.field(cFare).toByteArray(), rank, order++};
            fareIds.insert(rule.fareId, true);
            // try_emplace gets a copy, so rule is still whole for the next line. Two rules with
            // the same zones differ in rank only by the route; the strict comparison leaves the
            // earlier one in place on a tie.
            auto [it, inserted] = best.try_emplace({o.toByteArray(), d.toByteArray()}, rule);
            if (!inserted && rule.rank > it->second.rank) it->second = std::move(rule);
        }
        if (!rules.ok()) return std::nullopt;
    }
    struct Price {
        std::optional<int16_t> yen;  // empty when the price is no fare
        QString text;
        int line = 0;
    };
    QHash<QByteArray, Price> price;
    {
        FeedTable attributes(feed, QStringLiteral("fare_attributes.txt"), csvLimits, error);
        const int cFare = attributes.require("fare_id");
        const int cPrice = attributes.require("price");
        if (!attributes.ok()) return std::nullopt;
        while (attributes.next()) {
            const QByteArrayView id = attributes.field(cFare);
            if (!fareIds.contains(key(id))) continue;
            const QString text = attributes.text(cPrice);
            bool ok = false;
            const double p = text.toDouble(&ok);
            Price here{std::nullopt, text, attributes.line()};
            // The range is tested before rounding, so the result fits int16_t. "170.5" becomes
            // 171, as lround rounds halves away from zero, and "nan" fails the comparisons and
            // gives no fare.
            if (ok && p >= 0 && p <= 32767) here.yen = static_cast<int16_t>(std::lround(p));
            // Prices are compared as rounded fares, so "170" and "170.0" repeat without a warning;
            // texts are compared when neither is usable. The first row stays even if its price is
            // unusable and the later one is not.
            if (const auto first = price.constFind(key(id)); first != price.cend()) {
                // Two prices for one fare: which one the operator meant is not ours to guess.
                if (first->yen != here.yen || (!here.yen && first->text != text))
                    warnings.append(
                        QStringLiteral("fare_attributes.txt:%1: fare %2 is listed again with "
                                       "price \"%3\" (line %4: \"%5\"); the first is used")
                            .arg(here.line)
                            .arg(attributes.text(cFare), text)
                            .arg(first->line)
                            .arg(first->text));
                continue;
            }
            if (!here.yen)
                warnings.append(QStringLiteral("fare_attributes.txt:%1: price \"%2\" of %3 is not "
                                               "a fare of 0..32767; its zone pairs are written "
                                               "as 0")
                                    .arg(here.line)
                                    .arg(text, attributes.text(cFare)));
            // An unusable price is stored too, so that fareOf finds the fare and does not also
            // report it as missing from the file.
            price.insert(id.toByteArray(), here);
        }
        if (!attributes.ok()) return std::nullopt;
    }

    // The fare of a zone pair: the best rule among exact and empty zones; nothing (written
    // as 0, no fare) without one, said once for each pair.
    std::set<std::pair<QByteArray, QByteArray>> warned;
    auto fareOf = [&](size_t from, size_t to) -> std::optional<int16_t> {
        const QByteArray& o = zoneOf[from];
        const QByteArray& d = zoneOf[to];
        const Rule* chosen = nullptr;
        // A blank field was stored as an empty key, and a null QByteArray compares equal to an
        // empty one, so these lookups find the rules with blank zones.
        for (const auto& k : {std::pair{o, d}, std::pair{o, QByteArray()},
                              std::pair{QByteArray(), d}, std::pair{QByteArray(), QByteArray()}}) {
            const auto it = best.find(k);
            if (it == best.end()) continue;
            // Origin-only and destination-only rules have the same rank, so order decides between
            // them: of two such rules with orders 3 and 7, the one with 3 is chosen.
            if (chosen == nullptr || it->second.rank > chosen->rank ||
                (it->second.rank == chosen->rank && it->second.order < chosen->order))
                chosen = &it->second;
        }
        const RouteStop& a = route.stops[from];
        const RouteStop& b = route.stops[to];
        if (chosen == nullptr) {
            // Keyed by zones, not stops: several stops in the same two zones give one warning,
            // with the names of the first pair asked for.
            if (warned.insert({o, d}).second)
                warnings.append(QStringLiteral("no fare rule from %1 (ticket %2) to %3 (ticket "
                                               "%4); written as 0")
                                    .arg(a.name)
                                    .arg(a.ticket)
                                    .arg(b.name)
                                    .arg(b.ticket));
            return std::nullopt;
        }
        const auto p = price.constFind(chosen->fareId);
        if (p == price.cend()) {
            if (warned.insert({o, d}).second)
                warnings.append(QStringLiteral("fare %1 (from %2 to %3) is not in "
                                               "fare_attributes.txt; written as 0")
                                    .arg(QString::fromUtf8(chosen->fareId), a.name, b.name));
            return std::nullopt;
        }
        return p->yen;
    };
    // fareOf runs inside this call and adds to warnings, so they are complete only after it.
    auto records = recordsFromFares(route.stops, fareOf);
    if (!records.ok()) return fail(QStringLiteral("stops.txt"), 0, records.failure.message);
    route.fares = std::move(*records.value);
    // Has to follow the assignment of fares, which would otherwise replace the joined list. The
    // feed's warnings come first.
    route.fares.warnings = warnings + route.fares.warnings;
    return route;
}

}  // namespace

Read<GtfsRoute, GtfsError> readGtfsRoute(FeedFiles& feed, const QString& routeId,
                                         const QString& tripId, const FeedLimits& limits,
                                         NameWidth width) {
    Read<GtfsRoute, GtfsError> read;
    // A failure leaves value empty and fills failure; on success failure keeps its defaults.
    read.value = readRoute(feed, routeId, tripId, &read.failure, limits, width);
    return read;
}

QStringList feedRoutes(FeedFiles& feed, int max) {
    QStringList out;
    if (!feed.has(QStringLiteral("routes.txt"))) return out;
    // Errors are dropped on purpose of the list: it ends at the first one with the routes read so
    // far, and without a route_id column it is empty.
    GtfsError ignored;
    const FeedCsvLimits limits{kDefaultMaxFeedFileBytes, kMaxFeedRecordBytes,
                               QDeadlineTimer(std::chrono::seconds(kDefaultMaxFeedSeconds))};
    FeedTable routes(feed, QStringLiteral("routes.txt"), limits, &ignored);
    const int cId = routes.require("route_id");
    const int cShort = routes.optional("route_short_name");
    const int cLong = routes.optional("route_long_name");
    while (routes.next()) {
        // Tested after next() has found another route, so "..." appears only when something is
        // left out: three routes with a max of 2 give two lines and the dots, one entry more than
        // max. With exactly two routes there are no dots.
        if (out.size() == max) {
            out.append(QStringLiteral("..."));
            break;
        }
        // The pattern matches text with at least one character, so a blank name is left out and
        // join adds no stray space. With no name at all, trimmed() removes the two spaces after
        // the id.
        const QString name = QStringList{routes.text(cShort), routes.text(cLong)}
                                 .filter(QRegularExpression(QStringLiteral(".")))
                                 .join(u' ');
        out.append(QStringLiteral("%1  %2").arg(routes.text(cId), name).trimmed());
    }
    return out;
}

std::vector<BroadcastRecord> stopAnnouncements(const QStringList& stopNames) {
    std::vector<BroadcastRecord> out;
    // Starts at 1 because the trip begins at the first stop; with no names or one name the result
    // is empty, and with two the single announcement is already the terminus.
    for (qsizetype i = 1; i < stopNames.size(); ++i) {
        const bool last = i + 1 == stopNames.size();
        out.push_back({last ? QStringLiteral("次は、終点、%1です。").arg(stopNames[i])
                            : QStringLiteral("次は、%1です。").arg(stopNames[i]),
                       1, static_cast<int16_t>(last ? 3 : 2)});
    }
    return out;
}

}  // namespace zarumina
