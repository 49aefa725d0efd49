/*
 * Turns the CSV text of a trip timeline into stops with times in seconds, and writes a single stop
 * back as a CSV line. Reading a path opens the file, takes a bounded number of bytes and hands
 * them to the byte parser, which checks row after row and gathers errors instead of stopping at
 * the first. The result holds stops only when there are no errors. A distance function between two
 * coordinates stands apart from this path.
 */
#include "data/TripTimeline.h"

#include <QFile>

#include <cmath>
#include <numbers>

#include "data/CsvSplitter.h"
#include "data/CsvTable.h"
#include "platform/Files.h"

namespace zarumina {

namespace {

std::optional<double> parseDegrees(const QString& field, double limit) {
    bool ok = false;
    const double v = field.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < -limit || v > limit) return std::nullopt;
    return v;
}

}  // namespace

// Hours take one or two digits and have no limit of 23, so times past midnight keep increasing:
// "25:10:00" gives 25 * 3600 + 10 * 60 = 90600. Signs and inner spaces are refused, since each
// character must be an ASCII digit.
std::optional<int> parseTimelineTime(QStringView text) {
    const QStringView t = text.trimmed();
    const QList<QStringView> parts = t.split(u':');
    if (parts.size() != 3) return std::nullopt;
    const auto number = [](QStringView s, int minDigits, int maxDigits) -> std::optional<int> {
        if (s.size() < minDigits || s.size() > maxDigits) return std::nullopt;
        for (QChar c : s)
            if (c < u'0' || c > u'9') return std::nullopt;
        return s.toInt();
    };
    const auto h = number(parts[0], 1, 2);
    const auto m = number(parts[1], 2, 2);
    const auto s = number(parts[2], 2, 2);
    if (!h || !m || !s || *m > 59 || *s > 59) return std::nullopt;
    return *h * 3600 + *m * 60 + *s;
}

// Negative input is shown as 00:00:00. Example: 3725 gives 1 hour, 62 % 60 = 2 minutes and 5
// seconds, "01:02:05".
QString timelineTime(int seconds) {
    if (seconds < 0) seconds = 0;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

TimelineParse parseTripTimeline(QByteArrayView bytes, std::optional<int> fareStopCount) {
    TimelineParse out;
    if (bytes.size() > kMaxTimelineFileBytes) {
        out.errors.push_back(
            {0, QStringLiteral("the file is larger than %1 bytes").arg(kMaxTimelineFileBytes)});
        return out;
    }
    const QString text = decodeUtf8OrCp932(bytes).text;
    CsvSplitter splitter(text);
    std::vector<TimelineStop> stops;
    // -1 means that no row with two readable times has been seen yet; 0 cannot serve, as it is
    // midnight.
    int previousDeparture = -1;
    int previousLine = 0;
    while (auto rec = splitter.next()) {
        const int line = rec->line;
        const QStringList& f = rec->fields;
        // Only records the error; the row's remaining checks still run, so one row can report
        // several.
        const auto fail = [&](const QString& message) { out.errors.push_back({line, message}); };
        if (f.size() != 3 && f.size() != 5) {
            fail(QStringLiteral("%1 fields; a stop has 3 (name, arrival, departure) or 5 "
                                "(with latitude and longitude)")
                     .arg(f.size()));
            continue;
        }
        TimelineStop stop;
        stop.name = f[0].trimmed();
        if (stop.name.isEmpty()) fail(QStringLiteral("the stop name is empty"));
        const auto arrival = parseTimelineTime(f[1]);
        const auto departure = parseTimelineTime(f[2]);
        if (!arrival) fail(QStringLiteral("arrival \"%1\" is not a time HH:MM:SS").arg(f[1]));
        if (!departure) fail(QStringLiteral("departure \"%1\" is not a time HH:MM:SS").arg(f[2]));
        if (arrival && departure) {
            stop.arrival = *arrival;
            stop.departure = *departure;
            if (*departure < *arrival)
                fail(QStringLiteral("departure %1 is before arrival %2")
                         .arg(timelineTime(*departure), timelineTime(*arrival)));
            // Equal times pass, so a stop may be reached in the same second the previous one was
            // left.
            if (previousDeparture >= 0 && *arrival < previousDeparture)
                fail(QStringLiteral("arrival %1 is before the departure %2 of line %3")
                         .arg(timelineTime(*arrival), timelineTime(previousDeparture))
                         .arg(previousLine));
            // Updated even when the order checks failed, so the next row is compared with its
            // nearest readable neighbour. A row with an unreadable time leaves both values alone
            // and is skipped in that comparison.
            previousDeparture = *departure;
            previousLine = line;
        }
        if (f.size() == 5) {
            stop.latitude = parseDegrees(f[3], 90.0);
            stop.longitude = parseDegrees(f[4], 180.0);
            if (!stop.latitude)
                fail(QStringLiteral("latitude \"%1\" is not a number from -90 to 90").arg(f[3]));
            if (!stop.longitude)
                fail(QStringLiteral("longitude \"%1\" is not a number from -180 to 180").arg(f[4]));
        }
        stops.push_back(std::move(stop));
    }
    // A splitter error ends the loop like the end of the text does, so it has to be asked for
    // here.
    if (splitter.error()) out.errors.push_back({splitter.error()->line, splitter.error()->message});
    // Reported only when nothing else is wrong, so a file whose rows were all rejected does not
    // also get "no stops".
    if (out.errors.empty() && stops.empty()) out.errors.push_back({0, QStringLiteral("no stops")});
    if (fareStopCount && !stops.empty() && static_cast<int>(stops.size()) != *fareStopCount)
        out.errors.push_back({0, QStringLiteral("%1 stops, but the route's fare file has %2")
                                     .arg(stops.size())
                                     .arg(*fareStopCount)});
    if (out.errors.empty()) out.stops = std::move(stops);
    return out;
}

TimelineParse readTripTimeline(const QString& path, std::optional<int> fareStopCount) {
    // Only a regular file is read: a FIFO put in its place would hold the drive's window.
    QFile file;
    if (const OpenResult opened = openRegularFile(file, path); !opened.ok()) {
        TimelineParse out;
        out.errors.push_back(
            {0, QStringLiteral("cannot read %1: %2").arg(path, opened.description)});
        return out;
    }
    // The one extra byte lets the parser's size check notice an oversized file without loading all
    // of it.
    const QByteArray bytes = file.read(kMaxTimelineFileBytes + 1);
    return parseTripTimeline(bytes, fareStopCount);
}

QString describeTimelineError(const QString& path, const TimelineError& error) {
    return error.line > 0 ? QStringLiteral("%1:%2: %3").arg(path).arg(error.line).arg(error.message)
                          : QStringLiteral("%1: %2").arg(path, error.message);
}

// No separator is inserted, so folder must already end with one: "trips/" and "12" give
// "trips/12tl.csv".
QString timelineFilePath(const QString& folder, const QString& baseName) {
    return folder + baseName + QStringLiteral("tl.csv");
}

QByteArray encodeTimelineLine(const TimelineStop& stop) {
    QString name = stop.name;
    // Inner quotes are doubled before the outer pair is added; the name A "B" becomes "A ""B""".
    // The returned line has no line ending.
    if (name.contains(u',') || name.contains(u'"'))
        name = u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
    QString line = name + u',' + timelineTime(stop.arrival) + u',' + timelineTime(stop.departure);
    if (stop.hasPosition())
        line +=
            QStringLiteral(",%1,%2").arg(*stop.latitude, 0, 'f', 6).arg(*stop.longitude, 0, 'f', 6);
    return line.toUtf8();
}

double haversineMetres(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kEarthRadius = 6371008.8;
    constexpr double rad = std::numbers::pi / 180.0;
    const double dLat = (lat2 - lat1) * rad;
    const double dLon = (lon2 - lon1) * rad;
    const double a =
        std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push the root slightly above 1 for opposite points of the globe, where asin
    // would return NaN, hence the cap. One degree of latitude gives about 111195 metres.
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

}  // namespace zarumina
