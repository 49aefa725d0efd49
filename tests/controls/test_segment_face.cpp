// The drawn seven-segment faces: the character table, and that every face at every cell
// size draws each glyph crisply inside its own cell, readable segment by segment.
#include <gtest/gtest.h>

#include "support/RowNames.h"

#include <QImage>
#include <QPainter>
#include <set>
#include <string>

#include "controls/K_Degit.h"
#include "controls/SegmentFace.h"

namespace zarumina {
namespace {

using test::PrintTo;

const QString kEveryGlyph = QStringLiteral("0123456789-_=AaBbCcDdEeFfGgHhIiJjLlNnOoPpQqRrSsTtUuYy");

TEST(SegmentTable, EightCoversEveryGlyph) {
    EXPECT_EQ(SegmentFace::segmentsOf(u'8'), SegmentFace::AllSegments);
    for (QChar c : kEveryGlyph) {
        const uint8_t s = SegmentFace::segmentsOf(c);
        EXPECT_NE(s, 0) << "no glyph for " << c.toLatin1();
        EXPECT_EQ(s & ~SegmentFace::segmentsOf(u'8'), 0) << c.toLatin1();
    }
}

TEST(SegmentTable, BlankAndUnknownLightNothing) {
    for (QChar c : QStringLiteral(" ?.xXkKmMwWvVzZ#あ８"))
        EXPECT_EQ(SegmentFace::segmentsOf(c), 0) << static_cast<int>(c.unicode());
}

TEST(SegmentTable, DigitsAreDistinct) {
    std::set<uint8_t> seen;
    for (QChar c : QStringLiteral("0123456789-")) seen.insert(SegmentFace::segmentsOf(c));
    EXPECT_EQ(seen.size(), 11u);
}

TEST(SegmentFaceStyle, FollowsDegitStyle) {
    EXPECT_EQ(SegmentFace::faceName(SegmentFace::styleFor(0)), QStringLiteral("K_DegitA"));
    EXPECT_EQ(SegmentFace::faceName(SegmentFace::styleFor(1)), QStringLiteral("K_DegitB"));
    EXPECT_EQ(SegmentFace::faceName(SegmentFace::styleFor(2)), QStringLiteral("K_DegitC"));
    EXPECT_EQ(SegmentFace::faceName(SegmentFace::styleFor(3)), QStringLiteral("K_DegitA"));
    EXPECT_EQ(SegmentFace::faceName(SegmentFace::styleFor(-1)), QStringLiteral("K_DegitA"));
}

struct FaceCase {
    SegmentFace::Style style;
    int degitSize;
};
void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << SegmentFace::faceName(c.style).toStdString() << " size " << c.degitSize;
}

class EveryFace : public ::testing::TestWithParam<FaceCase> {
protected:
    SegmentFace face() const {
        const K_Degit::Geometry g = K_Degit::geometry(GetParam().degitSize);
        return SegmentFace(GetParam().style, g.cellWidth, g.height);
    }
};

TEST_P(EveryFace, GlyphsReadBackSegmentBySegment) {
    const SegmentFace f = face();
    const QColor back(0x80, 0x80, 0x80), unlit(0x96, 0x96, 0x96), lit(0xF8, 0xD2, 0x72);
    QImage image(f.advance() * static_cast<int>(kEveryGlyph.size()), f.cellHeight(),
                 QImage::Format_RGB32);
    image.fill(back);
    {
        QPainter p(&image);
        f.drawText(p, {0, 0}, QString(kEveryGlyph.size(), u'8'), unlit);
        f.drawText(p, {0, 0}, kEveryGlyph, lit);
    }
    for (qsizetype i = 0; i < kEveryGlyph.size(); ++i) {
        uint8_t read = 0;
        for (int s = 0; s < SegmentFace::kSegmentCount; ++s) {
            const QPoint probe = f.probe(s);
            ASSERT_TRUE(QRect(0, 0, f.advance(), f.cellHeight()).contains(probe)) << s;
            const QRgb c = image.pixel(probe + QPoint(static_cast<int>(i) * f.advance(), 0));
            ASSERT_TRUE(c == lit.rgb() || c == unlit.rgb()) << "segment " << s << " missing";
            if (c == lit.rgb()) read |= static_cast<uint8_t>(1u << s);
        }
        EXPECT_EQ(read, SegmentFace::segmentsOf(kEveryGlyph[i])) << kEveryGlyph[i].toLatin1();
    }
}

TEST_P(EveryFace, EightStaysInsideItsCellAndIsCrisp) {
    const SegmentFace f = face();
    const int w = f.advance(), h = f.cellHeight();
    QImage image(3 * w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);  // the face draws aliased regardless
        f.drawText(p, {w, 0}, u"8", Qt::white);
    }
    int litPixels = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < 3 * w; ++x) {
            const QRgb c = image.pixel(x, y);
            ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << x << "," << y;
            if (c == qRgb(255, 255, 255)) {
                ++litPixels;
                EXPECT_TRUE(x >= w && x < 2 * w) << "outside the cell at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(litPixels, w * h / 6);  // solid segments, not hairlines
}

TEST_P(EveryFace, BlankDrawsNothing) {
    const SegmentFace f = face();
    QImage image(2 * f.advance(), f.cellHeight(), QImage::Format_RGB32);
    image.fill(Qt::black);
    const QImage before = image;
    {
        QPainter p(&image);
        f.drawText(p, {0, 0}, u" ?", Qt::white);
    }
    EXPECT_EQ(image, before);
}

INSTANTIATE_TEST_SUITE_P(
    StylesAndSizes, EveryFace,
    ::testing::Values(
        FaceCase{SegmentFace::Style::Plain, 0}, FaceCase{SegmentFace::Style::Plain, 1},
        FaceCase{SegmentFace::Style::Plain, 2}, FaceCase{SegmentFace::Style::Plain, 3},
        FaceCase{SegmentFace::Style::Slanted, 0}, FaceCase{SegmentFace::Style::Slanted, 1},
        FaceCase{SegmentFace::Style::Slanted, 2}, FaceCase{SegmentFace::Style::Slanted, 3},
        FaceCase{SegmentFace::Style::Pointed, 0}, FaceCase{SegmentFace::Style::Pointed, 1},
        FaceCase{SegmentFace::Style::Pointed, 2}, FaceCase{SegmentFace::Style::Pointed, 3}),
    [](const auto& info) {
        return SegmentFace::faceName(info.param.style).toStdString() + "_Size" +
               std::to_string(info.param.degitSize);
    });

}  // namespace
}  // namespace zarumina
