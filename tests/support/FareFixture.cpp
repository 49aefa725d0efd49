/*
 * Makes fare records in memory and writes bytes to disk; numberedRoute builds each row with
 * fareRecord and then fills in its fares.
 */
#include "support/FareFixture.h"

#include "platform/Cp932.h"

#include <QDir>
#include <QFile>

namespace zarumina::test {

RawFareRecord fareRecord(const QString& name, int16_t ticket,
                         std::initializer_list<int16_t> fares) {
    RawFareRecord r;
    r.name = cp932::encodeLossy(name);
    r.ticketNumber = ticket;
    size_t i = 0;
    // The list must not be longer than fares, since i is not checked.
    for (int16_t f : fares) r.fares[i++] = f;
    return r;
}

std::vector<RawFareRecord> numberedRoute(int n) {
    std::vector<RawFareRecord> recs;
    for (int k = 1; k <= n; ++k) {
        RawFareRecord r =
            fareRecord(QStringLiteral("停留所%1").arg(k), static_cast<int16_t>(k), {});
        // The remainder keeps each fare within int16_t: k = 300, c = 1 gives 30001, stored as 1.
        for (int c = 1; c <= kFareColumns; ++c)
            r.fares[static_cast<size_t>(c - 1)] = static_cast<int16_t>((100 * k + c) % 30000);
        recs.push_back(r);
    }
    return recs;
}

QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(dir);
    QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

}  // namespace zarumina::test
