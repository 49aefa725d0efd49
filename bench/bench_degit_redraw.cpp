// One redraw of a fare cell: a Value assignment on a four-cell, size-2 cell of the fare
// display's face, which clears the retained face and draws the dark "8"s and the fare.
#include <benchmark/benchmark.h>

#include "panel/K_Degit.h"

namespace {

void BM_FareCellSetValue(benchmark::State& state) {
    zarumina::K_Degit cell(nullptr);
    cell.setDegitSize(2);
    cell.setDegitStyle(1);
    cell.setKeta(4);
    int fare = 0;
    for (auto _ : state) {
        cell.setValue(fare);
        fare = (fare + 10) % 2000;
        benchmark::DoNotOptimize(cell.face().constBits());
    }
}
BENCHMARK(BM_FareCellSetValue)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
