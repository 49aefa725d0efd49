// The drawn seven-segment faces: the character table, and that every face at every cell
// size draws each glyph crisply inside its own cell, readable segment by segment.
#include <gtest/gtest.h>

#include "support/RowNames.h"
#include "support/SevenSegments.h"

#include <QImage>
#include <QPainter>
#include <string>

#include "controls/K_Degit.h"
#include "controls/SegmentFace.h"

namespace zarumina {
namespace {

using test::PrintTo;

// Pixels are judged here against a table kept apart from the face. The first tests compare segment
// masks without drawing; the parameterized ones paint into off-screen images with a face sized
// from K_Degit's geometry. Reading a glyph back means sampling one probe pixel per segment,
// setting a bit for each lit one and comparing the mask with the support table. That is only
// meaningful because another test pins each probe to its place in the cell. This string feeds the
// read-back, so a character added to it needs a row in the support table too.
const QString kEveryGlyph = QStringLiteral("0123456789-_=AaBbCcDdEeFfGgHhIiJjLlNnOoPpQqRrSsTtUuYy");

// One row per character: the face lights exactly the segments of its usual shape.
TEST(SegmentTable, EveryCharacterHasItsSevenSegmentShape) {
    for (const test::SevenSegmentRow& r : test::kSevenSegments)
        EXPECT_EQ(SegmentFace::segmentsOf(QChar(r.ch)), test::segmentBits(r.lit))
            << r.ch << " should light " << r.lit;
    // Ties the face's full mask to all seven letters, a to g.
    EXPECT_EQ(SegmentFace::AllSegments, test::segmentBits("abcdefg"));
}

// Letters with no seven-segment shape stay dark rather than borrow a lookalike, and the full-width
// ８ is not folded to the ASCII digit.
TEST(SegmentTable, BlankAndUnknownLightNothing) {
    for (QChar c : QStringLiteral(" ?.xXkKmMwWvVzZ#あ８"))
        EXPECT_EQ(SegmentFace::segmentsOf(c), 0) << static_cast<int>(c.unicode());
}

// Styles outside 0 to 2, here 3 and -1, fall back to the first face.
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
// Found by GoogleTest through the argument's namespace, so a failing case prints its face and size
// instead of raw bytes.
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
    // A third colour, so a probe that neither pass painted shows up as a missing segment rather
    // than as an unlit one.
    image.fill(back);
    {
        QPainter p(&image);
        // Lays down every segment unlit in each cell; the next pass paints the lit ones over them.
        f.drawText(p, {0, 0}, QString(kEveryGlyph.size(), u'8'), unlit);
        f.drawText(p, {0, 0}, kEveryGlyph, lit);
    }
    for (qsizetype i = 0; i < kEveryGlyph.size(); ++i) {
        uint8_t read = 0;
        for (int s = 0; s < SegmentFace::kSegmentCount; ++s) {
            const QPoint probe = f.probe(s);
            // Probes are relative to a cell, so this bound must hold before the cell's offset i *
            // advance is added.
            ASSERT_TRUE(QRect(0, 0, f.advance(), f.cellHeight()).contains(probe)) << s;
            const QRgb c = image.pixel(probe + QPoint(static_cast<int>(i) * f.advance(), 0));
            ASSERT_TRUE(c == lit.rgb() || c == unlit.rgb()) << "segment " << s << " missing";
            // Segment s becomes bit s: a glyph lit at b and c reads as 0x02 | 0x04 = 0x06.
            if (c == lit.rgb()) read |= static_cast<uint8_t>(1u << s);
        }
        const char c = kEveryGlyph[i].toLatin1();
        EXPECT_EQ(read, test::sevenSegmentsOf(c))
            << c << " reads as " << test::readSevenSegments(read);
    }
}

// Where each segment's probe lies in the cell, by the shape of a seven-segment digit, and
// that drawing one segment alone lights its own probe and no other: the read-back above
// then tells the segments apart by their places, not by the face's own naming.
TEST_P(EveryFace, EachProbeLiesOnItsOwnSegment) {
    const SegmentFace f = face();
    const double w = f.advance(), h = f.cellHeight();
    // The part of the cell each segment's middle lies in, in fractions of its width and
    // height: left, right, top, bottom.
    struct Place {
        char segment;
        double left, right, top, bottom;
    };
    // Neighbouring regions overlap, as a and b do near the top right, so position alone does not
    // tell segments apart; the drawing below does.
    static const Place places[] = {
        {'a', 0.25, 0.75, 0.0, 0.2}, {'b', 0.5, 1.0, 0.125, 0.5}, {'c', 0.5, 1.0, 0.5, 0.875},
        {'d', 0.25, 0.75, 0.8, 1.0}, {'e', 0.0, 0.5, 0.5, 0.875}, {'f', 0.0, 0.5, 0.125, 0.5},
        {'g', 0.25, 0.75, 0.4, 0.6},
    };
    for (const Place& pl : places) {
        const int s = pl.segment - 'a';
        const QPoint p = f.probe(s);
        // Half a pixel is added to measure from the pixel's centre: in a cell 19 wide, x = 9 gives
        // 9.5 / 19 = 0.5, the exact middle.
        const double x = (p.x() + 0.5) / w, y = (p.y() + 0.5) / h;
        EXPECT_TRUE(x > pl.left && x < pl.right && y > pl.top && y < pl.bottom)
            << "probe of " << pl.segment << " at " << p.x() << "," << p.y();
        // A fresh image for each segment, so nothing lit earlier can answer for this one.
        QImage image(f.advance(), f.cellHeight(), QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            f.drawCell(painter, {0, 0}, test::segmentBits(std::string(1, pl.segment)), Qt::white);
        }
        for (int other = 0; other < SegmentFace::kSegmentCount; ++other)
            EXPECT_EQ(image.pixel(f.probe(other)) == qRgb(255, 255, 255), other == s)
                << pl.segment << " drawn alone, probe of " << char('a' + other);
    }
}

TEST_P(EveryFace, EightStaysInsideItsCellAndIsCrisp) {
    const SegmentFace f = face();
    const int w = f.advance(), h = f.cellHeight();
    // The 8 goes in the middle of three cells, so that spill to either side lands on the image and
    // is seen.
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
            // One blended pixel at an edge is enough to fail, which is how crispness is checked.
            ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << x << "," << y;
            if (c == qRgb(255, 255, 255)) {
                ++litPixels;
                EXPECT_TRUE(x >= w && x < 2 * w) << "outside the cell at " << x << "," << y;
            }
        }
    }
    // For a cell of 19 x 29 the bound is 551 / 6 = 91 pixels.
    EXPECT_GT(litPixels, w * h / 6);  // solid segments, not hairlines
}

TEST_P(EveryFace, BlankDrawsNothing) {
    const SegmentFace f = face();
    QImage image(2 * f.advance(), f.cellHeight(), QImage::Format_RGB32);
    image.fill(Qt::black);
    // Shares its data with image until the painter writes, when image detaches and this copy keeps
    // the black fill.
    const QImage before = image;
    {
        QPainter p(&image);
        f.drawText(p, {0, 0}, u" ?", Qt::white);
    }
    EXPECT_EQ(image, before);
}

// The runs a face is filled from at a whole scale light exactly the pixels its polygons
// do through a painter scaled so (as a cell of the digit control is drawn), segment by
// segment, for cells inside the surface and cut by each of its edges.
TEST_P(EveryFace, RunsFillWhatThePolygonsFill) {
    const SegmentFace f = face();
    const int w = f.advance(), h = f.cellHeight();
    // Cell corners in pixels of the face.
    const QPoint corners[] = {
        {w, h / 2},         {0, 0}, {-w / 2, 0}, {2 * w + w / 2, 0}, {w, -h / 3},
        {w, h / 2 + h / 3}, {1, 1}};
    for (int scale : {1, 2, 3, 4, 8}) {
        const SegmentRuns runs(f, scale);
        for (int s = 0; s < SegmentFace::kSegmentCount; ++s) {
            const auto segment = static_cast<uint8_t>(1u << s);
            for (const QPoint& corner : corners) {
                QImage painted(3 * w * scale, 2 * h * scale, QImage::Format_RGB32);
                painted.fill(Qt::black);
                QImage filled = painted.copy();
                {
                    QPainter p(&painted);
                    p.scale(scale, scale);
                    f.drawCell(p, corner, segment, Qt::white);
                }
                runs.fill(filled, corner * scale, segment, qRgb(255, 255, 255));
                ASSERT_EQ(filled, painted) << "scale " << scale << ", segment " << char('a' + s)
                                           << ", cell at " << corner.x() << "," << corner.y();
            }
        }
    }
}

// Three styles by four sizes, written out by hand: a new style or size is tested only once its
// rows are added.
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
        // Gives names such as K_DegitA_Size0. GoogleTest needs them unique and made of letters,
        // digits and underscores.
        return SegmentFace::faceName(info.param.style).toStdString() + "_Size" +
               std::to_string(info.param.degitSize);
    });

}  // namespace
}  // namespace zarumina
