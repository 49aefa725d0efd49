#pragma once
// The three seven-segment faces of the digit cells, drawn as polygons (no font files):
//   Plain   "K_DegitA"  upright bars with square ends; the verticals own the corners
//   Slanted "K_DegitB"  the fare display's face: leaning right, the outer segments cut
//                       on the diagonals at the corners (a bevelled frame), a pointed bar
//                       in the middle
//   Pointed "K_DegitC"  upright hexagonal segments whose points meet at the joints
//
// Every character takes one cell of the same advance (the cell width), "8" lights every
// segment that any character can light, and " " (like any character without a glyph)
// lights nothing. Drawing is aliased, so a cell holds only the given colour and whatever
// lay under it: the glyph of a character exactly covers the same segments of the "8"
// drawn beneath it.
//
// Segments are named as usual:
//      aaa
//     f   b
//      ggg
//     e   c
//      ddd

#include <QColor>
#include <QPoint>
#include <QPolygonF>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QImage;
class QPainter;

namespace zarumina {

class SegmentFace {
public:
    enum class Style { Plain, Slanted, Pointed };

    // Bit i stands for segment "abcdefg"[i].
    enum Segment : uint8_t {
        SegA = 1 << 0,
        SegB = 1 << 1,
        SegC = 1 << 2,
        SegD = 1 << 3,
        SegE = 1 << 4,
        SegF = 1 << 5,
        SegG = 1 << 6,
        AllSegments = 0x7F,
    };
    static constexpr int kSegmentCount = 7;

    // The face of a DegitStyle: 1 Slanted, 2 Pointed, any other value Plain.
    static Style styleFor(int degitStyle);
    // "K_DegitA", "K_DegitB" or "K_DegitC".
    static QString faceName(Style style);

    // Segments lit by c: the digits, '-', '_', '=' and the letters that seven segments can
    // show (A b C c d E F G H h I J L n O o P q r S t U u y; a letter with one shape in
    // either case is drawn so in both cases). 0 for ' ' and every other character.
    static uint8_t segmentsOf(QChar c);

    // A face for cells of cellWidth x cellHeight pixels; both at least 4.
    SegmentFace(Style style, int cellWidth, int cellHeight);

    Style style() const { return style_; }
    // Horizontal distance between the origins of neighbouring cells, in pixels.
    int advance() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }

    // Draws text cell by cell from origin (the top-left corner of its first cell), each
    // character advance() + extraSpacing pixels right of the previous one.
    void drawText(QPainter& painter, QPoint origin, QStringView text, const QColor& color,
                  int extraSpacing = 0) const;
    // Draws the given segments of one cell whose top-left corner is cellOrigin.
    void drawCell(QPainter& painter, QPoint cellOrigin, uint8_t segments,
                  const QColor& color) const;

    // A pixel of the cell (relative to its top-left corner) that segment i (0 = a .. 6 = g)
    // covers and no other segment does, as near the segment's middle as possible. Lets a
    // caller read back which segments of a drawn cell are lit.
    QPoint probe(int segment) const;

private:
    Style style_;
    int cellWidth_;
    int cellHeight_;
    std::array<QPolygonF, kSegmentCount> shapes_;
};

// The segments of one face at a whole scale (device pixels per pixel of the face) as runs
// of pixels, for drawing a row of cells without a painter: the pixels are those that
// drawCell() fills through a painter scaled so, for a cell at any whole device pixel.
// A row of fare cells changes all its values at every step; filling runs costs a small
// part of rasterising the polygons again for every cell.
class SegmentRuns {
public:
    SegmentRuns(const SegmentFace& face, int scale);

    SegmentFace::Style style() const { return style_; }
    int advance() const { return advance_; }
    int cellHeight() const { return cellHeight_; }
    int scale() const { return scale_; }

    // Fills the given segments of the cell whose top-left corner is the device pixel
    // origin of image (a 32-bit image), in color; what falls outside image is cut.
    void fill(QImage& image, QPoint origin, uint8_t segments, QRgb color) const;

private:
    struct Run {
        int y, x0, x1;  // relative to the cell's corner, x1 one past the last pixel
    };
    SegmentFace::Style style_;
    int advance_;
    int cellHeight_;
    int scale_;
    std::array<std::vector<Run>, SegmentFace::kSegmentCount> runs_;
};

}  // namespace zarumina
