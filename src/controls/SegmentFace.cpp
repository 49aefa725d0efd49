/*
 * Turns characters into seven-segment shapes and paints them into fixed-size cells. A character
 * becomes a bit mask, and bit i of the mask selects polygon i of the seven that the SegmentFace
 * constructor computes once from style and cell size. Painting goes through QPainter, or through
 * SegmentRuns, which rasterises the same polygons once at a whole scale and afterwards fills plain
 * pixel spans straight into an image. Both routes share drawCell, so they show the same shapes.
 * Mask bits, polygon order and run lists must therefore keep one numbering.
 */
#include "controls/SegmentFace.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zarumina {

namespace {

// Character -> lit segments. Letters that seven segments can only show in one shape use
// it for both cases; C/c, H/h, O/o and U/u have both shapes.
struct GlyphEntry {
    char16_t ch;
    uint8_t segments;
};

using S = SegmentFace;
// The bits have to follow the order in which the constructor fills shapes_: top, upper right,
// lower right, bottom, lower left, upper left, middle. A constant out of step lights the wrong bar
// in every glyph that uses it.
constexpr uint8_t kA = S::SegA, kB = S::SegB, kC = S::SegC, kD = S::SegD, kE = S::SegE,
                  kF = S::SegF, kG = S::SegG;

// Searched from the top by exact UTF-16 unit, so each case of a letter needs its own entry. A
// character without an entry, such as the space or K, stays dark.
constexpr GlyphEntry kGlyphs[] = {
    {u'0', kA | kB | kC | kD | kE | kF},
    {u'1', kB | kC},
    {u'2', kA | kB | kD | kE | kG},
    {u'3', kA | kB | kC | kD | kG},
    {u'4', kB | kC | kF | kG},
    {u'5', kA | kC | kD | kF | kG},
    {u'6', kA | kC | kD | kE | kF | kG},
    {u'7', kA | kB | kC},
    {u'8', S::AllSegments},
    {u'9', kA | kB | kC | kD | kF | kG},
    {u'-', kG},
    {u'_', kD},
    {u'=', kD | kG},
    {u'A', kA | kB | kC | kE | kF | kG},
    {u'a', kA | kB | kC | kE | kF | kG},
    {u'B', kC | kD | kE | kF | kG},
    {u'b', kC | kD | kE | kF | kG},
    {u'C', kA | kD | kE | kF},
    {u'c', kD | kE | kG},
    {u'D', kB | kC | kD | kE | kG},
    {u'd', kB | kC | kD | kE | kG},
    {u'E', kA | kD | kE | kF | kG},
    {u'e', kA | kD | kE | kF | kG},
    {u'F', kA | kE | kF | kG},
    {u'f', kA | kE | kF | kG},
    {u'G', kA | kC | kD | kE | kF},
    {u'g', kA | kC | kD | kE | kF},
    {u'H', kB | kC | kE | kF | kG},
    {u'h', kC | kE | kF | kG},
    {u'I', kE | kF},
    {u'i', kE | kF},
    {u'J', kB | kC | kD | kE},
    {u'j', kB | kC | kD | kE},
    {u'L', kD | kE | kF},
    {u'l', kD | kE | kF},
    {u'N', kC | kE | kG},
    {u'n', kC | kE | kG},
    {u'O', kA | kB | kC | kD | kE | kF},
    {u'o', kC | kD | kE | kG},
    {u'P', kA | kB | kE | kF | kG},
    {u'p', kA | kB | kE | kF | kG},
    {u'Q', kA | kB | kC | kF | kG},
    {u'q', kA | kB | kC | kF | kG},
    {u'R', kE | kG},
    {u'r', kE | kG},
    {u'S', kA | kC | kD | kF | kG},
    {u's', kA | kC | kD | kF | kG},
    {u'T', kD | kE | kF | kG},
    {u't', kD | kE | kF | kG},
    {u'U', kB | kC | kD | kE | kF},
    {u'u', kC | kD | kE},
    {u'Y', kB | kC | kD | kF | kG},
    {u'y', kB | kC | kD | kF | kG},
};

// Proportions of a face, in fractions of the cell unless named in pixels.
struct Proportions {
    double sideMargin;  // left and right, of the cell width
    double gap;         // pixels between neighbouring segments
    // At 0.1 a point 10 pixels higher lies 1 pixel further right; 0 skips the leaning step
    // altogether.
    double slant;       // horizontal shift per pixel upwards
};

Proportions proportionsOf(SegmentFace::Style style) {
    switch (style) {
        case SegmentFace::Style::Slanted:
            return {0.16, 1.0, 0.1};
        case SegmentFace::Style::Pointed:
            return {0.12, 1.0, 0.0};
        case SegmentFace::Style::Plain:
            break;
    }
    return {0.12, 1.0, 0.0};
}

// A bar along the centre line from p to q (horizontal or vertical), thickness t, with
// ends of the given kind. startInset/endInset move the ends inwards along the line.
enum class End { Square, Point };

// The direction is taken as rightwards or downwards, so p must be the left or upper end. A
// negative inset lengthens the bar beyond its end point.
QPolygonF bar(QPointF p, QPointF q, double t, End end, double startInset, double endInset) {
    const bool horizontal = p.y() == q.y();
    const QPointF dir = horizontal ? QPointF(1, 0) : QPointF(0, 1);
    const QPointF across = horizontal ? QPointF(0, t / 2) : QPointF(t / 2, 0);
    const QPointF a = p + dir * startInset;
    const QPointF b = q - dir * endInset;
    if (end == End::Square) return QPolygonF({a - across, b - across, b + across, a + across});
    const QPointF h = dir * (t / 2);
    // The tips lie at a and b and the full thickness is reached t/2 further in, so the shape needs
    // a length of at least t to keep its six corners in order.
    return QPolygonF({a, a + h - across, b - h - across, b, b - h + across, a + h + across});
}

}  // namespace

// Accepts any integer: 0, negative and unlisted numbers all give Plain, so a stored style needs no
// range check first.
SegmentFace::Style SegmentFace::styleFor(int degitStyle) {
    switch (degitStyle) {
        case 1:
            return Style::Slanted;
        case 2:
            return Style::Pointed;
        default:
            return Style::Plain;
    }
}

QString SegmentFace::faceName(Style style) {
    switch (style) {
        case Style::Slanted:
            return QStringLiteral("K_DegitB");
        case Style::Pointed:
            return QStringLiteral("K_DegitC");
        case Style::Plain:
            break;
    }
    return QStringLiteral("K_DegitA");
}

// A result of 0 means an unlit cell, and callers can't tell a space from an unknown character by
// it.
uint8_t SegmentFace::segmentsOf(QChar c) {
    for (const GlyphEntry& g : kGlyphs) {
        if (g.ch == c.unicode()) return g.segments;
    }
    return 0;
}

// Sizes below 4 are raised to 4, so the geometry must be computed from the members and not from
// the arguments. Worked example for Plain at 19 x 29: t = 3, x0 = 2, x1 = 17, y0 = 2, y1 = 27,
// midTop = 13.
SegmentFace::SegmentFace(Style style, int cellWidth, int cellHeight)
    : style_(style), cellWidth_(std::max(4, cellWidth)), cellHeight_(std::max(4, cellHeight)) {
    const Proportions pr = proportionsOf(style);
    const int w = cellWidth_, h = cellHeight_;
    // Whole pixels throughout, so that aliased edges fall on pixel boundaries.
    const double t = std::max(2.0, std::round(w * 0.16));
    const double g = pr.gap;
    const double x0 = std::max(1.0, std::round(w * pr.sideMargin));
    const double x1 = w - x0;
    const double y0 = std::max(1.0, std::round(h * 0.07));
    const double y1 = h - y0;
    // Rounding down keeps the middle bar on whole rows. At height 30 with t = 3 the free space is
    // 23, so midTop = 2 + 11 = 13 and the lower half gets the odd row.
    const double midTop = y0 + std::floor((y1 - y0 - t) / 2);

    // Centre lines of the outer frame and the middle bar.
    const double xl = x0 + t / 2, xr = x1 - t / 2;
    // Centre lines sit half a thickness inside the frame. With t = 3 they fall on half pixels (yt
    // = 3.5), which puts the edges of a bar on whole ones (2 and 5).
    const double yt = y0 + t / 2, ym = midTop + t / 2, yb = y1 - t / 2;
    const QPointF tl(xl, yt), tr(xr, yt), ml(xl, ym), mr(xr, ym), bl(xl, yb), br(xr, yb);

    switch (style) {
        case Style::Plain: {
            // The verticals run into the outer corners; the bars sit between them.
            const double barInset = t / 2 + g;
            shapes_[0] = bar(tl, tr, t, End::Square, barInset, barInset);
            shapes_[6] = bar(ml, mr, t, End::Square, barInset, barInset);
            shapes_[3] = bar(bl, br, t, End::Square, barInset, barInset);
            // The negative inset undoes the t/2 between centre line and frame. In the 19 x 29
            // example the upper verticals run from 3.5 - 1.5 = 2 to 14.5 - 2.5 = 12, one pixel
            // short of the middle bar at 13.
            const double outer = -t / 2, middle = t / 2 + g;
            shapes_[5] = bar(tl, ml, t, End::Square, outer, middle);
            shapes_[1] = bar(tr, mr, t, End::Square, outer, middle);
            shapes_[4] = bar(ml, bl, t, End::Square, middle, outer);
            shapes_[2] = bar(mr, br, t, End::Square, middle, outer);
            break;
        }
        case Style::Slanted: {
            // Outer edges reach the corners, cut on the diagonals; the ends at the middle
            // bar are pointed. Leaned afterwards.
            const double mt = midTop, mb = midTop + t;
            // The cut of this bar is shifted right by g and that of the upper left vertical down
            // by g, so the two parallel diagonals stay 2g apart measured along a row.
            shapes_[0] =
                QPolygonF({{x0 + g, y0}, {x1 - g, y0}, {x1 - t - g, y0 + t}, {x0 + t + g, y0 + t}});
            shapes_[3] =
                QPolygonF({{x0 + t + g, y1 - t}, {x1 - t - g, y1 - t}, {x1 - g, y1}, {x0 + g, y1}});
            shapes_[5] = QPolygonF(
                {{x0, y0 + g}, {x0 + t, y0 + t + g}, {x0 + t, mt - g}, {xl, ym - g}, {x0, mt - g}});
            shapes_[1] = QPolygonF(
                {{x1, y0 + g}, {x1, mt - g}, {xr, ym - g}, {x1 - t, mt - g}, {x1 - t, y0 + t + g}});
            shapes_[4] = QPolygonF(
                {{x0, mb + g}, {xl, ym + g}, {x0 + t, mb + g}, {x0 + t, y1 - t - g}, {x0, y1 - g}});
            shapes_[2] = QPolygonF(
                {{x1, mb + g}, {x1, y1 - g}, {x1 - t, y1 - t - g}, {x1 - t, mb + g}, {xr, ym + g}});
            shapes_[6] = bar(ml, mr, t, End::Point, g, g);
            break;
        }
        // Each tip stops g short of its joint, so two segments in one line, such as upper and
        // lower right, face each other across 2g.
        case Style::Pointed: {
            // Every segment a hexagon, the points meeting at the joints.
            shapes_[0] = bar(tl, tr, t, End::Point, g, g);
            shapes_[1] = bar(tr, mr, t, End::Point, g, g);
            shapes_[2] = bar(mr, br, t, End::Point, g, g);
            shapes_[3] = bar(bl, br, t, End::Point, g, g);
            shapes_[4] = bar(ml, bl, t, End::Point, g, g);
            shapes_[5] = bar(tl, ml, t, End::Point, g, g);
            shapes_[6] = bar(ml, mr, t, End::Point, g, g);
            break;
        }
    }

    // Has to follow the switch, since it moves finished corners. At height 29 the top edge (y = 2)
    // moves 1.25 right and the bottom edge (y = 27) 1.25 left, while the middle row stays put.
    if (pr.slant != 0.0) {
        // Lean right about the cell's middle row: x moves by slant per pixel upwards.
        const double yc = h / 2.0;
        for (QPolygonF& shape : shapes_) {
            for (QPointF& p : shape) p.rx() += pr.slant * (yc - p.y());
        }
    }
}

// origin is the top left corner of the first cell. Unlit characters still take up their cell: at
// width 19 and extraSpacing 2 the cells start 0, 21 and 42 pixels along.
void SegmentFace::drawText(QPainter& painter, QPoint origin, QStringView text, const QColor& color,
                           int extraSpacing) const {
    QPoint cell = origin;
    for (QChar c : text) {
        drawCell(painter, cell, segmentsOf(c), color);
        cell.rx() += cellWidth_ + extraSpacing;
    }
}

// cellOrigin is in the painter's current coordinates, so a scale set by the caller enlarges the
// polygons themselves. The painter's state is restored on return.
void SegmentFace::drawCell(QPainter& painter, QPoint cellOrigin, uint8_t segments,
                           const QColor& color) const {
    if (segments == 0) return;
    painter.save();
    // Without antialiasing each pixel is either the full colour or untouched. SegmentRuns and
    // probe() rely on this when they compare pixels with pure white.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // An outline would thicken every polygon and eat into the one-pixel gaps.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.translate(cellOrigin);
    for (int i = 0; i < kSegmentCount; ++i) {
        if (segments & (1u << i)) painter.drawPolygon(shapes_[static_cast<size_t>(i)]);
    }
    painter.restore();
}

// The face is only read here; the runs hold for its style and size at this scale, so a change of
// any of these needs a new SegmentRuns.
SegmentRuns::SegmentRuns(const SegmentFace& face, int scale)
    : style_(face.style()),
      advance_(face.advance()),
      cellHeight_(face.cellHeight()),
      scale_(std::max(1, scale)) {
    // Each segment rasterised on its own into a surface with a margin of a whole cell on
    // every side (a leaning face reaches a little beyond its cell), read back as runs.
    const int margin = std::max(advance_, cellHeight_) * scale_;
    QImage mask(advance_ * scale_ + 2 * margin, cellHeight_ * scale_ + 2 * margin,
                QImage::Format_RGB32);
    const QRgb on = qRgb(255, 255, 255);
    for (int i = 0; i < SegmentFace::kSegmentCount; ++i) {
        mask.fill(Qt::black);
        {
            // The inner block ends the painter before the pixels are read and before the next
            // round refills the mask.
            QPainter p(&mask);
            p.translate(margin, margin);
            // Scaling the polygons, not a finished bitmap, gives slanted and pointed edges finer
            // steps at larger scales.
            p.scale(scale_, scale_);
            face.drawCell(p, {0, 0}, static_cast<uint8_t>(1u << i), QColor::fromRgb(on));
        }
        std::vector<Run>& runs = runs_[static_cast<size_t>(i)];
        for (int y = 0; y < mask.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
            for (int x = 0; x < mask.width();) {
                if (line[x] != on) {
                    ++x;
                    continue;
                }
                const int from = x;
                while (x < mask.width() && line[x] == on) ++x;
                // Stored relative to the cell's origin, with x1 one past the last pixel. Parts of
                // a leaning face outside the cell can give negative values or values beyond its
                // width.
                runs.push_back({y - margin, from - margin, x - margin});
            }
        }
    }
}

// origin counts image pixels, already scaled, since no painter transform or device pixel ratio
// applies here. The image must have 32-bit pixels, because rows are written as QRgb.
void SegmentRuns::fill(QImage& image, QPoint origin, uint8_t segments, QRgb color) const {
    const int width = image.width(), height = image.height();
    // Forces full alpha, so the colour replaces what is there and is never blended.
    const QRgb pixel = 0xFF000000u | color;
    for (int i = 0; i < SegmentFace::kSegmentCount; ++i) {
        if ((segments & (1u << i)) == 0) continue;
        for (const Run& r : runs_[static_cast<size_t>(i)]) {
            const int y = origin.y() + r.y;
            if (y < 0 || y >= height) continue;
            // Clips to the image: a run from -2 to 3 fills pixels 0 to 2, and one wholly outside
            // is skipped by the test below.
            const int x0 = std::max(0, origin.x() + r.x0);
            const int x1 = std::min(width, origin.x() + r.x1);
            if (x0 >= x1) continue;
            // scanLine() detaches an image that shares its pixels, so other copies of it keep
            // their old content.
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(line + x0, line + x1, pixel);
        }
    }
}

// Finds the pixel nearest the segment's centre that no other segment covers, in cell coordinates.
// Returns (-1, -1) for an index outside 0..6 or when no such pixel exists. Each call rasterises
// all seven segments anew.
QPoint SegmentFace::probe(int segment) const {
    if (segment < 0 || segment >= kSegmentCount) return {-1, -1};
    // Rasterise every segment on its own and keep the pixels only this one covers.
    std::array<QImage, kSegmentCount> masks;
    for (int i = 0; i < kSegmentCount; ++i) {
        QImage& m = masks[static_cast<size_t>(i)];
        m = QImage(cellWidth_, cellHeight_, QImage::Format_RGB32);
        m.fill(Qt::black);
        QPainter p(&m);
        drawCell(p, {0, 0}, static_cast<uint8_t>(1u << i), Qt::white);
    }
    // Taken from the finished polygon, so for a leaning style the centre includes the lean.
    const QPointF centre = shapes_[static_cast<size_t>(segment)].boundingRect().center();
    QPoint best(-1, -1);
    double bestDistance = std::numeric_limits<double>::max();
    for (int y = 0; y < cellHeight_; ++y) {
        for (int x = 0; x < cellWidth_; ++x) {
            bool mine = false, others = false;
            for (int i = 0; i < kSegmentCount; ++i) {
                const bool lit = masks[static_cast<size_t>(i)].pixel(x, y) == qRgb(255, 255, 255);
                (i == segment ? mine : others) |= lit;
            }
            if (!mine || others) continue;
            // Measured from the pixel's middle, hence the 0.5. On equal distances the strict
            // comparison below keeps the first found, the upper and then the left one.
            const double d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
            if (d < bestDistance) {
                bestDistance = d;
                best = {x, y};
            }
        }
    }
    return best;
}

}  // namespace zarumina
