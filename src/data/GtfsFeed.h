#pragma once
// One trip of a route in a published GTFS(-JP) feed, as the fare data of that route.
//
// The feed is a folder or a zip of text files (CSV with a header line, UTF-8, a byte-order
// mark allowed). What is read:
//   trips.txt        the route's first trip in file order, or the trip named
//   stop_times.txt   that trip's stops, ordered by stop_sequence
//   stops.txt        each stop's name (its own, else its parent station's) and zone_id
//   fare_rules.txt   fare_id by origin_id and destination_id; the route's own rules
//                    before rules without a route, an exact zone before an empty one
//   fare_attributes.txt  the price of each fare_id
// Ticket numbers go by fare zone in trip order: stops sharing a zone_id share a number, a
// stop without a zone is a zone of its own. At each stop the fare from every earlier zone
// is written as FareTableImport does; a zone pair without a rule is written as -1 and
// listed as a warning.
//
// Bounds: each file is read as a stream, at most kMaxFeedFileBytes of it and
// kMaxFeedRecordBytes a record; only the trip's stops and the rules between its zones
// are kept. A zip whose entries would lie outside its folder (an absolute name, "..")
// or that declares a needed file larger than the bound is refused as a whole.

#include "data/BroadcastData.h"
#include "data/FareTableImport.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace zarumina {

inline constexpr qint64 kMaxFeedFileBytes = qint64{1} << 30;  // 1 GiB
inline constexpr qint64 kMaxFeedRecordBytes = 64 * 1024;
inline constexpr int kMaxFeedZones = kFareColumns;  // one ticket number per zone

// The files of a feed, from a folder or a zip.
class FeedFiles {
public:
    virtual ~FeedFiles() = default;
    // A folder, or a zip file. Nothing (error set) when it is neither or a zip is refused.
    static std::unique_ptr<FeedFiles> open(const QString& path, QString* error);
    // The file opened for reading, or nothing when the feed lacks it (error says why).
    virtual std::unique_ptr<QIODevice> file(const QString& name, QString* error) = 0;
    virtual bool has(const QString& name) const = 0;
};

struct GtfsError {
    QString file;  // the feed file at fault, empty for the feed as a whole
    int line = 0;  // 1-based line in that file, 0 for the whole file
    QString message;
    QString text() const;  // "stops.txt:4: message"
};

struct GtfsRoute {
    QString tripId;
    std::vector<RouteStop> stops;
    FareImport fares;  // records and the warnings of missing rules
};

// Reads trip tripId (or the route's first trip when empty) of route routeId.
std::optional<GtfsRoute> readGtfsRoute(FeedFiles& feed, const QString& routeId,
                                       const QString& tripId, GtfsError* error);

// The feed's routes as "route_id  name" lines from routes.txt (its short and long names),
// at most max of them, for a user who must pick one; empty without routes.txt.
QStringList feedRoutes(FeedFiles& feed, int max);

// The announcements of a route's stops for the speech group: "次は、<stop>です。" for
// every stop after the first, the last one "次は、終点、<stop>です。", each stepping the
// stop data (step flag 1), with the pre-broadcast sound 2, the terminus 3.
std::vector<BroadcastRecord> stopAnnouncements(const QStringList& stopNames);

}  // namespace zarumina
