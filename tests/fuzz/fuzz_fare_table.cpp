// Fuzzes the fare table import: any bytes give records or an error naming a line, never a
// crash, and a success holds only what the fare conventions allow.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "data/CsvTable.h"
#include "data/FareTableImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto read = zarumina::importFareTable(zarumina::decodeUtf8OrCp932(bytes).text);
    const zarumina::FareImportError& e = read.failure;
    const auto& got = read.value;
    if (!got) {
        if (e.line < 0 || e.message.isEmpty()) std::abort();
        return 0;
    }
    const auto& recs = got->records;
    if (recs.size() < 2 || recs.size() > static_cast<size_t>(zarumina::kTableRows)) std::abort();
    int highest = 0;
    for (const auto& r : recs) {
        if (r.ticketNumber < 1 || r.ticketNumber > zarumina::kFareColumns) std::abort();
        highest = std::max<int>(highest, r.ticketNumber);
    }
    const int last = std::max(highest, zarumina::kPanelCells);
    for (const auto& r : recs)
        for (int k = 1; k <= zarumina::kFareColumns; ++k) {
            const int16_t v = r.fares[static_cast<size_t>(k - 1)];
            if ((k > last) != (v == -1)) std::abort();  // -1 exactly beyond the tickets
            if (v < -1) std::abort();
        }
    if (recs.front().fares[0] != 0) std::abort();  // nothing is out at the first stop
    return 0;
}
