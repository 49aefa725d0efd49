// DispData of one stop on a whole run of the program: 18 cells, information digits,
// preview, and the stop-name line (its glyphs warm after the first rounds); and the same
// on a panel of 48 cells, and on 18 cells with a route shown in pages.
#include "app/HeadlessServices.h"
#include "app/Zarumina.h"
#include "data/FareFile.h"
#include "operations/PanelView.h"
#include "operations/RouteSetting.h"
#include "operations/StopDisplay.h"
#include "platform/Cp932.h"
#include "windows/frmCtl.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace zarumina;

struct Bench {
    HeadlessServices headless;
    QTemporaryDir dir;
    std::unique_ptr<Zarumina> run;

    // cells: the panel's size; tickets: stop r issues ticket r + 1 (25 tickets, shown in
    // pages at 18 cells) instead of none.
    explicit Bench(int cells = 18, bool tickets = false) {
        std::vector<RawFareRecord> recs(25);
        for (int r = 0; r < 25; ++r) {
            if (tickets) recs[r].ticketNumber = static_cast<int16_t>(r + 1);
            recs[r].name = cp932::encodeLossy(QStringLiteral("中央公園%1").arg(r));
            for (int k = 0; k < kFareColumns; ++k)
                recs[r].fares[k] = static_cast<int16_t>(170 + 10 * r + k);
        }
        QFile f(dir.filePath(QStringLiteral("1.zfd")));
        f.open(QIODevice::WriteOnly);
        f.write(encodeFareFile(25, recs));
        f.close();
        run = std::make_unique<Zarumina>(headless.services(), dir.filePath("zarumina"));
        run->start();
        run->panelView().setCellCount(cells);
        run->options().setFolder(0, dir.path());
        frmCtl& entry = run->console();
        entry.CommandButton1_Click(10);
        entry.CommandButton1_Click(1);
        entry.CommandButton1_Click(11);
        entry.CommandButton1_Click(1);
        run->routeSetting().Command1_Click(1);
    }
};

void BM_DispData(benchmark::State& state) {
    Bench b;
    const bool lateNight = state.range(0) != 0;
    b.run->console().setLateNight(lateNight);
    int16_t row = 2;
    for (auto _ : state) {
        b.run->stopDisplay().DispData(row);
        row = row == 24 ? 2 : static_cast<int16_t>(row + 1);
    }
}
BENCHMARK(BM_DispData)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A step's DispData by panel size (18 or 48) and route (0: no tickets, 1: 25 tickets).
void BM_DispDataCells(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)), state.range(1) != 0);
    int16_t row = 2;
    for (auto _ : state) {
        b.run->stopDisplay().DispData(row);
        row = row == 24 ? 2 : static_cast<int16_t>(row + 1);
    }
}
BENCHMARK(BM_DispDataCells)
    ->Args({18, 0})
    ->Args({48, 0})
    ->Args({18, 1})
    ->Args({48, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
