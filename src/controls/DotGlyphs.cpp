/*
 * Turns a piece of text into an 18 x 18 dot pattern by printing it on a small image and reading
 * back the black pixels. GlyphCache::get() runs the chain on a miss: samplingFont() sets up the
 * font, renderSurface() prints, sampleDots() reads, and the result is kept for later calls.
 */
#include "controls/DotGlyphs.h"

#include <QPainter>
#include <bit>

#include "platform/Fonts.h"

namespace zarumina::chimei {

int DotPattern::count() const {
    int n = 0;
    for (uint32_t r : rows) n += std::popcount(r);
    return n;
}

QFont samplingFont(Face face, GlyphSize size, bool bold) {
    QFont f;
    f.setFamilies(fontFamilies(face == Face::Gothic ? kGothic : kMincho));
    f.setPixelSize(size == GlyphSize::Large ? kLargePixels : kSmallPixels);
    f.setBold(bold);
    if (bold) f.setStretch(kBoldStretch);
    // Crisp and the same on every screen: no smoothing, no hinting that depends on the
    // platform's settings.
    f.setStyleStrategy(
        static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

QImage renderSurface(const QString& text, Face face, GlyphSize size, bool bold, int margin) {
    const int side = kDotsPerCell + 2 * margin;
    QImage surface(side, side, QImage::Format_RGB32);
    surface.fill(Qt::white);
    // Empty text leaves the surface white, which samples to a pattern with no dots.
    if (text.isEmpty()) return surface;
    QPainter p(&surface);
    p.setFont(samplingFont(face, size, bold));
    p.setPen(Qt::black);
    const int baseline = size == GlyphSize::Large ? kLargeBaseline : kSmallBaseline;
    // The point given to drawText() is the left end of the baseline, not the top corner, so the
    // margin shifts both coordinates.
    p.drawText(QPoint(margin, margin + baseline), text);
    return surface;
}

DotPattern sampleDots(const QImage& surface, int margin) {
    DotPattern dots;
    // Format_RGB32 pixels read as QRgb carry 0xFF in the top byte, so black compares equal only
    // with it included.
    constexpr QRgb kBlack = 0xFF000000;
    for (int j = 0; j < kDotsPerCell; ++j) {
        const auto* line = reinterpret_cast<const QRgb*>(surface.constScanLine(margin + j));
        for (int i = 0; i < kDotsPerCell; ++i) {
            if (line[margin + i] == kBlack) dots.set(i, j);
        }
    }
    return dots;
}

// QHash may move its values when it grows, so use or copy the returned pattern before the next
// get() or clear().
const DotPattern& GlyphCache::get(const QString& text, Face face, GlyphSize size, bool bold) {
    QString key;
    key.reserve(text.size() + 1);
    // Packs face, size and bold into one leading character, "0" to "7": small bold Mincho is 1 + 2
    // + 4, "7". Its fixed length keeps it apart from the text.
    key += QChar(u'0' + (face == Face::Mincho ? 1 : 0) + (size == GlyphSize::Small ? 2 : 0) +
                 (bold ? 4 : 0));
    key += text;
    auto it = patterns_.constFind(key);
    if (it == patterns_.constEnd()) {
        it = patterns_.insert(key, sampleDots(renderSurface(text, face, size, bold)));
    }
    return *it;
}

}  // namespace zarumina::chimei
