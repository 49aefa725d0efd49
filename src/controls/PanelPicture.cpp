#include "controls/PanelPicture.h"

#include "platform/Fonts.h"
#include "platform/Pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zarumina {

namespace pixels {
// resources/built-in.png
extern const Pixels builtInPanel;
}  // namespace pixels

namespace {

constexpr int kW = 582, kPictureHeight = 291;
// Grid of the fare cells: column edges and row edges, centred on the cells and labels of
// the panel layout (cells 76 x 29 at lefts 59, 143, ...; labels 16 px above the cells).
constexpr int kColumnEdges[] = {55, 139, 224, 308, 392, 476, 560};
constexpr int kRowEdges[] = {104, 158, 212, 267};
constexpr int kCellLefts[] = {59, 143, 228, 312, 396, 479};
constexpr int kCellTops[] = {128, 182, 235};
constexpr int kRowPitch = 54;  // the rows past the third

int extraRows(int cells) { return std::max(0, (std::clamp(cells, 18, 48) + 5) / 6 - 3); }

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

QImage builtInPanelPicture(int zoom, qreal devicePixelRatio, int cells) {
    if (zoom == 1 && devicePixelRatio == 1 && extraRows(cells) == 0 &&
        pixels::builtInPanel.width == kW && pixels::builtInPanel.height == kPictureHeight)
        return carriedPicture(pixels::builtInPanel, QImage::Format_RGB32);
    return drawnPanelPicture(zoom, devicePixelRatio, cells);
}

QImage drawnPanelPicture(int zoom, qreal devicePixelRatio, int cells) {
    const int extra = extraRows(cells);
    const int h = kPictureHeight + extra * kRowPitch;
    const qreal scale = zoom * devicePixelRatio;
    QImage img(static_cast<int>(std::ceil(kW * scale)), static_cast<int>(std::ceil(h * scale)),
               QImage::Format_RGB32);
    img.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&img);
    p.scale(zoom, zoom);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // Light-grey rim around a black face.
    p.fillRect(QRect(0, 0, kW, h), QColor(0xC8, 0xC8, 0xC8));
    p.setPen(QColor(0x9A, 0x9A, 0x9A));
    p.drawRect(0, 0, kW - 1, h - 1);
    p.fillRect(QRect(4, 4, kW - 8, h - 8), Qt::black);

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

    // Fare grid: thin white lines between cells, a dim inset behind each digit row. Filled
    // as whole pixels of the 1x picture, so that at any zoom they cover exactly k times
    // their 1x pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor grid(0xE0, 0xE0, 0xE0);
    const int gridTop = kRowEdges[0], gridBottom = kRowEdges[3] + extra * kRowPitch;
    const int gridLeft = kColumnEdges[0], gridRight = kColumnEdges[6];
    for (int x : kColumnEdges) p.fillRect(QRect(x, gridTop, 1, gridBottom - gridTop + 1), grid);
    for (int y : kRowEdges) p.fillRect(QRect(gridLeft, y, gridRight - gridLeft + 1, 1), grid);
    for (int r = 1; r <= extra; ++r)
        p.fillRect(QRect(gridLeft, kRowEdges[3] + r * kRowPitch, gridRight - gridLeft + 1, 1),
                   grid);
    for (int row = 0; row < 3 + extra; ++row) {
        const int top = row < 3 ? kCellTops[row] : kCellTops[2] + (row - 2) * kRowPitch;
        for (int left : kCellLefts) {
            // A 1-pixel dark outline around a dimmer inset, 80 x 33 pixels in all.
            const QRect outline(left - 2, top - 2, 76 + 4, 29 + 4);
            p.fillRect(outline, QColor(0x30, 0x30, 0x30));
            p.fillRect(outline.adjusted(1, 1, -1, -1), QColor(0x14, 0x14, 0x14));
        }
    }
    p.end();
    return img;
}

}  // namespace zarumina
