// Drawing the bar-code demo ticket, as DispData does at every stop: the texts, a line and
// two bar codes onto the preview's picture. The goal is at most 2 ms a stop, so that
// stepping through the stops stays instant.
#include <benchmark/benchmark.h>

#include "controls/TicketDrawing.h"
#include "data/TicketPlugin.h"

#include <QImage>
#include <QPainter>

namespace {

void BM_DrawBarcodeDemoTicket(benchmark::State& state) {
    const zarumina::TicketPluginRead r =
        zarumina::loadTicketPlugin(QStringLiteral(ZARUMINA_SOURCE_DIR "/demo/plugins/barcode.4SP"));
    if (!r.ok()) {
        state.SkipWithError("the demo plugin does not load");
        return;
    }
    QImage image(r.plugin->info.PreviewWidth, r.plugin->info.PreviewHeight, QImage::Format_RGB32);
    zarumina::TicketValues v;
    v.stopName = QStringLiteral("市立総合医療センター前");
    v.date = QStringLiteral("12-31-2009");
    v.time = QStringLiteral("08:05:09");
    v.route = 12;
    int16_t row = 1;
    for (auto _ : state) {
        v.row = row;
        v.ticket = row;
        row = static_cast<int16_t>(row % 99 + 1);
        image.fill(Qt::white);
        QPainter p(&image);
        zarumina::drawTicket(p, *r.plugin, v);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawBarcodeDemoTicket)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
