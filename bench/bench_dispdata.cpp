// DispData of one stop on a whole run of the program: 18 cells, information digits,
// preview, and the stop-name line (its glyphs warm after the first rounds).
#include "app/HeadlessServices.h"
#include "app/Zarumina.h"
#include "data/FareFile.h"
#include "operations/RouteEntry.h"
#include "operations/RouteSetting.h"
#include "operations/StopDisplay.h"
#include "platform/Cp932.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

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

    Bench() {
        std::vector<RawFareRecord> recs(25);
        for (int r = 0; r < 25; ++r) {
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
        run->optionsWindow().controls().Text2[0]->setText(dir.path());
        RouteEntry& entry = run->routeEntry();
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
    b.run->console().ui.Check2->setChecked(lateNight);
    int16_t row = 2;
    for (auto _ : state) {
        b.run->stopDisplay().DispData(row);
        row = row == 24 ? 2 : static_cast<int16_t>(row + 1);
    }
}
BENCHMARK(BM_DispData)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
