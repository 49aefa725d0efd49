/*
 * Backs the sleeping interface with the real thread and event loop, and formats dates and times
 * with fixed patterns.
 */
#include "platform/Timing.h"

#include <QCoreApplication>
#include <QThread>

namespace zarumina {

void RealSleeper::sleepMs(int ms) {
    // A negative ms cast to unsigned would become an enormous wait.
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

// Handlers run inside this call, so the caller's state may have changed when it returns.
void RealSleeper::yieldEvents() { QCoreApplication::processEvents(); }

QString dateMmDdYyyy(const QDate& d) { return d.toString(QStringLiteral("MM-dd-yyyy")); }
QString dateYyyyMmDd(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }
QString timeHhMmSs(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

}  // namespace zarumina
