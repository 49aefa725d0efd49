/*
 * Reads gpsd's reports through libgps and turns those that carry a fix mode into PositionFix
 * values. open() connects and starts the stream, next() waits for one report within a time limit,
 * and close() ends the stream. Once the daemon hangs up, next() returns nothing until open() is
 * called again.
 */
#include "platform/GpsdPositions.h"

#if ZARUMINA_HAVE_LIBGPS
#include <gps.h>

#include <cmath>
#include <limits>
#endif

namespace zarumina {

#if ZARUMINA_HAVE_LIBGPS
// Defined here so that the header does not need gps.h.
struct GpsdPositions::Connection {
    gps_data_t data{};
};
#else
struct GpsdPositions::Connection {};
#endif

GpsdPositions::GpsdPositions(QString host, QString port)
    : host_(std::move(host)), port_(std::move(port)) {}

GpsdPositions::~GpsdPositions() { close(); }

bool GpsdPositions::open(QString* why) {
    // A second open() starts afresh: the old connection goes first, and connection_ stays null if
    // the new one fails.
    close();
    ended_ = false;
#if ZARUMINA_HAVE_LIBGPS
    auto c = std::make_unique<Connection>();
    const QByteArray host = host_.toUtf8(), port = port_.toUtf8();
    if (gps_open(host.constData(), port.constData(), &c->data) != 0) {
        if (why)
            *why = QStringLiteral("gpsd on %1:%2: %3")
                       .arg(host_, port_, QString::fromLocal8Bit(gps_errstr(errno)));
        return false;
    }
    gps_stream(&c->data, WATCH_ENABLE | WATCH_JSON, nullptr);
    connection_ = std::move(c);
    since_.start();
    firstFixMs_.reset();
    return true;
#else
    if (why) *why = QStringLiteral("this build has no gpsd support (libgps)");
    return false;
#endif
}

std::optional<PositionFix> GpsdPositions::next(int waitMs) {
#if ZARUMINA_HAVE_LIBGPS
    if (!connection_ || ended_) return std::nullopt;
    gps_data_t& d = connection_->data;
    // Reports that carry no position (the daemon's version, its devices, the sky) are
    // read past within the same wait.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // What remains of the wait, not below 0: with waitMs 500 and 180 ms gone, 320 ms are left.
        // gps_waiting counts in microseconds.
        const int left = std::max<qint64>(0, waitMs - waited.elapsed());
        if (!gps_waiting(&d, left * 1000)) return std::nullopt;
        errno = 0;
        if (gps_read(&d, nullptr, 0) < 0) {
            ended_ = true;  // the daemon closed the connection
            return std::nullopt;
        }
        if (d.set & MODE_SET) {
            PositionFix p;
            // The receiver's own time of the fix, which a replayed log keeps, so that the
            // distance from one fix to the next is measured against the time between them.
            const qint64 fixMs =
                (d.set & TIME_SET) && d.fix.time.tv_sec > 0
                    ? qint64(d.fix.time.tv_sec) * 1000 + d.fix.time.tv_nsec / 1000000
                    : std::numeric_limits<qint64>::min();
            // Times count from the first report that has one: 100.25 s and then 101.5 s give 0 and
            // 1250 ms. A report without a time uses the clock started in open().
            if (fixMs != std::numeric_limits<qint64>::min()) {
                if (!firstFixMs_) firstFixMs_ = fixMs;
                p.ms = fixMs - *firstFixMs_;
            } else {
                p.ms = since_.elapsed();
            }
            // A report without a usable position is still returned, with fix false, so the caller
            // can tell a lost fix from silence.
            p.fix = d.fix.mode >= MODE_2D && std::isfinite(d.fix.latitude) &&
                    std::isfinite(d.fix.longitude);
            if (p.fix) {
                p.latitude = d.fix.latitude;
                p.longitude = d.fix.longitude;
            }
            d.set = 0;
            return p;
        }
        if (waited.elapsed() >= waitMs) return std::nullopt;
    }
#else
    (void)waitMs;
    return std::nullopt;
#endif
}

void GpsdPositions::close() {
#if ZARUMINA_HAVE_LIBGPS
    if (connection_) {
        gps_stream(&connection_->data, WATCH_DISABLE, nullptr);
        gps_close(&connection_->data);
    }
#endif
    connection_.reset();
}

}  // namespace zarumina
