// One redraw of a fare cell (four cells of size 2 in the fare display's face).
#include <benchmark/benchmark.h>

#include "controls/K_Degit.h"

namespace {

void setUpFareCell(zarumina::K_Degit& cell) {
    cell.setDegitSize(2);
    cell.setDegitStyle(1);
    cell.setKeta(4);
}

// A Value assignment, as every step of the route makes: the face is cleared to the dark
// row and the fare is drawn over it.
void BM_FareCellSetValue(benchmark::State& state) {
    zarumina::K_Degit cell(nullptr);
    setUpFareCell(cell);
    int fare = 0;
    for (auto _ : state) {
        cell.setValue(fare);
        fare = (fare + 10) % 2000;
        benchmark::DoNotOptimize(cell.face().constBits());
    }
}
BENCHMARK(BM_FareCellSetValue)->Repetitions(10)->ReportAggregatesOnly(true);

// A colour change, as applying the options makes: the dark row is drawn again as well.
void BM_FareCellRecolour(benchmark::State& state) {
    zarumina::K_Degit cell(nullptr);
    setUpFareCell(cell);
    cell.setValue(1180);
    zarumina::Bgr colour = 0x969696;
    for (auto _ : state) {
        cell.setBaseForeColor(colour);
        colour ^= 0x010101;
        benchmark::DoNotOptimize(cell.face().constBits());
    }
}
BENCHMARK(BM_FareCellRecolour)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
