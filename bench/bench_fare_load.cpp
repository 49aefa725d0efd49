// Loading a full route (301 records) from memory into the fare table, as route setting
// does: read the count, read the records, clear the table and store every field.
#include "data/FareFile.h"

#include "platform/Cp932.h"

#include <benchmark/benchmark.h>

#include <QBuffer>

#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace zarumina;

// 301 stops with names of about ten full-width characters and every fare set.
std::vector<RawFareRecord> fullRoute() {
    std::vector<RawFareRecord> recs(301);
    for (int r = 0; r < 301; ++r) {
        recs[r].name = cp932::encodeLossy(QStringLiteral("県立総合医療センター%1").arg(r + 1));
        recs[r].ticketNumber = static_cast<int16_t>(r + 1);
        for (int k = 0; k < kFareColumns; ++k)
            recs[r].fares[k] = static_cast<int16_t>(k <= r ? 170 + 10 * (r - k) : -1);
    }
    return recs;
}

// Reads the count and the records from file in memory, as route setting reads a fare file.
std::optional<std::vector<RawFareRecord>> readRoute(const QByteArray& file) {
    QBuffer buf;
    buf.setData(file);
    buf.open(QIODevice::ReadOnly);
    FareFileReader reader(buf);
    Failure f;
    const auto n = reader.readCount(&f);
    return reader.readRecords(*n, &f);
}

void BM_LoadFullRoute(benchmark::State& state) {
    const QByteArray file = encodeFareFile(301, fullRoute());
    auto table = std::make_unique<FareTable>();
    for (auto _ : state) {
        const auto recs = readRoute(file);
        auto failed = storeFareRecords(*table, *recs);
        benchmark::DoNotOptimize(failed);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_LoadFullRoute)->Unit(benchmark::kMicrosecond);

// The two halves apart, to see where the time goes.
void BM_ReadFullRoute(benchmark::State& state) {
    const QByteArray file = encodeFareFile(301, fullRoute());
    for (auto _ : state) {
        auto recs = readRoute(file);
        benchmark::DoNotOptimize(recs);
    }
}
BENCHMARK(BM_ReadFullRoute)->Unit(benchmark::kMicrosecond);

void BM_StoreFullRoute(benchmark::State& state) {
    const auto recs = fullRoute();
    auto table = std::make_unique<FareTable>();
    for (auto _ : state) {
        auto failed = storeFareRecords(*table, recs);
        benchmark::DoNotOptimize(failed);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StoreFullRoute)->Unit(benchmark::kMicrosecond);

}  // namespace
