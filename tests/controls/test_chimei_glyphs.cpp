// Sampling the IPA faces into 18 x 18 dot patterns: every kana and level-1 kanji fits the
// grid, crisply, and uses its height.
#include <gtest/gtest.h>

#include "support/RowNames.h"

#include <QFontInfo>
#include <vector>

#include "controls/DotGlyphs.h"
#include "platform/Cp932.h"

namespace zarumina::chimei {
namespace {

using zarumina::test::PrintTo;

// JIS X 0208 hiragana, katakana and level-1 kanji by their Shift-JIS codes.
std::vector<QString> kanaAndLevel1Kanji() {
    // Walks the code ranges in numeric order and skips the values that cannot be a second byte:
    // below 0x40, 0x7F and above 0xFC. For katakana, 0x8340 to 0x8396 are 87 codes, less 0x837F,
    // which leaves 86.
    std::vector<QString> out;
    auto add = [&](int from, int to) {
        for (int code = from; code <= to; ++code) {
            const int trail = code & 0xFF;
            if (trail < 0x40 || trail == 0x7F || trail > 0xFC) continue;
            const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(trail)};
            const QByteArrayView view(bytes, 2);
            // Codes in the range without a character are dropped here, before decoding, so they do
            // not enter the list as replacement characters.
            if (!cp932::isValid(view)) continue;
            const QString ch = cp932::decode(view);
            if (ch.size() == 1) out.push_back(ch);
        }
    };
    add(0x829F, 0x82F1);
    add(0x8340, 0x8396);
    add(0x889F, 0x9872);
    return out;
}

// One face, size and weight, under which the whole character list is drawn.
struct FaceSize {
    const char* name;
    Face face;
    GlyphSize size;
    bool bold;
};

class Coverage : public ::testing::TestWithParam<FaceSize> {};

TEST_P(Coverage, EveryKanaAndLevel1KanjiFitsTheGridCrisplyAndUsesItsHeight) {
    const FaceSize& p = GetParam();
    // Built once and shared by the eight parameter rows.
    static const std::vector<QString> chars = kanaAndLevel1Kanji();
    // Hiragana, katakana and level-1 kanji. The exact count guards the loop below: with an empty
    // or shortened list most of its checks would pass without proving anything.
    ASSERT_EQ(chars.size(), 83u + 86u + 2965u);

    // The surface gets a border of 8 pixels round the grid, so ink that overhangs the cell is seen
    // and counted instead of being cut off at the edge.
    constexpr int kMargin = 8;
    constexpr QRgb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
    int tallest = 0;
    int outside = 0, grey = 0, blank = 0;
    QString firstOutside;
    for (const QString& ch : chars) {
        const QImage s = renderSurface(ch, p.face, p.size, p.bold, kMargin);
        // Start values outside the real range. A glyph without ink keeps bottom at -1, counts as
        // blank, and gives a height of -1 - 99 + 1 = -99, which cannot raise the tallest.
        int top = 99, bottom = -1;
        for (int y = 0; y < s.height(); ++y) {
            for (int x = 0; x < s.width(); ++x) {
                const QRgb v = s.pixel(x, y);
                // Sampling takes pure black only, so a smoothed pixel would be a lost dot. It is
                // counted here and then left out of the height.
                if (v != kBlack && v != kWhite) ++grey;
                if (v != kBlack) continue;
                const bool inside = x >= kMargin && x < kMargin + kDotsPerCell && y >= kMargin &&
                                    y < kMargin + kDotsPerCell;
                if (!inside) {
                    // Only the first offending character is kept for the message; the count goes
                    // on.
                    if (outside++ == 0) firstOutside = ch;
                }
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (bottom < 0) ++blank;
        tallest = std::max(tallest, bottom - top + 1);
    }
    EXPECT_EQ(outside, 0) << "first glyph with ink outside the grid: "
                          << firstOutside.toStdString();
    EXPECT_EQ(grey, 0) << "smoothed pixels";
    EXPECT_EQ(blank, 0);
    EXPECT_LE(tallest, kDotsPerCell);
    // The large glyphs fill the grid; the small "は" size still keeps most of it.
    EXPECT_GE(tallest, p.size == GlyphSize::Large ? 16 : 13);
}

INSTANTIATE_TEST_SUITE_P(
    FacesAndSizes, Coverage,
    ::testing::Values(FaceSize{"GothicLarge", Face::Gothic, GlyphSize::Large, false},
                      FaceSize{"GothicLargeBold", Face::Gothic, GlyphSize::Large, true},
                      FaceSize{"MinchoLarge", Face::Mincho, GlyphSize::Large, false},
                      FaceSize{"MinchoLargeBold", Face::Mincho, GlyphSize::Large, true},
                      FaceSize{"GothicSmall", Face::Gothic, GlyphSize::Small, false},
                      FaceSize{"GothicSmallBold", Face::Gothic, GlyphSize::Small, true},
                      FaceSize{"MinchoSmall", Face::Mincho, GlyphSize::Small, false},
                      FaceSize{"MinchoSmallBold", Face::Mincho, GlyphSize::Small, true}),
    zarumina::test::rowName);

TEST(SamplingFont, TheSystemFacesResolveToTheIpaFonts) {
    // QFontInfo tells which font was really found, where QFont would repeat the name asked for.
    // With a substitute font the other tests could fail for reasons hard to see.
    EXPECT_EQ(QFontInfo(samplingFont(Face::Gothic, GlyphSize::Large, false)).family(),
              QStringLiteral("IPAGothic"));
    EXPECT_EQ(QFontInfo(samplingFont(Face::Mincho, GlyphSize::Large, false)).family(),
              QStringLiteral("IPAMincho"));
}

TEST(SampleDots, OnlyPureBlackLightsADot) {
    // A surface without a margin, one pixel to a dot. The two black corners check that the first
    // and the last index, 0 and 17, are both sampled.
    QImage s(kDotsPerCell, kDotsPerCell, QImage::Format_RGB32);
    s.fill(Qt::white);
    s.setPixel(0, 0, 0xFF000000);
    s.setPixel(17, 17, 0xFF000000);
    s.setPixel(5, 3, 0xFF010101);  // nearly black: a smoothed edge would look like this
    const DotPattern d = sampleDots(s);
    EXPECT_TRUE(d.lit(0, 0));
    EXPECT_TRUE(d.lit(17, 17));
    EXPECT_FALSE(d.lit(5, 3));
    EXPECT_EQ(d.count(), 2);
}

DotPattern dots(const char16_t* ch, Face face, GlyphSize size, bool bold) {
    return sampleDots(renderSurface(QString::fromUtf16(ch), face, size, bold));
}

// Rows count downwards, so a larger result means a lower glyph. A pattern without dots gives -1.
int topRow(const DotPattern& d) {
    for (int j = 0; j < kDotsPerCell; ++j)
        if (d.rows[j]) return j;
    return -1;
}

TEST(Glyphs, FacesWeightsAndSizesDrawDifferentPatterns) {
    const DotPattern gothic = dots(u"駅", Face::Gothic, GlyphSize::Large, false);
    EXPECT_NE(gothic, dots(u"駅", Face::Mincho, GlyphSize::Large, false));
    // Bold has to add dots, not merely move them. The empty text below must give an empty pattern.
    EXPECT_GT(dots(u"駅", Face::Gothic, GlyphSize::Large, true).count(), gothic.count());
    EXPECT_TRUE(dots(u"", Face::Gothic, GlyphSize::Large, false).empty());
}

TEST(Glyphs, TheSmallHaStandsLowerThanTheLargeOne) {
    for (Face f : {Face::Gothic, Face::Mincho}) {
        const DotPattern large = dots(u"は", f, GlyphSize::Large, false);
        const DotPattern small = dots(u"は", f, GlyphSize::Small, false);
        EXPECT_LE(topRow(large), 2);
        // The small size is not centred in the cell: its top lies at least three rows below that
        // of the large one, as small kana are set.
        EXPECT_GE(topRow(small), topRow(large) + 3);
        EXPECT_LT(small.count(), large.count());
    }
}

TEST(GlyphCache, KeepsOnePatternPerTextFaceSizeAndBold) {
    GlyphCache cache;
    // A copy is kept, so later calls that add entries cannot change what the comparisons use.
    const DotPattern first = cache.get(QStringLiteral("駅"), Face::Gothic, GlyphSize::Large, false);
    EXPECT_EQ(cache.get(QStringLiteral("駅"), Face::Gothic, GlyphSize::Large, false), first);
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(first, dots(u"駅", Face::Gothic, GlyphSize::Large, false));
    EXPECT_NE(cache.get(QStringLiteral("駅"), Face::Mincho, GlyphSize::Large, false), first);
    cache.get(QStringLiteral("駅"), Face::Gothic, GlyphSize::Small, false);
    cache.get(QStringLiteral("駅"), Face::Gothic, GlyphSize::Large, true);
    cache.get(QStringLiteral("前"), Face::Gothic, GlyphSize::Large, false);
    // Five keys: the first one, then Mincho, small, bold and another character, each differing
    // from the first in a single part. The repeated request above added nothing.
    EXPECT_EQ(cache.size(), 5);
    cache.clear();
    EXPECT_EQ(cache.size(), 0);
}

}  // namespace
}  // namespace zarumina::chimei
