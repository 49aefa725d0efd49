#include "controls/TicketDrawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <zint.h>

#include <algorithm>
#include <memory>

namespace zarumina {

namespace {

QColor colorOf(TicketRgb rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb | 0xFF000000u)); }

QRect rectOf(const TicketBox& b) { return {b.x, b.y, b.width, b.height}; }

QFont fontOf(const TicketText& e, int pixels) {
    QFont f(e.face == TicketFace::Mincho ? QStringLiteral("IPAMincho")
                                         : QStringLiteral("IPAGothic"));
    f.setPixelSize(pixels);
    f.setBold(e.bold);
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

Qt::Alignment alignmentOf(TextAlign a) {
    switch (a) {
        case TextAlign::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case TextAlign::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case TextAlign::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void drawText(QPainter& p, const TicketText& e, const QString& text) {
    if (text.isEmpty()) return;
    const QRect box = rectOf(e.box);
    p.save();
    p.setClipRect(box);
    p.setFont(fontOf(e, fittedTextPixels(e, text)));
    p.setPen(colorOf(e.color));
    p.drawText(box, static_cast<int>(alignmentOf(e.align) | Qt::TextSingleLine), text);
    p.restore();
}

void drawBarcode(QPainter& p, const TicketBarcode& e, const QString& content) {
    const BarcodeModules m = encodeBarcode(e.symbology, content);
    if (m.empty()) return;
    const QRect box = rectOf(e.box);
    const bool matrix = e.symbology == Symbology::Qr;
    // Whole pixels per module, so that every bar keeps its width; a quiet zone of four
    // modules (QR) or ten (linear codes) on each side where the box allows it.
    const int quiet = matrix ? 4 : 10;
    int unit = matrix ? std::min(box.width(), box.height()) / (m.columns + 2 * quiet)
                      : box.width() / (m.columns + 2 * quiet);
    if (unit < 1) unit = std::max(1, box.width() / std::max(1, m.columns));
    const int width = unit * m.columns;
    const int height = matrix ? unit * m.rows : box.height();
    const int x0 = box.x() + std::max(0, (box.width() - width) / 2);
    const int y0 = box.y() + std::max(0, (box.height() - height) / 2);
    p.save();
    p.setClipRect(box);
    const QColor dark = colorOf(e.color);
    for (int r = 0; r < m.rows; ++r) {
        for (int c = 0; c < m.columns; ++c) {
            if (!m.dark[static_cast<size_t>(r * m.columns + c)]) continue;
            if (matrix)
                p.fillRect(x0 + c * unit, y0 + r * unit, unit, unit, dark);
            else
                p.fillRect(x0 + c * unit, y0, unit, height, dark);
        }
        if (!matrix) break;  // a linear code: its one row spans the height
    }
    p.restore();
}

int zintSymbology(Symbology s) {
    switch (s) {
        case Symbology::Nw7:
            return BARCODE_CODABAR;
        case Symbology::Itf:
            return BARCODE_C25INTER;
        case Symbology::Code39:
            return BARCODE_CODE39;
        case Symbology::Code128:
            return BARCODE_CODE128;
        case Symbology::Qr:
            return BARCODE_QRCODE;
    }
    return BARCODE_CODE128;
}

}  // namespace

int fittedTextPixels(const TicketText& e, const QString& text) {
    int pixels = std::max(e.size, kMinTextPixels);
    while (pixels > kMinTextPixels) {
        const QFontMetrics fm(fontOf(e, pixels));
        if (fm.horizontalAdvance(text) <= e.box.width && fm.height() <= e.box.height) break;
        --pixels;
    }
    return pixels;
}

BarcodeModules encodeBarcode(Symbology symbology, const QString& content) {
    BarcodeModules out;
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> sym(ZBarcode_Create(),
                                                                   ZBarcode_Delete);
    if (!sym) return out;
    sym->symbology = zintSymbology(symbology);
    sym->input_mode = DATA_MODE;
    // NW-7 begins and ends with a start and stop character; A is the common choice.
    const QByteArray data =
        symbology == Symbology::Nw7 ? ("A" + content.toLatin1() + "A") : content.toUtf8();
    const int err =
        ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                        static_cast<int>(data.size()));
    if (err >= ZINT_ERROR || sym->rows < 1 || sym->width < 1) return out;
    out.rows = sym->rows;
    out.columns = sym->width;
    out.dark.resize(static_cast<size_t>(out.rows * out.columns));
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.columns; ++c)
            out.dark[static_cast<size_t>(r * out.columns + c)] =
                (sym->encoded_data[r][c >> 3] >> (c & 7)) & 1;
    return out;
}

void drawTicket(QPainter& p, const TicketPlugin& plugin, const TicketValues& values) {
    const QRect ticket(0, 0, plugin.info.PreviewWidth, plugin.info.PreviewHeight);
    p.save();
    p.setClipRect(ticket, Qt::IntersectClip);
    p.fillRect(ticket, colorOf(plugin.background));
    for (const TicketElement& e : plugin.elements) {
        switch (e.kind) {
            case TicketElement::Kind::Text:
                drawText(p, e.text, ticketTextOf(e.text, plugin, values));
                break;
            case TicketElement::Kind::Line:
                p.setPen(QPen(colorOf(e.line.color), e.line.width));
                p.drawLine(e.line.x1, e.line.y1, e.line.x2, e.line.y2);
                break;
            case TicketElement::Kind::Frame: {
                const QRect r = rectOf(e.frame.box);
                if (e.frame.fill) p.fillRect(r, colorOf(*e.frame.fill));
                const int w = std::min({e.frame.width, r.width() / 2, r.height() / 2});
                if (w > 0) {
                    // The outline lies inside the box: four bands of w pixels.
                    const QColor c = colorOf(e.frame.color);
                    p.fillRect(r.x(), r.y(), r.width(), w, c);
                    p.fillRect(r.x(), r.bottom() - w + 1, r.width(), w, c);
                    p.fillRect(r.x(), r.y(), w, r.height(), c);
                    p.fillRect(r.right() - w + 1, r.y(), w, r.height(), c);
                }
                break;
            }
            case TicketElement::Kind::Barcode:
                drawBarcode(p, e.barcode, barcodeContentOf(e.barcode, plugin.info, values));
                break;
        }
    }
    p.restore();
}

QImage renderTicket(const TicketPlugin& plugin, const TicketValues& values) {
    QImage image(std::max(1, plugin.info.PreviewWidth), std::max(1, plugin.info.PreviewHeight),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    drawTicket(p, plugin, values);
    return image;
}

}  // namespace zarumina
