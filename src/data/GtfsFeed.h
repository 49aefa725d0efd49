#pragma once
// One trip of a route in a published GTFS(-JP) feed, as the fare data of that route.
//
// The feed is a folder or a zip of text files (CSV with a header line, UTF-8, a byte-order
// mark allowed). What is read:
//   trips.txt        the route's first trip in file order, or the trip named
//   stop_times.txt   that trip's stops, ordered by stop_sequence, with their times
//   stops.txt        each stop's name (its own, else its parent station's), zone_id and
//                    position
//   fare_rules.txt   fare_id by origin_id and destination_id; the route's own rules
//                    before rules without a route, an exact zone before an empty one
//   fare_attributes.txt  the price of each fare_id
// Ticket numbers go by fare zone in trip order: stops sharing a zone_id share a number, a
// stop without a zone is a zone of its own. At each stop the fare from every earlier zone
// is written as FareTableImport does; a zone pair without a rule (or whose fare has no
// usable price) is written as 0, no fare, as a fare table's blank cell is, and listed as a
// warning. Rules of equal rank for one pair (two exact rules, or an origin-only and a
// destination-only one): the first in file order counts. A fare_id listed twice with two
// prices, a stop_id of the trip listed twice: the first counts, with a warning.
//
// Bounds: each file is read as a stream in large blocks, at most FeedLimits::maxFileBytes of
// it (a zip's entry as unpacked, whatever its header declares) and kMaxFeedRecordBytes a
// record, and the whole reading stops at FeedLimits::maxTime; only the trip's stops and
// the rules between its zones are kept. A zip whose entries would lie outside its folder
// (an absolute name, "..") or that declares a needed file larger than the bound is refused
// as a whole; in a folder, a file that is no regular file (a FIFO, a device, a looping
// link) is named as what it is, and a symbolic link that leads out of the folder is not
// followed.

#include "data/BroadcastData.h"
#include "data/FareCsvNames.h"
#include "data/FareTableImport.h"
#include "data/TripTimeline.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace zarumina {

inline constexpr qint64 kDefaultMaxFeedFileBytes = qint64{512} << 20;  // 512 MiB
inline constexpr int kDefaultMaxFeedSeconds = 300;
inline constexpr qint64 kMaxFeedRecordBytes = 64 * 1024;
inline constexpr int kMaxFeedZones = kFareColumns;  // one ticket number per zone

// The files of a feed, from a folder or a zip.
class FeedFiles {
public:
    virtual ~FeedFiles() = default;
    // A folder, or a zip file. Nothing (error set) when it is neither or a zip is refused.
    static std::unique_ptr<FeedFiles> open(const QString& path, QString* error);
    // The file opened for reading, or nothing (error says why) when the feed lacks it, it is
    // no regular file inside the feed, or it declares more than maxBytes.
    virtual std::unique_ptr<QIODevice> file(const QString& name, qint64 maxBytes,
                                            QString* error) = 0;
    // Something stands at name (also what file() then refuses).
    virtual bool has(const QString& name) const = 0;
};

struct GtfsError {
    QString file;  // the feed file at fault, empty for the feed as a whole
    int line = 0;  // 1-based line in that file, 0 for the whole file
    QString message;
    QString text() const;  // "stops.txt:4: message"
};

struct FeedLimits {
    qint64 maxFileBytes = kDefaultMaxFeedFileBytes;                            // each file as read
    std::chrono::milliseconds maxTime{qint64{kDefaultMaxFeedSeconds} * 1000};  // all files
};

struct GtfsRoute {
    QString tripId;
    std::vector<RouteStop> stops;
    FareImport fares;  // records and the warnings of missing rules
    // The trip's timeline, a stop for each of stops with its name as the fare file writes
    // it: arrival_time and departure_time as the feed writes them (past 24:00 too; one of
    // them stands for both; stops with neither timed evenly between the timed stops
    // around them) and stop_lat, stop_lon when stops.txt gives both. Empty, with
    // timelineProblem saying why ("stop_times.txt:4: ..."), when the times do not make one.
    std::vector<TimelineStop> timeline;
    QString timelineProblem;
};

// Reads trip tripId (or the route's first trip when empty) of route routeId.
// Stop names are kept as the feed writes them unless width asks for full-width forms.
Read<GtfsRoute, GtfsError> readGtfsRoute(FeedFiles& feed, const QString& routeId,
                                         const QString& tripId, const FeedLimits& limits = {},
                                         NameWidth width = NameWidth::Keep);

// The feed's routes as "route_id  name" lines from routes.txt (its short and long names),
// at most max of them, for a user who must pick one; empty without routes.txt.
QStringList feedRoutes(FeedFiles& feed, int max);

// The announcements of a route's stops for the speech group: "次は、<stop>です。" for
// every stop after the first, the last one "次は、終点、<stop>です。", each stepping the
// stop data (step flag 1), with the pre-broadcast sound 2, the terminus 3.
std::vector<BroadcastRecord> stopAnnouncements(const QStringList& stopNames);

}  // namespace zarumina
