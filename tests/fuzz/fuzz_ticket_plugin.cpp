// Fuzzes the ticket plugin reader and drawing: arbitrary bytes never crash the reader, a
// refusal says why and points at a line that exists, and a plugin it accepts keeps every
// element inside the ticket, codes only digits in its bar codes, and draws a ticket of
// exactly its size.
#include "controls/TicketDrawing.h"
#include "data/TicketPlugin.h"
#include "platform/Fonts.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

bool inside(const zarumina::TicketBox& b, const zarumina::PluginInfo& i) {
    return b.x >= 0 && b.y >= 0 && b.width >= 1 && b.height >= 1 &&
           b.x + b.width <= i.PreviewWidth && b.y + b.height <= i.PreviewHeight;
}

}  // namespace

// The application lives until the process ends, and Qt's platform keeps its font caches
// to the end too: what is still allocated then is not a leak of the reader or drawing.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

// The drawing needs the fonts of a GUI application, on the offscreen platform.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    zarumina::installFontSubstitutions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zarumina;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TicketPluginRead r = readTicketPlugin(bytes);
    if (!r.ok()) {
        require(!r.error.reason.isEmpty());
        require(r.error.line >= 0 && r.error.line <= bytes.count('\n') + bytes.count('\r') + 1);
        return 0;
    }
    const TicketPlugin& p = *r.plugin;
    require(p.info.PreviewWidth >= 1 && p.info.PreviewWidth <= kMaxTicketSide);
    require(p.info.PreviewHeight >= 1 && p.info.PreviewHeight <= kMaxTicketSide);
    require(p.info.CompanyCount == p.companies.size());
    TicketValues v;
    v.stopName = QStringLiteral("駅前");
    v.date = QStringLiteral("12-31-2009");
    v.time = QStringLiteral("08:05:09");
    v.route = 12;
    v.ticket = 5;
    v.row = 3;
    v.company = 0;
    for (const TicketElement& e : p.elements) {
        switch (e.kind) {
            case TicketElement::Kind::Text:
                require(inside(e.text.box, p.info));
                (void)ticketTextOf(e.text, p, v);
                break;
            case TicketElement::Kind::Frame:
                require(inside(e.frame.box, p.info));
                break;
            case TicketElement::Kind::Barcode: {
                require(inside(e.barcode.box, p.info));
                const QString content = barcodeContentOf(e.barcode, p.info, v);
                require(!content.isEmpty());
                for (QChar c : content) require(c >= u'0' && c <= u'9');
                break;
            }
            case TicketElement::Kind::Line:
                require(e.line.x1 <= p.info.PreviewWidth && e.line.x2 <= p.info.PreviewWidth);
                require(e.line.y1 <= p.info.PreviewHeight && e.line.y2 <= p.info.PreviewHeight);
                break;
        }
    }
    const QImage ticket = renderTicket(p, v);
    require(ticket.width() == p.info.PreviewWidth && ticket.height() == p.info.PreviewHeight);
    return 0;
}
