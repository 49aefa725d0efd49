// Fuzzes the broadcast data reader: any bytes give records or an error, never a crash,
// and a success holds only what the format allows.
#include <cstdint>
#include <cstdlib>

#include "data/BroadcastData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const zarumina::BroadcastParse p = zarumina::parseBroadcastData(bytes);
    if (p.ok() == p.records.empty()) std::abort();  // success means at least one record
    if (!p.ok() && p.errorLine < 0) std::abort();
    for (const zarumina::BroadcastRecord& r : p.records) {
        if (r.Text.size() > zarumina::kMaxBroadcastLineBytes) std::abort();
    }
    return 0;
}
