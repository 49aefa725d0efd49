// Fuzzes zfdtool's CSV side: building a fare data file from arbitrary bytes never crashes,
// a refusal names a line that exists, and whatever builds dumps back to CSV that builds
// the same bytes again.
#include "data/FareCsv.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zarumina;
    const QByteArrayView csv(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    FareCsvError error;
    const auto file = buildFareFile(csv, &error);
    if (!file) {
        require(error.line >= 1 && error.line <= csv.count('\n') + 1 + csv.count('\r'));
        require(!error.message.isEmpty());
        return 0;
    }
    QByteArray bytes = *file;
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    const FareDump dump = dumpFareFile(buf);
    require(!dump.failure && dump.warnings.isEmpty());
    FareCsvError again;
    const auto rebuilt = buildFareFile(dump.csv.toUtf8(), &again);
    require(rebuilt && *rebuilt == *file);
    return 0;
}
