#pragma once
// The trip timeline "<route>tl.csv", beside the fare and broadcast files: when the trip
// is at each stop, and optionally where the stop is, so that a drive can step the panel
// by the timetable or by position.
//
// Format: UTF-8 (a byte-order mark is skipped) or, when the bytes are not valid UTF-8,
// Shift-JIS (code page 932); no header. One line per stop in route order, the stops of
// the route's fare file:
//
//   stop name, arrival, departure[, latitude, longitude]
//   みなと駅前,08:00:00,08:00:00,35.000000,139.000000
//   本町一丁目,08:02:00,08:02:30
//
// Times are HH:MM:SS of the trip's service day; hours past 23 are allowed as timetable
// feeds write a trip that runs past midnight (25:10:00 is 01:10 of the next day). Each
// stop's departure is at or after its arrival, and each arrival at or after the
// departure before it. Coordinates are decimal degrees (WGS 84), both or neither.
// Empty lines are ignored.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zarumina {

struct TimelineStop {
    QString name;
    int arrival = 0;    // seconds since the service day's midnight, may pass 86400
    int departure = 0;  // likewise, at or after arrival
    std::optional<double> latitude;
    std::optional<double> longitude;
    bool hasPosition() const { return latitude && longitude; }
};

struct TimelineError {
    int line = 0;  // 1-based line of the file, 0 for the file as a whole
    QString message;
};

struct TimelineParse {
    std::vector<TimelineStop> stops;    // empty when errors is not
    std::vector<TimelineError> errors;  // every error found, in line order
    bool ok() const { return errors.empty(); }
};

// "PATH:LINE: message", or "PATH: message" for the file as a whole: how an error is told.
QString describeTimelineError(const QString& path, const TimelineError& error);

// Files larger than this are refused as a whole: a trip has at most a few hundred stops.
inline constexpr qsizetype kMaxTimelineFileBytes = 4 * 1024 * 1024;

// Parses and checks a whole file. A file without any stop is an error. When
// fareStopCount is given, a different number of stops is an error too (the timeline
// must name every record of the route's fare file).
TimelineParse parseTripTimeline(QByteArrayView bytes,
                                std::optional<int> fareStopCount = std::nullopt);

// Reads and parses the file at path; a missing or unreadable file is an error of line 0.
TimelineParse readTripTimeline(const QString& path,
                               std::optional<int> fareStopCount = std::nullopt);

// "<folder><baseName>tl.csv", the timeline beside the route's fare file.
QString timelineFilePath(const QString& folder, const QString& baseName);

// "HH:MM:SS" of a time of day in seconds; hours past 23 as timetable feeds write them.
// Parsing takes one or two digits of hours up to 99, two of minutes and of seconds.
QString timelineTime(int seconds);
std::optional<int> parseTimelineTime(QStringView text);

// One stop as a line of the file, UTF-8 without line end (the converters write these).
QByteArray encodeTimelineLine(const TimelineStop& stop);

// The great-circle distance in metres between two points in decimal degrees, by the
// haversine formula on a sphere of the Earth's mean radius (6371.0088 km).
double haversineMetres(double lat1, double lon1, double lat2, double lon2);

}  // namespace zarumina
