#include "controls/TicketDrawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <zint.h>

#include <algorithm>
#include <cstdlib>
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
    f.setHintingPreference(QFont::PreferNoHinting);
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

// What is left of one ticket's bounds while its elements are drawn, in the order of the
// file. spend() takes an element's cost when it fits in what is left.
struct Budget {
    qint64 characters = kMaxTicketCharacters;
    qint64 textArea = kMaxTicketTextArea;
    qint64 paintedArea = kMaxTicketPaintedArea;

    static bool spend(qint64& left, qint64 cost) {
        if (cost > left) return false;
        left -= cost;
        return true;
    }
};

qint64 areaOf(const TicketBox& b) { return qint64(b.width) * b.height; }

void drawText(QPainter& p, const TicketText& e, QString text, Budget& budget) {
    // A stop name from the fare data can be far longer than a fixed text may be; what a
    // box shows of it is its first kMaxTextLength characters, like any text.
    text.truncate(kMaxTextLength);
    if (text.isEmpty() || !Budget::spend(budget.characters, text.size())) return;
    const QFont font = fontOf(e, fittedTextPixels(e, text));
    // The part of the box the text covers: what drawing its glyphs costs, for large sizes
    // most of all (Qt draws glyphs above 64 pixels as outlines, not from its cache).
    const QFontMetrics fm(font);
    const qint64 covered = qint64(std::min(fm.horizontalAdvance(text), e.box.width)) *
                           std::min(fm.height(), e.box.height);
    if (!Budget::spend(budget.textArea, covered)) return;
    const QRect box = rectOf(e.box);
    p.save();
    p.setClipRect(box);
    p.setFont(font);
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
    const int top = std::max(e.size, kMinTextPixels);
    // The largest size at which the text fits, estimated from the text measured at one
    // size and checked at the estimate. Widths and heights grow nearly in proportion to
    // the size, so the estimate is right or a pixel off. Each measure at a size of its own
    // loads the glyphs at that size; the reference size is the same for every text of a
    // face, so one measure in two comes from what earlier texts loaded.
    auto estimate = [&](int pixels) {
        const QFontMetricsF fm(fontOf(e, pixels));
        const qreal w = fm.horizontalAdvance(text);
        const qreal scale =
            std::min(w > 0 ? e.box.width / w : qreal(top), e.box.height / fm.height());
        return std::clamp(static_cast<int>(pixels * scale), kMinTextPixels - 1, top);
    };
    auto fits = [&](int pixels) {
        const QFontMetricsF fm(fontOf(e, pixels));
        return fm.horizontalAdvance(text) <= e.box.width && fm.height() <= e.box.height;
    };
    constexpr int kReferencePixels = 64;
    const int guess = std::max(estimate(kReferencePixels), kMinTextPixels);
    int fitting = kMinTextPixels - 1, tooLarge = top + 1;  // fitting < answer < tooLarge
    if (fits(guess)) {
        if (guess == top || !fits(guess + 1)) return guess;
        fitting = guess + 1;
    } else {
        // Once more from the width at the estimate, then by bisection.
        tooLarge = guess;
        const int second = std::min(estimate(guess), guess - 1);
        if (second >= kMinTextPixels) (fits(second) ? fitting : tooLarge) = second;
    }
    while (tooLarge - fitting > 1) {
        const int mid = fitting + (tooLarge - fitting) / 2;
        (fits(mid) ? fitting : tooLarge) = mid;
    }
    return std::max(fitting, kMinTextPixels);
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
    Budget budget;
    for (const TicketElement& e : plugin.elements) {
        switch (e.kind) {
            case TicketElement::Kind::Text:
                drawText(p, e.text, ticketTextOf(e.text, plugin, values), budget);
                break;
            case TicketElement::Kind::Line: {
                const TicketLine& l = e.line;
                const qint64 length = std::max(std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1)) + 1;
                if (!Budget::spend(budget.paintedArea, length * l.width)) break;
                p.setPen(QPen(colorOf(l.color), l.width));
                p.drawLine(l.x1, l.y1, l.x2, l.y2);
                break;
            }
            case TicketElement::Kind::Frame: {
                // The outline lies inside the box: four bands of its width, which meet
                // and cover the box where it is less than twice as wide or high.
                const QRect r = rectOf(e.frame.box);
                const int across = std::min(e.frame.width, r.height());  // top, bottom
                const int down = std::min(e.frame.width, r.width());     // left, right
                const qint64 outline =
                    areaOf(e.frame.box) - qint64(std::max(0, r.width() - 2 * down)) *
                                              std::max(0, r.height() - 2 * across);
                if (!Budget::spend(budget.paintedArea,
                                   (e.frame.fill ? areaOf(e.frame.box) : 0) + outline))
                    break;
                if (e.frame.fill) p.fillRect(r, colorOf(*e.frame.fill));
                if (e.frame.width > 0) {
                    const QColor c = colorOf(e.frame.color);
                    p.fillRect(r.x(), r.y(), r.width(), across, c);
                    p.fillRect(r.x(), r.bottom() - across + 1, r.width(), across, c);
                    p.fillRect(r.x(), r.y(), down, r.height(), c);
                    p.fillRect(r.right() - down + 1, r.y(), down, r.height(), c);
                }
                break;
            }
            case TicketElement::Kind::Barcode:
                if (!Budget::spend(budget.paintedArea, areaOf(e.barcode.box))) break;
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
