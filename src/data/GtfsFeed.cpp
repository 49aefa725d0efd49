/*
 * Reads one route's trip out of a GTFS feed, given as a folder or a zip, and turns its zone fares
 * into fare records. FeedFiles::open picks FolderFeed or ZipFeed, and both hand out files as
 * QIODevices. readGtfsRoute goes through the files in an order where each step narrows the next:
 * the trip gives the stops, the stops give zones and ticket numbers, the zones select fare rules,
 * and the rules select prices. FeedTable wraps these reads and passes on the error of a failed
 * one. The last step asks recordsFromFares for the records with a lookup by zone pair.
 */
#include "data/GtfsFeed.h"

#include "data/CsvTable.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace zarumina {

namespace {

// Serves a feed unpacked in a folder. Each call to file() opens a new device that the caller owns,
// so two reads share no position.
class FolderFeed final : public FeedFiles {
public:
    explicit FolderFeed(QString folder) : dir_(std::move(folder)) {}
    bool has(const QString& name) const override { return QFileInfo(dir_.filePath(name)).isFile(); }
    std::unique_ptr<QIODevice> file(const QString& name, QString* error) override {
        auto f = std::make_unique<QFile>();
        const OpenResult r = openRegularFile(*f, dir_.filePath(name));
        if (!r.ok()) {
            if (error) *error = r.description;
            return nullptr;
        }
        return f;
    }

private:
    QDir dir_;
};

// One entry of a zip, read as it is inflated.
class ZipEntryDevice final : public QIODevice {
public:
    // Takes over file and closes it in the destructor. Reads go through the archive the entry was
    // opened from, so the ZipFeed has to outlive the devices it gives out.
    explicit ZipEntryDevice(zip_file_t* file) : file_(file) { open(QIODevice::ReadOnly); }
    ~ZipEntryDevice() override { zip_fclose(file_); }
    bool isSequential() const override { return true; }

protected:
    // zip_fread returns 0 at the end of the entry, which is passed on as it is. A negative result
    // is a read error and becomes QIODevice's -1, with libzip's text as the error string.
    qint64 readData(char* data, qint64 maxSize) override {
        const zip_int64_t got = zip_fread(file_, data, static_cast<zip_uint64_t>(maxSize));
        if (got < 0) {
            setErrorString(QString::fromUtf8(zip_file_strerror(file_)));
            return -1;
        }
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* file_;
};

// Owns the archive handle. open() must succeed before has() and file() are used: it fills entries_
// once, and the later calls look names up there.
class ZipFeed final : public FeedFiles {
public:
    ~ZipFeed() override {
        // The archive is only read, so there are no changes to write and it is discarded. This
        // also covers an open() that returned false after zip_ was set.
        if (zip_ != nullptr) zip_discard(zip_);
    }
    // Refuses the zip when an entry lies outside its folder.
    bool open(const QString& path, QString* error) {
        int code = 0;
        zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
        if (zip_ == nullptr) {
            // zip_open gives only a code on failure, so a zip_error_t is set up to obtain the
            // text. It is released after the text has been copied into the message.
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
            // ZIP_FL_ENC_GUESS lets libzip work out how the name is encoded and return it as
            // UTF-8.
            const char* raw = zip_get_name(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
            if (raw == nullptr) continue;
            const QString name = QString::fromUtf8(raw);
            // The tests apply to unused entries too, so a single "../x" or "C:/x" refuses the
            // whole zip. Of the rest, "stops.txt" and "feed/stops.txt" are both filed under
            // "stops.txt", "a/b/stops.txt" has three parts and is passed over, and a folder entry
            // such as "feed/" ends in an empty part and is left out.
            const QStringList parts = name.split(u'/');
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

    std::unique_ptr<QIODevice> file(const QString& name, QString* error) override {
        const auto it = entries_.find(name);
        if (it == entries_.end()) {
            if (error) *error = QStringLiteral("not in the zip");
            return nullptr;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        // Goes by the size the zip states, so an oversized entry is refused before anything is
        // inflated. Where no size is stated this test is skipped; FeedTable gives CsvStream the
        // same limit.
        if (zip_stat_index(zip_, it->second, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
            st.size > static_cast<zip_uint64_t>(kMaxFeedFileBytes)) {
            if (error)
                *error = QStringLiteral("%1 bytes unpacked; at most %2 are read")
                             .arg(st.size)
                             .arg(kMaxFeedFileBytes);
            return nullptr;
        }
        zip_file_t* f = zip_fopen_index(zip_, it->second, 0);
        if (f == nullptr) {
            if (error) *error = QString::fromUtf8(zip_strerror(zip_));
            return nullptr;
        }
        return std::make_unique<ZipEntryDevice>(f);
    }

private:
    zip_t* zip_ = nullptr;
    // File name without its folder -> index in the zip. The first entry of a name wins, as
    // try_emplace does not replace.
    std::map<QString, zip_uint64_t> entries_;
};

struct Rule {
    QString fareId;
    int rank = 0;  // higher wins: the route's own, then exact origin and destination
    // Position among the rules kept; on equal rank the lower one, read earlier, wins.
    int order = 0;
};

// The reading of one feed file with its required columns.
class FeedTable {
public:
    // Opens the file and reads its header straight away. After a failure ok() is false, require()
    // gives -1 and next() gives nothing, so a caller may look up several columns and test ok()
    // once. The table keeps the error pointer, so what it points to must outlive the table.
    FeedTable(FeedFiles& feed, QString name, GtfsError* error)
        : name_(std::move(name)), error_(error) {
        QString why;
        dev_ = feed.file(name_, &why);
        if (!dev_) {
            fail(0, QStringLiteral("cannot be read: %1").arg(why));
            return;
        }
        csv_ = std::make_unique<CsvStream>(*dev_, kMaxFeedFileBytes, kMaxFeedRecordBytes);
        if (!csv_->readHeader()) {
            failed_ = true;
            setError(*csv_->error());
        }
    }
    bool ok() const { return !failed_; }
    // The column of a name the file must have.
    int require(const QString& column) {
        // Keeps the first error: a second missing column does not overwrite it.
        if (failed_) return -1;
        const int c = csv_->column(column);
        if (c < 0) fail(1, QStringLiteral("no column \"%1\"").arg(column));
        return c;
    }
    int optional(const QString& column) const { return csv_ ? csv_->column(column) : -1; }
    // Nothing means either the end of the file or an error. A loop that must not take a broken
    // file for a short one has to test ok() afterwards.
    std::optional<CsvRecord> next() {
        if (failed_) return std::nullopt;
        auto rec = csv_->next();
        if (!rec && csv_->error()) {
            failed_ = true;
            setError(*csv_->error());
        }
        return rec;
    }
    bool fail(int line, const QString& message) {
        failed_ = true;
        if (error_) *error_ = {name_, line, message};
        return false;
    }

private:
    void setError(const CsvError& e) {
        if (error_) *error_ = {name_, e.line, e.message};
    }
    QString name_;
    GtfsError* error_;
    // Declared before csv_, which reads from it, so that csv_ is destroyed first.
    std::unique_ptr<QIODevice> dev_;
    std::unique_ptr<CsvStream> csv_;
    bool failed_ = false;
};

QString field(const CsvRecord& r, int c) { return CsvStream::field(r, c); }

}  // namespace

QString GtfsError::text() const {
    if (file.isEmpty()) return message;
    if (line > 0) return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message);
    return QStringLiteral("%1: %2").arg(file, message);
}

// A folder is accepted without looking inside; files it lacks show up later through has(). Any
// other path has to exist and pass checkRegularFile before libzip gets it.
std::unique_ptr<FeedFiles> FeedFiles::open(const QString& path, QString* error) {
    const QFileInfo info(path);
    if (info.isDir()) return std::make_unique<FolderFeed>(path);
    if (!info.exists()) {
        if (error) *error = QStringLiteral("no such folder or zip file");
        return nullptr;
    }
    if (const OpenResult r = checkRegularFile(path); !r.ok()) {
        if (error) *error = r.description;
        return nullptr;
    }
    auto zip = std::make_unique<ZipFeed>();
    if (!zip->open(path, error)) return nullptr;
    return zip;
}

// Works in steps, with each FeedTable in a block of its own so that one file is closed before the
// next is opened. A step that fails returns nothing and sets error if given. A zone pair without a
// rule or a listed price does not fail the route: it adds a warning and is written as -1.
std::optional<GtfsRoute> readGtfsRoute(FeedFiles& feed, const QString& routeId,
                                       const QString& tripId, GtfsError* error) {
    auto fail = [&](const QString& file, int line,
                    const QString& message) -> std::optional<GtfsRoute> {
        if (error) *error = {file, line, message};
        return std::nullopt;
    };
    // Checked up front, so a feed without fare files is refused before its trips and stop times
    // are read through.
    for (const char* needed :
         {"stops.txt", "trips.txt", "stop_times.txt", "fare_attributes.txt", "fare_rules.txt"}) {
        const QString name = QString::fromLatin1(needed);
        if (!feed.has(name))
            return fail({}, 0,
                        QStringLiteral("the feed has no %1, which a route's fares need").arg(name));
    }
    GtfsRoute route;

    // The trip.
    {
        FeedTable trips(feed, QStringLiteral("trips.txt"), error);
        const int cRoute = trips.require(QStringLiteral("route_id"));
        const int cTrip = trips.require(QStringLiteral("trip_id"));
        if (!trips.ok()) return std::nullopt;
        // Only chooses the message: when a trip id was given but no line of the route was met, the
        // route is reported as the one without trips.
        bool routeSeen = false;
        while (auto r = trips.next()) {
            const QString rid = field(*r, cRoute), tid = field(*r, cTrip);
            if (rid == routeId) routeSeen = true;
            // Without a tripId the first trip of the route in file order is taken. With one, the
            // trip must match it and also belong to routeId.
            if (tripId.isEmpty() ? rid == routeId : tid == tripId) {
                if (rid != routeId)
                    return fail(QStringLiteral("trips.txt"), r->line,
                                QStringLiteral("trip %1 belongs to route %2, not %3")
                                    .arg(tid, rid, routeId));
                route.tripId = tid;
                break;
            }
        }
        if (!trips.ok()) return std::nullopt;
        if (route.tripId.isEmpty())
            return fail(QStringLiteral("trips.txt"), 0,
                        tripId.isEmpty() || !routeSeen
                            ? QStringLiteral("no trip of route %1").arg(routeId)
                            : QStringLiteral("no trip %1").arg(tripId));
    }

    // Its stops in stop_sequence order.
    std::vector<std::pair<long long, QString>> sequence;
    {
        FeedTable times(feed, QStringLiteral("stop_times.txt"), error);
        const int cTrip = times.require(QStringLiteral("trip_id"));
        const int cStop = times.require(QStringLiteral("stop_id"));
        const int cSeq = times.require(QStringLiteral("stop_sequence"));
        if (!times.ok()) return std::nullopt;
        while (auto r = times.next()) {
            // Lines of other trips are skipped before their stop_sequence is parsed, so a bad
            // number there does not fail this trip.
            if (field(*r, cTrip) != route.tripId) continue;
            bool ok = false;
            const long long seq = field(*r, cSeq).toLongLong(&ok);
            if (!ok)
                return fail(QStringLiteral("stop_times.txt"), r->line,
                            QStringLiteral("stop_sequence \"%1\" is not a whole number")
                                .arg(field(*r, cSeq)));
            // Tested before adding, so the 302nd stop of the trip is the one that fails.
            if (sequence.size() >= static_cast<size_t>(kTableRows))
                return fail(QStringLiteral("stop_times.txt"), r->line,
                            QStringLiteral("trip %1 has more than %2 stops; the fare table holds "
                                           "no more")
                                .arg(route.tripId)
                                .arg(kTableRows));
            sequence.emplace_back(seq, field(*r, cStop));
        }
        if (!times.ok()) return std::nullopt;
        // The lines may come in any order and the numbers may have gaps: 10, 5, 20 is travelled as
        // 5, 10, 20. Equal numbers keep their file order.
        std::stable_sort(sequence.begin(), sequence.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        if (sequence.size() < 2)
            return fail(QStringLiteral("stop_times.txt"), 0,
                        QStringLiteral("trip %1 has %2 stops; a route has at least 2")
                            .arg(route.tripId)
                            .arg(sequence.size()));
    }

    // Names and zones of those stops and of their parent stations.
    struct StopInfo {
        QString name, zone, parent;
    };
    QHash<QString, StopInfo> info;
    {
        // A set, since a trip may call at the same stop twice.
        std::set<QString> wanted;
        for (const auto& s : sequence) wanted.insert(s.second);
        QHash<QString, StopInfo> all;  // only the wanted stops and stations are kept
        FeedTable stops(feed, QStringLiteral("stops.txt"), error);
        const int cId = stops.require(QStringLiteral("stop_id"));
        const int cName = stops.require(QStringLiteral("stop_name"));
        const int cZone = stops.optional(QStringLiteral("zone_id"));
        const int cParent = stops.optional(QStringLiteral("parent_station"));
        if (!stops.ok()) return std::nullopt;
        QHash<QString, StopInfo> stations;  // every stop that is some stop's parent candidate
        while (auto r = stops.next()) {
            const QString id = field(*r, cId);
            StopInfo s{field(*r, cName), field(*r, cZone), field(*r, cParent)};
            // insert replaces, so the last line of a repeated stop_id counts. The limit of 100000
            // bounds the memory spent on stops outside the trip.
            if (wanted.count(id))
                info.insert(id, s);
            else if (stations.size() < 100000)
                stations.insert(id, s);  // may be a parent station; names only
        }
        if (!stops.ok()) return std::nullopt;
        for (const auto& s : sequence)
            if (!info.contains(s.second))
                return fail(
                    QStringLiteral("stops.txt"), 0,
                    QStringLiteral("no stop %1 (a stop of trip %2)").arg(s.second, route.tripId));
        // Runs after the whole file is read, because a parent's line may follow its stop's. Only
        // the name is filled in; the zone stays as the stop's own line gives it.
        for (auto it = info.begin(); it != info.end(); ++it)
            if (it->name.isEmpty() && stations.contains(it->parent))
                it->name = stations.value(it->parent).name;
    }

    // Ticket numbers by zone, in trip order.
    std::vector<QString> zoneOf;
    // Numbers go to zones in the order the trip first enters them, and a zone entered again keeps
    // its number: zones A, A, B, C, B give tickets 1, 1, 2, 3, 2.
    QHash<QString, int> ticketOfZone;
    for (const auto& [seq, id] : sequence) {
        const StopInfo& s = info[id];
        // A stop without a zone counts as a zone of its own, keyed by its id. The leading control
        // character keeps that key apart from a real zone with the same text.
        const QString zone = s.zone.isEmpty() ? QStringLiteral("\x01") + id : s.zone;
        if (!ticketOfZone.contains(zone)) {
            if (ticketOfZone.size() == kMaxFeedZones)
                return fail(QStringLiteral("stops.txt"), 0,
                            QStringLiteral("trip %1 passes more than %2 fare zones; a route has "
                                           "at most %2 ticket numbers")
                                .arg(route.tripId)
                                .arg(kMaxFeedZones));
            ticketOfZone.insert(zone, static_cast<int>(ticketOfZone.size()) + 1);
        }
        zoneOf.push_back(zone);
        // A stop that still has no name is listed under its stop_id.
        route.stops.push_back({s.name.isEmpty() ? id : s.name, ticketOfZone.value(zone)});
    }

    // The rules between the trip's zones.
    std::map<std::pair<QString, QString>, Rule> best;  // (origin or "", destination or "")
    // The fares named by kept rules, including rules outranked later. Only their prices are looked
    // at in the next step.
    std::set<QString> fareIds;
    {
        FeedTable rules(feed, QStringLiteral("fare_rules.txt"), error);
        const int cFare = rules.require(QStringLiteral("fare_id"));
        const int cRoute = rules.optional(QStringLiteral("route_id"));
        const int cOrigin = rules.optional(QStringLiteral("origin_id"));
        const int cDest = rules.optional(QStringLiteral("destination_id"));
        const int cContains = rules.optional(QStringLiteral("contains_id"));
        if (!rules.ok()) return std::nullopt;
        int order = 0;
        while (auto r = rules.next()) {
            const QString rid = field(*r, cRoute), o = field(*r, cOrigin), d = field(*r, cDest);
            if (!field(*r, cContains).isEmpty()) continue;  // zones passed through: not used
            // A blank route_id means that the rule holds for every route.
            if (!rid.isEmpty() && rid != routeId) continue;
            // A rule that names a zone the trip does not enter cannot match a pair, so it is
            // dropped, and its fare does not reach the price check on its account.
            if ((!o.isEmpty() && !ticketOfZone.contains(o)) ||
                (!d.isEmpty() && !ticketOfZone.contains(d)))
                continue;
            // The route counts 4 and each zone 1, so the route's own rule without zones (4)
            // outranks a general rule with both zones (0 + 1 + 1 = 2). The route's own rule with
            // both zones reaches 6.
            const int rank =
                (rid.isEmpty() ? 0 : 4) + (o.isEmpty() ? 0 : 1) + (d.isEmpty() ? 0 : 1);
            Rule rule{field(*r, cFare), rank, order++};
            auto [it, inserted] = best.try_emplace({o, d}, rule);
            // Rules under the same key differ in rank only by the route, so the route's own rule
            // replaces a general one. On a tie the one read first stays.
            if (!inserted && rule.rank > it->second.rank) it->second = rule;
            fareIds.insert(rule.fareId);
        }
        if (!rules.ok()) return std::nullopt;
    }
    QHash<QString, int> price;
    {
        FeedTable attributes(feed, QStringLiteral("fare_attributes.txt"), error);
        const int cFare = attributes.require(QStringLiteral("fare_id"));
        const int cPrice = attributes.require(QStringLiteral("price"));
        if (!attributes.ok()) return std::nullopt;
        while (auto r = attributes.next()) {
            const QString id = field(*r, cFare);
            // The first line of a fare_id counts. Fares that no kept rule names are skipped, so
            // their prices raise no warning.
            if (!fareIds.count(id) || price.contains(id)) continue;
            bool ok = false;
            const double p = field(*r, cPrice).toDouble(&ok);
            if (!ok || p < 0 || p > 32767) {
                route.fares.warnings.append(
                    QStringLiteral("fare_attributes.txt:%1: price \"%2\" of %3 is not a fare "
                                   "of 0..32767; its zone pairs are written as -1")
                        .arg(r->line)
                        .arg(field(*r, cPrice), id));
                // Stored as -1 and not left out, so that fareOf finds the fare and does not report
                // it a second time as missing.
                price.insert(id, -1);
                continue;
            }
            // Decimals are rounded to a whole number, halves upwards: 170.5 becomes 171.
            price.insert(id, static_cast<int>(std::lround(p)));
        }
        if (!attributes.ok()) return std::nullopt;
    }

    // The fare of a zone pair: the best rule among exact and empty zones.
    std::set<std::pair<QString, QString>> missing;
    QStringList missingLines;
    // Looks the pair up under four keys, from both zones named to none, and takes the highest
    // rank, then the earliest rule. From A to B, a general A-to-B rule (rank 2) loses to the
    // route's own rule without zones (rank 4). A pair without a fare gives -1 and not an empty
    // result, which recordsFromFares would write as 0, its mark for a ticket not issued yet.
    auto fareOf = [&](size_t from, size_t to) -> std::optional<int16_t> {
        const QString& o = zoneOf[from];
        const QString& d = zoneOf[to];
        const Rule* chosen = nullptr;
        for (const auto& key : {std::pair{o, d}, std::pair{o, QString()}, std::pair{QString(), d},
                                std::pair{QString(), QString()}}) {
            const auto it = best.find(key);
            if (it == best.end()) continue;
            if (chosen == nullptr || it->second.rank > chosen->rank ||
                (it->second.rank == chosen->rank && it->second.order < chosen->order))
                chosen = &it->second;
        }
        int value = -1;
        // -2 marks a fare with no price line, as against one whose price was refused and stored as
        // -1; that one has its warning already.
        if (chosen != nullptr) value = price.value(chosen->fareId, -2);
        if (value == -2) {
            // Many stop pairs share the same two zones; the set lets each zone pair add only one
            // line.
            if (missing.insert({o, d}).second)
                missingLines.append(
                    QStringLiteral("fare %1 (from %2 to %3) is not in "
                                   "fare_attributes.txt; written as -1")
                        .arg(chosen->fareId, route.stops[from].name, route.stops[to].name));
            return int16_t{-1};
        }
        if (chosen == nullptr && missing.insert({o, d}).second)
            missingLines.append(QStringLiteral("no fare rule from %1 (ticket %2) to %3 (ticket "
                                               "%4); written as -1")
                                    .arg(route.stops[from].name)
                                    .arg(route.stops[from].ticket)
                                    .arg(route.stops[to].name)
                                    .arg(route.stops[to].ticket));
        return static_cast<int16_t>(value);
    };
    FareImportError e;
    // fareOf reads zoneOf and route.stops by the same index, so neither may change until this
    // returns. A ticket number stands for exactly one zone here, so stops that share it give equal
    // fares and recordsFromFares finds no disagreement to warn of.
    auto records = recordsFromFares(route.stops, fareOf, &e);
    if (!records) return fail(QStringLiteral("stops.txt"), 0, e.message);
    // The price warnings sit in route.fares, which is replaced next, so they are copied out first
    // and then put ahead of the others.
    QStringList warnings = route.fares.warnings;
    route.fares = std::move(*records);
    route.fares.warnings = warnings + missingLines + route.fares.warnings;
    return route;
}

// Lists what it can: an error while reading ends the list early or leaves it empty, and is not
// reported to the caller.
QStringList feedRoutes(FeedFiles& feed, int max) {
    QStringList out;
    if (!feed.has(QStringLiteral("routes.txt"))) return out;
    GtfsError ignored;
    FeedTable routes(feed, QStringLiteral("routes.txt"), &ignored);
    const int cId = routes.require(QStringLiteral("route_id"));
    const int cShort = routes.optional(QStringLiteral("route_short_name"));
    const int cLong = routes.optional(QStringLiteral("route_long_name"));
    while (auto r = routes.next()) {
        // Tested with one more line in hand, so "..." appears only when there are more than max
        // routes, and the list then has max + 1 entries.
        if (out.size() == max) {
            out.append(QStringLiteral("..."));
            break;
        }
        // The filter drops an empty name, so a route with only one of the two gets no stray space
        // between them. With neither, the final trim leaves the bare route_id.
        const QString name = QStringList{field(*r, cShort), field(*r, cLong)}
                                 .filter(QRegularExpression(QStringLiteral(".")))
                                 .join(u' ');
        out.append(QStringLiteral("%1  %2").arg(field(*r, cId), name).trimmed());
    }
    return out;
}

// Starts at index 1, since the trip begins at the first stop and it is not announced as the next
// one. Three names give two records, the second with the 終点 wording and 3 in place of 2; fewer
// than two names give none.
std::vector<BroadcastRecord> stopAnnouncements(const QStringList& stopNames) {
    std::vector<BroadcastRecord> out;
    for (qsizetype i = 1; i < stopNames.size(); ++i) {
        const bool last = i + 1 == stopNames.size();
        out.push_back({last ? QStringLiteral("次は、終点、%1です。").arg(stopNames[i])
                            : QStringLiteral("次は、%1です。").arg(stopNames[i]),
                       1, static_cast<int16_t>(last ? 3 : 2)});
    }
    return out;
}

}  // namespace zarumina
