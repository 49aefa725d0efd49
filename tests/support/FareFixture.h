#pragma once
// Builds fare data files for tests.

#include "data/FareFile.h"

#include <QString>

#include <initializer_list>

namespace zarumina::test {

// A record with the given name (UTF-8 in, stored as CP932), ticket number and the first
// fares; the rest are 0.
RawFareRecord fareRecord(const QString& name, int16_t ticket, std::initializer_list<int16_t> fares);

// n records named "停留所1".."停留所n", ticket k for row k, Fares(c) = 100 * k + c.
std::vector<RawFareRecord> numberedRoute(int n);

// Writes bytes to dir/name and returns the path.
QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes);

}  // namespace zarumina::test
