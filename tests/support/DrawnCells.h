#pragma once
// What a drawn fare cell shows, read back from its pixels by the usual seven-segment
// shapes (SevenSegments.h), not from the control's own state.

#include "support/SevenSegments.h"

#include "controls/K_Degit.h"
#include "controls/SegmentFace.h"
#include "platform/Color.h"

#include <QImage>

#include <string>

namespace zarumina::test {

// The character each digit's lit segments form in a picture of cell d, left to right
// (' ' a dark digit, '!' a segment neither lit nor unlit: the background, a stray colour,
// so a missing dark "8" underneath shows too).
inline std::string readFace(const QImage& image, const K_Degit& d) {
    const K_Degit::Geometry g = K_Degit::geometry(d.DegitSize());
    const SegmentFace face(SegmentFace::styleFor(d.DegitStyle()), g.cellWidth, g.height);
    const QRgb lit = toQColor(d.DegitForeColor()).rgb();
    const QRgb unlit = toQColor(d.BaseForeColor()).rgb();
    std::string out;
    for (int cell = 0; cell < d.Keta(); ++cell) {
        uint8_t segments = 0;
        bool stray = false;
        for (int s = 0; s < SegmentFace::kSegmentCount; ++s) {
            const QRgb c = image.pixel(face.probe(s) + QPoint(cell * g.cellWidth, 0)) | 0xFF000000u;
            if (c == lit)
                segments |= static_cast<uint8_t>(1u << s);
            else if (c != unlit)
                stray = true;
        }
        out += stray ? '!' : readSevenSegments(segments);
    }
    return out;
}

// What cell d shows on screen now.
inline std::string drawn(K_Degit& d) { return readFace(d.grab().toImage(), d); }

}  // namespace zarumina::test
