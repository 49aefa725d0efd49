// Loading a full route (301 records) into the fare table, as route setting does: open the
// file, read the count, read every record into a fresh table. BM_PlainRead is the anchor:
// open(), read() and close() of the same file into a buffer, the least any load can cost.
// The figure is BM_LoadFullRouteFile / BM_PlainRead of the same run.
#include "data/FareFile.h"

#include "platform/Cp932.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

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

// The route as a file on disk (in the page cache after the first round).
class RouteFile {
public:
    RouteFile() {
        path_ = dir_.filePath(QStringLiteral("301.zfd"));
        QFile f(path_);
        f.open(QIODevice::WriteOnly);
        bytes_ = encodeFareFile(301, fullRoute());
        f.write(bytes_);
    }
    const QString& path() const { return path_; }
    const QByteArray& bytes() const { return bytes_; }

private:
    QTemporaryDir dir_;
    QString path_;
    QByteArray bytes_;
};

void BM_PlainRead(benchmark::State& state) {
    const RouteFile file;
    const QByteArray name = QFile::encodeName(file.path());
    std::vector<char> buf(static_cast<size_t>(file.bytes().size()) + 4096);
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        ssize_t got = 0;
        while (true) {
            const ssize_t r = ::read(fd, buf.data() + got, buf.size() - static_cast<size_t>(got));
            if (r <= 0) break;
            got += r;
        }
        ::close(fd);
        benchmark::DoNotOptimize(got);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * file.bytes().size());
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);

// Route setting's load: open the regular file, read the count, load into a fresh table.
void BM_LoadFullRouteFile(benchmark::State& state) {
    const RouteFile file;
    for (auto _ : state) {
        QFile f;
        openRegularFile(f, file.path());
        FareFileReader reader(f);
        const int n = reader.readCount().value.value_or(0);
        auto table = std::make_unique<FareTable>();
        auto failed = loadFareRecords(reader, n, *table);
        benchmark::DoNotOptimize(failed);
        benchmark::DoNotOptimize(table);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * file.bytes().size());
}
BENCHMARK(BM_LoadFullRouteFile)->Unit(benchmark::kMicrosecond);

// Reads the count and the records from file in memory, as the tools read a fare file.
std::optional<std::vector<RawFareRecord>> readRoute(const QByteArray& file) {
    QBuffer buf;
    buf.setData(file);
    buf.open(QIODevice::ReadOnly);
    FareFileReader reader(buf);
    const auto n = reader.readCount();
    return reader.readRecords(*n.value).value;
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

// The 301 stop names alone, decoded from Shift-JIS as the loader decodes them.
void BM_DecodeNames(benchmark::State& state) {
    const auto recs = fullRoute();
    for (auto _ : state) {
        cp932::Decoder names;
        for (const RawFareRecord& r : recs) {
            QString s = names.decode(r.name);
            benchmark::DoNotOptimize(s);
        }
    }
}
BENCHMARK(BM_DecodeNames)->Unit(benchmark::kMicrosecond);

}  // namespace
