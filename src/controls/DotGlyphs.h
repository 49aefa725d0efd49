#pragma once
// Glyphs of the stop-name line sampled into 18 x 18 dot patterns.
//
// A character is printed black on white, without antialiasing, on a sampling surface; a
// dot is lit where the surface pixel is pure black. The IPA faces at the nominal 19 pixels
// of 14 points are one or two pixels wider and taller than the 18 x 18 grid, so the sizes
// below are chosen to keep every JIS X 0208 kana and level-1 kanji of both faces inside
// it while using its full height:
//
//   size          pixels  baseline  use
//   Large (14 pt)    18       16    the name's characters, "次", the same-size "は"
//   Small (12 pt)    15       17    the small "は": its top about 4 rows lower than a
//                                   large glyph's, standing on the large one's bottom line
//
// Bold is the faces' synthesized bold, narrowed to 94 % so that the emboldened strokes
// still fit the 18 columns.

#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

#include "controls/ChimeiLayout.h"

namespace zarumina::chimei {

enum class GlyphSize { Large, Small };

inline constexpr int kLargePixels = 18;
inline constexpr int kLargeBaseline = 16;
inline constexpr int kSmallPixels = 15;
inline constexpr int kSmallBaseline = 17;
inline constexpr int kBoldStretch = 94;

// 18 x 18 dots; bit i of rows[j] is the dot in column i, row j.
struct DotPattern {
    std::array<uint32_t, kDotsPerCell> rows{};

    bool lit(int i, int j) const { return (rows[j] >> i) & 1u; }
    void set(int i, int j) { rows[j] |= 1u << i; }
    int count() const;
    bool empty() const { return count() == 0; }
    bool operator==(const DotPattern&) const = default;
};

// The font the sampling surface prints with.
QFont samplingFont(Face face, GlyphSize size, bool bold);

// The sampling surface after printing text, with margin extra pixels on every side so
// that ink falling outside the 18 x 18 area can be seen: the sampled area is the square
// (margin, margin) .. (margin + 17, margin + 17). White background, black text.
QImage renderSurface(const QString& text, Face face, GlyphSize size, bool bold, int margin = 0);

// Dots of the sampled area of a surface rendered with that margin: pure black pixels only.
DotPattern sampleDots(const QImage& surface, int margin = 0);

// Sampled patterns by text, face, size and bold. Not shared between controls.
class GlyphCache {
public:
    const DotPattern& get(const QString& text, Face face, GlyphSize size, bool bold);
    qsizetype size() const { return patterns_.size(); }
    void clear() { patterns_.clear(); }

private:
    QHash<QString, DotPattern> patterns_;
};

}  // namespace zarumina::chimei
