/*
 * Turns the bytes of a recorded track into fixes whose times count in milliseconds from the first
 * time read. readPositionTrack opens the file and hands its bytes to parsePositionTrack, which
 * picks a parser by the first character and reports a result without positions as an error. The
 * two parsers treat bad input differently: the GPX one stops at the first bad point with an error
 * naming the line, while the NMEA one skips the sentence and goes on.
 */
#include "data/PositionTrack.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QXmlStreamReader>

#include <cmath>
#include <optional>

#include "platform/Files.h"

namespace zarumina {

namespace {

// Walks the XML once, as a stream. A point is opened at its start tag, filled by the time and fix
// elements inside it, and stored at its end tag.
TrackParse parseGpx(QByteArrayView bytes) {
    TrackParse out;
    QXmlStreamReader xml(bytes.toByteArray());
    std::optional<QDateTime> first;
    PositionFix point;
    bool inPoint = false;
    QDateTime pointTime;
    qint64 lastMs = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"trkpt") {
                bool okLat = false, okLon = false;
                point = PositionFix{};
                point.latitude = xml.attributes().value(QLatin1StringView("lat")).toDouble(&okLat);
                point.longitude = xml.attributes().value(QLatin1StringView("lon")).toDouble(&okLon);
                if (!okLat || !okLon || std::abs(point.latitude) > 90 ||
                    std::abs(point.longitude) > 180) {
                    out.error = QStringLiteral("line %1: a track point without a valid lat and lon")
                                    .arg(xml.lineNumber());
                    return out;
                }
                // Time and fix elements count only while this is set, so a time in the file's
                // metadata is not taken for a point's. Clearing pointTime keeps a point without a
                // time from inheriting the one before.
                inPoint = true;
                pointTime = QDateTime();
            } else if (inPoint && name == u"time") {
                pointTime = QDateTime::fromString(xml.readElementText(), Qt::ISODateWithMs);
            } else if (inPoint && name == u"fix") {
                // Only "none" changes the point; other values leave the default of PositionFix.
                if (xml.readElementText().trimmed() == u"none") point.fix = false;
            }
        } else if (xml.isEndElement() && xml.name() == u"trkpt" && inPoint) {
            inPoint = false;
            if (!pointTime.isValid()) {
                out.error =
                    QStringLiteral("line %1: a track point without a time").arg(xml.lineNumber());
                return out;
            }
            // The first point's time is the zero of the track: points at 10:00:00 and 10:00:05.500
            // get 0 and 5500 ms.
            if (!first) first = pointTime;
            point.ms = first->msecsTo(pointTime);
            // Equal times pass; only a step backwards is refused, so the stored times never
            // decrease.
            if (point.ms < lastMs) {
                out.error = QStringLiteral("line %1: a track point earlier than the one before")
                                .arg(xml.lineNumber());
                return out;
            }
            lastMs = point.ms;
            out.fixes.push_back(point);
        }
    }
    // The reader also reports its end after an XML error, so the loop leaves the same way for both
    // and they are told apart here. The points read before the error are dropped.
    if (xml.hasError()) {
        out.fixes.clear();
        out.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    }
    return out;
}

// ddmm.mmmm (or dddmm.mmmm) and the hemisphere to decimal degrees.
std::optional<double> nmeaDegrees(const QString& value, const QString& hemisphere, int degDigits) {
    // Needs the degree digits and at least two characters of minutes. For example "3530.50" with
    // "N" and 2 digits is 35 + 30.5 / 60 = 35.5083, and "13945.00" with "W" and 3 digits is
    // -139.75.
    if (value.size() < degDigits + 2) return std::nullopt;
    bool okD = false, okM = false;
    const double d = value.left(degDigits).toDouble(&okD);
    const double m = value.mid(degDigits).toDouble(&okM);
    if (!okD || !okM || m >= 60) return std::nullopt;
    double v = d + m / 60.0;
    if (hemisphere == u"S" || hemisphere == u"W")
        v = -v;
    else if (hemisphere != u"N" && hemisphere != u"E")
        return std::nullopt;
    return v;
}

// XORs the characters between "$" and "*" and compares the result with the two hex digits after
// the star. A sentence without a star passes; one with a star but no readable number after it
// fails.
bool checksumOk(const QByteArray& sentence) {
    const qsizetype star = sentence.lastIndexOf('*');
    if (star < 0) return true;
    unsigned char sum = 0;
    for (qsizetype i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(sentence[i]);
    bool ok = false;
    const int want = sentence.mid(star + 1, 2).toInt(&ok, 16);
    return ok && want == sum;
}

TrackParse parseNmea(QByteArrayView bytes) {
    TrackParse out;
    std::optional<qint64> firstMs;
    // Times in the sentences are times of day. dayOffset adds the days passed so far, and -1 means
    // that no time has been read yet.
    qint64 dayOffset = 0, lastOfDay = -1;
    for (QByteArray line : bytes.toByteArray().split('\n')) {
        line = line.trimmed();
        if (!line.startsWith('$') || !checksumOk(line)) continue;
        const qsizetype star = line.lastIndexOf('*');
        const QStringList f = QString::fromLatin1(star < 0 ? line : line.left(star)).split(u',');
        // Drops the "$" and the two letters after it, so "$GPRMC" and "$GNRMC" both give "RMC".
        // The size check below makes f[1] to f[6] valid to index.
        const QString type = f[0].mid(3);
        if (type != u"RMC" || f.size() < 7) continue;
        // hhmmss.ss of the day; a time earlier than the last is the next day.
        const QTime t = QTime::fromString(f[1].left(6), QStringLiteral("hhmmss"));
        if (!t.isValid()) continue;
        qint64 ofDay = t.msecsSinceStartOfDay();
        // The fraction is read with its point: in "123519.50" the rest ".50" adds 500 ms.
        if (f[1].size() > 7) ofDay += qRound(f[1].mid(6).toDouble() * 1000);
        // From 23:59:59 to 00:00:01 the time of day falls from 86399000 to 1000. One day is added,
        // giving 86401000, 2000 ms after the sentence before.
        if (lastOfDay >= 0 && ofDay < lastOfDay) dayOffset += 86400000;
        lastOfDay = ofDay;
        PositionFix p;
        const qint64 at = dayOffset + ofDay;
        // Set before the coordinates are checked, so a first sentence skipped for bad coordinates
        // still marks time zero.
        if (!firstMs) firstMs = at;
        p.ms = at - *firstMs;
        p.fix = f[2] == u"A";
        // A lost fix is stored too, with its time but without looking at the coordinate fields,
        // which may be empty.
        if (p.fix) {
            const auto lat = nmeaDegrees(f[3], f[4], 2);
            const auto lon = nmeaDegrees(f[5], f[6], 3);
            if (!lat || !lon) continue;
            p.latitude = *lat;
            p.longitude = *lon;
        }
        out.fixes.push_back(p);
    }
    return out;
}

}  // namespace

TrackParse parsePositionTrack(QByteArrayView bytes) {
    TrackParse out;
    if (bytes.size() > kMaxTrackFileBytes) {
        out.error = QStringLiteral("the file is larger than %1 bytes").arg(kMaxTrackFileBytes);
        return out;
    }
    // Only the first 256 bytes are examined, so the "<" or "$" must come within them. A UTF-8 byte
    // order mark is accepted before "<".
    const QByteArray start =
        bytes.first(std::min<qsizetype>(bytes.size(), 256)).toByteArray().trimmed();
    if (start.startsWith('<') || start.startsWith("\xEF\xBB\xBF<"))
        out = parseGpx(bytes);
    else if (start.startsWith('$'))
        out = parseNmea(bytes);
    else
        out.error = QStringLiteral("neither a GPX file nor an NMEA log");
    // An error from the parser is kept; this one is set only when parsing succeeded.
    if (out.ok() && out.fixes.empty()) out.error = QStringLiteral("no positions");
    return out;
}

TrackParse readPositionTrack(const QString& path) {
    // Only a regular file is read: a FIFO or device named as a track would block or feed
    // the drive without end.
    QFile file;
    if (const OpenResult opened = openRegularFile(file, path); !opened.ok()) {
        TrackParse out;
        out.error = QStringLiteral("cannot read %1: %2").arg(path, opened.description);
        return out;
    }
    // One byte more than the limit is asked for, so that a larger file fails the size check
    // instead of being parsed cut short.
    return parsePositionTrack(file.read(kMaxTrackFileBytes + 1));
}

}  // namespace zarumina
