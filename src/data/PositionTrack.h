#pragma once
// A recorded track of positions, to replay a trip by GPS: a GPX file (its track points,
// <trkpt lat lon> with <time>; a point whose <fix> is "none" is a lost fix) or an NMEA
// log (RMC sentences, status A a fix and V a lost one; GGA with quality 0 lost too).
// Checksums of NMEA sentences are checked when present; a sentence that fails is
// skipped, as a receiver skips it.

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace zarumina {

struct PositionFix {
    qint64 ms = 0;  // since the track's first point
    double latitude = 0;
    double longitude = 0;
    bool fix = true;  // false: the receiver had lost its fix (the position means nothing)
};

struct TrackParse {
    std::vector<PositionFix> fixes;
    QString error;  // empty on success
    bool ok() const { return error.isEmpty(); }
};

inline constexpr qsizetype kMaxTrackFileBytes = 64 * 1024 * 1024;

// By the content: "<" first (after blanks) is GPX, "$" NMEA.
TrackParse parsePositionTrack(QByteArrayView bytes);
TrackParse readPositionTrack(const QString& path);

}  // namespace zarumina
