#include "controls/PanelPicture.h"

#include "platform/Fonts.h"

#include <QPainter>
#include <QPainterPath>

namespace zarumina {
namespace {

constexpr int kW = 582, kH = 291;
// Grid of the fare cells: column edges and row edges, centred on the cells and labels of
// the panel layout (cells 76 x 29 at lefts 59, 143, ...; labels 16 px above the cells).
constexpr int kColumnEdges[] = {55, 139, 224, 308, 392, 476, 560};
constexpr int kRowEdges[] = {104, 158, 212, 267};
constexpr int kCellLefts[] = {59, 143, 228, 312, 396, 479};
constexpr int kCellTops[] = {128, 182, 235};

void drawArrow(QPainter& p) {
    // White-outlined arrow pointing at the stop-name window, with 次は inside.
    QPainterPath arrow;
    arrow.moveTo(12, 27);
    arrow.lineTo(76, 27);
    arrow.lineTo(76, 17);
    arrow.lineTo(103, 45);
    arrow.lineTo(76, 73);
    arrow.lineTo(76, 63);
    arrow.lineTo(12, 63);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(24, 24, 24));
    p.drawPath(arrow);
    p.setPen(Qt::white);
    p.setFont(systemFont(kGothic, 15, true));
    p.drawText(QRect(14, 27, 66, 36), Qt::AlignCenter, QStringLiteral("次は"));
}

}  // namespace

QImage builtInPanelPicture() {
    QImage img(kW, kH, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // Light-grey rim around a black face.
    p.fillRect(img.rect(), QColor(0xC8, 0xC8, 0xC8));
    p.setPen(QColor(0x9A, 0x9A, 0x9A));
    p.drawRect(0, 0, kW - 1, kH - 1);
    p.fillRect(QRect(4, 4, kW - 8, kH - 8), Qt::black);

    drawArrow(p);

    // Grey window behind the stop-name line (the line covers 109,17 432 x 56).
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 2));
    p.setBrush(QColor(0x40, 0x40, 0x40));
    p.drawRect(QRect(106, 14, 438, 62));

    // Left column: 整理券 and 運 / 賃.
    p.setPen(Qt::white);
    p.setFont(systemFont(kGothic, 9, true));
    p.drawText(QRect(6, 106, 48, 18), Qt::AlignCenter, QStringLiteral("整理券"));
    p.setFont(systemFont(kGothic, 28, true));
    p.drawText(QRect(6, 140, 48, 50), Qt::AlignCenter, QStringLiteral("運"));
    p.drawText(QRect(6, 205, 48, 50), Qt::AlignCenter, QStringLiteral("賃"));

    // Fare grid: thin white lines between cells, a dim inset behind each digit row.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    for (int x : kColumnEdges) p.drawLine(x, kRowEdges[0], x, kRowEdges[3]);
    for (int y : kRowEdges) p.drawLine(kColumnEdges[0], y, kColumnEdges[6], y);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.setBrush(QColor(0x14, 0x14, 0x14));
    for (int top : kCellTops)
        for (int left : kCellLefts) p.drawRect(QRect(left - 2, top - 2, 76 + 3, 29 + 3));
    p.end();
    return img;
}

}  // namespace zarumina
