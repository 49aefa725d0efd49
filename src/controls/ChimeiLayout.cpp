/*
 * Works out where a name's cells go on the line, picks the face that draws each piece from its
 * Shift-JIS code, and moves the strip of a long name. Placement and face choice depend on their
 * arguments alone and keep nothing between calls. ScrollMotion is the stateful part: start() sets
 * the strip width and position, then advance() spends elapsed milliseconds on step() calls and on
 * the pause after a wrap.
 */
#include "controls/ChimeiLayout.h"

#include <algorithm>
#include <array>

#include "platform/Cp932.h"

namespace zarumina::chimei {

namespace {

struct Row {
    int first, pitch;
};

// Index: cells 0..8 (8 stands for 8 or more).
constexpr std::array<Row, 9> kWithoutPrefix{
    {{0, 0}, {188, 0}, {135, 108}, {81, 108}, {67, 81}, {27, 81}, {21, 66}, {18, 57}, {0, 54}}};
constexpr std::array<Row, 9> kWithPrefix{{{0, 0},
                                          {242, 0},
                                          {188, 108},
                                          {162, 81},
                                          {135, 72},
                                          {135, 54},
                                          {108, 54},
                                          {108, 54},
                                          {108, 54}}};

// Held as signed numbers to match pieceCode(): the full-width bounds become -32177 and -32102,
// still in order and both below this one.
constexpr int16_t kFirstKanji = static_cast<int16_t>(0x889F);
constexpr int16_t kFullWidthFirst = static_cast<int16_t>(0x824F);  // ０
constexpr int16_t kFullWidthLast = static_cast<int16_t>(0x829A);   // ｚ

// The prefix faces by TsugiwaFontMode 0..3, one table for "次" and one for "は"; outside
// 0..3 the face stays as it last was.
Face prefixFace(int16_t tsugiwaFontMode, const std::array<Face, 4>& byMode, Face last) {
    // The range test comes before the cast, because a negative mode would turn into a huge index.
    if (tsugiwaFontMode < 0 || tsugiwaFontMode >= 4) return last;
    return byMode[static_cast<size_t>(tsugiwaFontMode)];
}

}  // namespace

CellPlacement placeCells(int cells, bool prefix) {
    // Caps the table row only; the scroll test and the width use the real count. Twelve cells
    // without prefix take row 8 (0, 54) and a 12 x 54 = 648-pixel strip.
    const int row = std::clamp(cells, 0, 8);
    const Row& r = prefix ? kWithPrefix[row] : kWithoutPrefix[row];
    CellPlacement p;
    p.first = r.first;
    p.pitch = r.pitch;
    // Six cells beside the prefix still fit: the last starts at 108 + 5 x 54 = 378 and ends at
    // 432.
    p.scrolls = prefix ? cells > kLineCells - kPrefixCells : cells > kLineCells;
    if (p.scrolls) p.stripWidth = (prefix ? cells + kPrefixCells : cells) * kCellPixels;
    return p;
}

int16_t pieceCode(const QString& piece) {
    if (piece.isEmpty()) return 0;
    // The first character only: a surrogate pair is one character.
    const qsizetype len = piece.at(0).isHighSurrogate() && piece.size() > 1 ? 2 : 1;
    const QByteArray bytes = cp932::encodeLossy(QStringView(piece).left(len));
    if (bytes.isEmpty()) return 0;
    const auto lead = static_cast<uint8_t>(bytes[0]);
    if (bytes.size() == 1) return static_cast<int16_t>(lead);
    // Both bytes go through uint8_t, since a signed trail byte such as 0x9F would extend its sign
    // over the lead byte.
    return static_cast<int16_t>((lead << 8) | static_cast<uint8_t>(bytes[1]));
}

Face nameFace(int16_t fontMode, int16_t code) {
    switch (fontMode) {
        case 1:
            return Face::Mincho;
        case 2:
            return code < kFirstKanji ? Face::Mincho : Face::Gothic;
        case 3:
            return code < kFirstKanji ? Face::Gothic : Face::Mincho;
        case 4:
            // "A" has code 65, above the upper bound, so it gets Mincho here; its full-width form
            // gets Gothic.
            return code >= kFullWidthFirst && code <= kFullWidthLast ? Face::Gothic : Face::Mincho;
        default:
            return Face::Gothic;
    }
}

Face tsugiFace(int16_t tsugiwaFontMode, Face last) {
    return prefixFace(tsugiwaFontMode, {Face::Gothic, Face::Gothic, Face::Mincho, Face::Mincho},
                      last);
}

Face waFace(int16_t tsugiwaFontMode, Face last) {
    return prefixFace(tsugiwaFontMode, {Face::Gothic, Face::Mincho, Face::Mincho, Face::Gothic},
                      last);
}

QString horizontalForm(const QString& piece) {
    if (piece == QStringLiteral("丨")) return QStringLiteral("ー");
    if (piece == QStringLiteral("｜")) return QStringLiteral("－");
    if (piece == QStringLiteral("↓")) return QStringLiteral("→");
    if (piece == QStringLiteral("↑")) return QStringLiteral("←");
    return piece;
}

// The division is done in integers and drops the remainder before the conversion: 399 gives 1 here
// and 1.995 in fractionStep().
double wholeStep(int16_t speed) { return static_cast<double>(speed / 200); }
double fractionStep(int16_t speed) { return speed / 200.0; }

void ScrollMotion::start(int stripWidth) {
    width_ = stripWidth;
    x_ = kFrameWidth;
    left_ = kFrameWidth;
    pauseMs_ = 0;
    passes_ = 0;
}

bool ScrollMotion::step(int16_t speed) {
    x_ -= wholeStep(speed);
    left_ = static_cast<float>(x_);
    // Tested between the two parts of the move, so left_ never includes this step's fraction. At
    // speed 200 the first step leaves left_ at 431 and x_ at 430.
    const bool wrapped = !(left_ > -static_cast<float>(width_));
    if (wrapped) {
        left_ = kFrameWidth;
        x_ = kFrameWidth;
    }
    // Also taken after a wrap, so x_ is already ahead of left_ when the next pass begins, just as
    // after any other step.
    x_ -= fractionStep(speed);
    return wrapped;
}

void ScrollMotion::advance(int ms, int16_t speed, int32_t waitMs) {
    int budget = ms;
    // A wrap spends no budget, yet the loop ends: even speed 32767 moves under 327 pixels a step,
    // too few to cross the 432-pixel frame twice running. A pause longer than the budget carries
    // over: 60 ms left against a 250 ms wait leaves 190 for the next call.
    while (budget > 0) {
        if (pauseMs_ > 0) {
            const int spent = std::min(pauseMs_, budget);
            pauseMs_ -= spent;
            budget -= spent;
            continue;
        }
        if (step(speed)) {
            // The wrap costs the pause instead of a step's millisecond; with no pause the
            // next step follows at once.
            pauseMs_ = std::max<int32_t>(0, waitMs);
            ++passes_;
        } else {
            --budget;
        }
    }
}

}  // namespace zarumina::chimei
