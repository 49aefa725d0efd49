// Fuzzes zfdtool's CSV side: parsing and building a fare data file from arbitrary bytes
// never crashes, a refusal names a line that exists, the limits hold (32767 records for
// the parser, 301 for build, a record of at most 256 KiB), and whatever builds dumps back
// to CSV that builds the same bytes again.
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
    const int lines = static_cast<int>(csv.count('\n') + csv.count('\r')) + 1;

    const auto parsed = parseFareCsv(QString::fromUtf8(csv));
    if (parsed.ok())
        require(parsed.value->size() <= 32767);
    else
        require(parsed.failure.line >= 1 && parsed.failure.line <= lines);

    const auto built = buildFareFile(csv);
    const FareCsvError& error = built.failure;
    const std::optional<QByteArray>& file = built.value;
    if (!file) {
        // The file limit (64 MiB) lies beyond any input the fuzzer makes: every refusal
        // names a line.
        require(error.line >= 1 && error.line <= lines);
        require(!error.message.isEmpty() && !error.writing);
        return 0;
    }
    QByteArray bytes = *file;
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QByteArray again;
    bool warned = false;
    const FareDump dump = dumpFareFile(
        buf, [&](const QString& line) { again += line.toUtf8() + '\n'; },
        [&](const QString&) { warned = true; });
    require(!dump.failure && !warned && !dump.pastTable && dump.records <= 301);
    const auto rebuilt = buildFareFile(again).value;
    require(rebuilt && *rebuilt == *file);
    return 0;
}
