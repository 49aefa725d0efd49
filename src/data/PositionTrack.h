#pragma once
// A recorded track of positions, to replay a trip by GPS: a GPX file (its track points,
// <trkpt lat lon> with <time>; a point whose <fix> is "none" is a lost fix) or an NMEA
// log (RMC sentences, status A a fix and V a lost one; other sentences are passed over).
// Checksums of NMEA sentences are checked when present; a sentence that fails is
// skipped, as a receiver skips it.

#include <QByteArrayView>
#include <QString>

#include <vector>

#include "platform/Positions.h"

namespace zarumina {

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
