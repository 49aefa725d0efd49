// SetChimei of an 8-character name that fills the line: with a cold glyph cache (every
// piece sampled from the font) and a warm one (the dots of cached patterns only).
#include <benchmark/benchmark.h>

#include "controls/ChimeiCtl_DX.h"
#include "platform/Timing.h"

namespace {

const QString kEightCells = QStringLiteral("中央公園前駅北口");

void BM_SetChimeiColdCache(benchmark::State& state) {
    zarumina::RealSleeper sleeper;
    zarumina::ChimeiCtl_DX line(sleeper);
    for (auto _ : state) {
        state.PauseTiming();
        line.clearGlyphCache();
        state.ResumeTiming();
        QString name = kEightCells;
        line.SetChimei(name);
        benchmark::DoNotOptimize(line.stripImage().constBits());
    }
}
BENCHMARK(BM_SetChimeiColdCache)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SetChimeiWarmCache(benchmark::State& state) {
    zarumina::RealSleeper sleeper;
    zarumina::ChimeiCtl_DX line(sleeper);
    QString first = kEightCells;
    line.SetChimei(first);
    for (auto _ : state) {
        QString name = kEightCells;
        line.SetChimei(name);
        benchmark::DoNotOptimize(line.stripImage().constBits());
    }
}
BENCHMARK(BM_SetChimeiWarmCache)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same with the prefix and bold, as the options allow.
void BM_SetChimeiWarmCachePrefixBold(benchmark::State& state) {
    zarumina::RealSleeper sleeper;
    zarumina::ChimeiCtl_DX line(sleeper);
    line.setTsugiwaMode(1);
    line.setFontBold(true);
    const QString sixCells = QStringLiteral("中央公園前駅");
    QString first = sixCells;
    line.SetChimei(first);
    for (auto _ : state) {
        QString name = sixCells;
        line.SetChimei(name);
        benchmark::DoNotOptimize(line.stripImage().constBits());
    }
}
BENCHMARK(BM_SetChimeiWarmCachePrefixBold)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
