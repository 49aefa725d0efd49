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

// The heaviest tickets a plugin can describe within the format's limits: 2000 × 2000
// pixels and 256 elements of one kind, each as costly as its limits allow. Any of them
// must draw in under 50 ms, so that a route setting or a step never holds the program.
// One draw each: the first draw, which loads the glyphs at their sizes, is what counts.
namespace {

using zarumina::TicketElement;
using zarumina::TicketPlugin;

enum Worst {
    kLongTexts,    // 256 kanji at size 400 in the whole ticket: shrunk to fit
    kOtherTexts,   // the long texts, each of other kanji, in a box of its own width
    kLargeTexts,   // 4 kanji at size 400: the largest glyphs
    kBoldMincho,   // the long texts, bold and in the other face
    kFilledBoxes,  // filled boxes of the whole ticket with the widest outline
    kWideLines,    // the widest lines, corner to corner
    kBarcodes,     // 8 bar codes of the whole ticket, 248 long texts
};

TicketPlugin worstTicket(Worst worst) {
    TicketPlugin p;
    p.info.PreviewWidth = zarumina::kMaxTicketSide;
    p.info.PreviewHeight = zarumina::kMaxTicketSide;
    p.info.RouteMax = 99999;
    p.info.BarcodeRouteScheme = 2;
    p.info.StopRangeFrom = 1;
    p.info.StopRangeTo = 301;
    const zarumina::TicketBox whole{0, 0, zarumina::kMaxTicketSide, zarumina::kMaxTicketSide};
    QString kanji;
    for (int i = 0; i < zarumina::kMaxTextLength; ++i)
        kanji += QChar(0x4E00 + (i * 37) % 20000);  // 256 different ideographs
    for (int i = 0; i < zarumina::kMaxElements; ++i) {
        TicketElement e;
        if (worst == kFilledBoxes) {
            e.kind = TicketElement::Kind::Frame;
            e.frame.box = whole;
            e.frame.width = 50;
            e.frame.color = static_cast<zarumina::TicketRgb>(i * 0x010101);
            e.frame.fill = 0xFFFFFF - e.frame.color;
        } else if (worst == kWideLines) {
            e.kind = TicketElement::Kind::Line;
            e.line = {0, i % 2 ? 2000 : 0, 2000, i % 2 ? 0 : 2000, 50, 0x000000};
        } else if (worst == kBarcodes && i < zarumina::kMaxBarcodes) {
            e.kind = TicketElement::Kind::Barcode;
            e.barcode.symbology = i % 2 ? zarumina::Symbology::Qr : zarumina::Symbology::Code128;
            e.barcode.box = whole;
            e.barcode.content = {zarumina::BarcodePart::Route, zarumina::BarcodePart::Ticket,
                                 zarumina::BarcodePart::Stop};
        } else {
            e.kind = TicketElement::Kind::Text;
            e.text.text = worst == kLargeTexts ? kanji.mid(i % 64 * 4, 4) : kanji;
            e.text.box = whole;
            if (worst == kOtherTexts) {
                e.text.text = kanji.mid(i) + kanji.left(i);
                for (QChar& c : e.text.text) c = QChar(c.unicode() + i * 7);
                e.text.box.width -= i * 4;
            }
            e.text.size = 400;
            e.text.bold = worst == kBoldMincho;
            e.text.face =
                worst == kBoldMincho ? zarumina::TicketFace::Mincho : zarumina::TicketFace::Gothic;
        }
        p.elements.push_back(e);
    }
    return p;
}

void BM_DrawWorstTicket(benchmark::State& state) {
    const TicketPlugin plugin = worstTicket(static_cast<Worst>(state.range(0)));
    QImage image(plugin.info.PreviewWidth, plugin.info.PreviewHeight, QImage::Format_RGB32);
    zarumina::TicketValues v;
    v.route = 12345;
    v.ticket = 321;
    v.row = 301;
    for (auto _ : state) {
        QPainter p(&image);
        zarumina::drawTicket(p, plugin, v);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawWorstTicket)
    ->ArgName("worst")
    ->DenseRange(kLongTexts, kBarcodes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
