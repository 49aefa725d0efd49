// Reading the largest broadcast file allowed (4 MiB) as route setting does: read it and
// parse every line into the table. BM_PlainReadBroadcast is the anchor: the same bytes read
// from the file into memory. What the parse adds is the difference of the two.
#include "data/BroadcastData.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace zarumina;

// Lines of a typical announcement with its flags, quoted every other line, up to the
// largest file allowed.
class LargestBroadcastFile {
public:
    LargestBroadcastFile() {
        path_ = dir_.filePath(QStringLiteral("1tp.csv"));
        QByteArray bytes;
        for (int i = 0;; ++i) {
            const QString text = i % 2 == 0
                                     ? QStringLiteral("次は市役所前です%1").arg(i)
                                     : QStringLiteral("次は、中央公園前。お降りの方は%1").arg(i);
            QByteArray line = encodeBroadcastLine({text, int16_t(i % 2), int16_t(i % 4)});
            if (i % 2 == 0) line = line.mid(1).replace("\",", ",");  // unquoted
            line += "\r\n";
            if (bytes.size() + line.size() > kMaxBroadcastFileBytes) break;
            bytes += line;
            ++lines_;
        }
        QFile f(path_);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    const QString& path() const { return path_; }
    int lines() const { return lines_; }

private:
    QTemporaryDir dir_;
    QString path_;
    int lines_ = 0;
};

void BM_PlainReadBroadcast(benchmark::State& state) {
    const LargestBroadcastFile file;
    for (auto _ : state) {
        QFile f(file.path());
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.read(kMaxBroadcastFileBytes + 1));
    }
}
BENCHMARK(BM_PlainReadBroadcast)->Unit(benchmark::kMillisecond);

void BM_ReadLargestBroadcastFile(benchmark::State& state) {
    const LargestBroadcastFile file;
    for (auto _ : state) {
        QFile f(file.path());
        f.open(QIODevice::ReadOnly);
        const BroadcastParse parse = readBroadcastData(f);
        if (!parse.ok() || int(parse.records.size()) != file.lines()) {
            state.SkipWithError("the file does not parse");
            break;
        }
        benchmark::DoNotOptimize(parse.records.data());
    }
    state.counters["lines"] = file.lines();
}
BENCHMARK(BM_ReadLargestBroadcastFile)->Unit(benchmark::kMillisecond);

}  // namespace
