#pragma once
// The arithmetic of the stop-name line, free of widgets: where each character cell of a
// name lands, which face draws it, and how the strip of a long name moves.
//
// The line is 8 cells of 54 x 54 pixels (18 x 18 dots at a 3-pixel pitch), 432 pixels.
// A name is cut into 2-byte Shift-JIS pieces, one per cell; c = bytes / 2 cells.
//
// Placement (first cell's x, pitch between cells), worked examples:
//   "系統選別中"  c = 5, no prefix: 27, 81      -> cells at 27, 108, 189, 270, 351
//   "駅"          c = 1, prefix:    242, 0      -> "次" at 0, "は" at 54, "駅" at 242
//   9 cells, no prefix: 0, 54 on a 486-pixel strip that scrolls
//   7 cells, prefix:    108, 54 on a (7 + 2) x 54 = 486-pixel strip that scrolls

#include <QString>
#include <cstdint>

namespace zarumina::chimei {

inline constexpr int kCellPixels = 54;  // 18 dots x 3 pixels
inline constexpr int kDotsPerCell = 18;
inline constexpr int kDotPitch = 3;
inline constexpr int kDotSize = 2;
inline constexpr int kLineCells = 8;
inline constexpr int kFrameWidth = kLineCells * kCellPixels;  // 432
inline constexpr int kStripHeight = 56;
inline constexpr int kStripTop = -1;    // the strip sits one pixel above the frame's top
inline constexpr int kPrefixCells = 2;  // "次" at x = 0, "は" at x = 54

enum class Face { Gothic, Mincho };

struct CellPlacement {
    int first = 0;  // x of the first piece on the strip
    int pitch = 0;  // added per further piece
    int stripWidth = kFrameWidth;
    bool scrolls = false;  // the name needs more cells than the line has free
};

// cells: the name's cell count c (bytes / 2, rounded down); prefix: "次は" is shown.
CellPlacement placeCells(int cells, bool prefix);

// Shift-JIS code of the first character of piece, as a signed 16-bit number: double-byte
// codes are negative (0x889F -> -30561), single-byte codes 0..255. A character that
// Shift-JIS cannot hold counts as "?" (0x3F); the empty piece as 0.
int16_t pieceCode(const QString& piece);

// Face of a name's piece by FontMode and pieceCode() (compared as signed numbers, so
// single-byte characters count above every double-byte code):
//   1 Mincho; 2 double-byte below 0x889F Mincho, the rest Gothic; 3 the reverse of 2;
//   4 0x824F..0x829A (full-width digits and Latin letters) Gothic, the rest Mincho;
//   0 and any other value Gothic.
Face nameFace(int16_t fontMode, int16_t code);

// Faces of the prefix by TsugiwaFontMode: 0 both Gothic; 1 "次" Gothic, "は" Mincho;
// 2 both Mincho; 3 "次" Mincho, "は" Gothic. Outside 0..3 the face stays as the
// sampling surface last had it (the caller passes that in).
Face tsugiFace(int16_t tsugiwaFontMode, Face last);
Face waFace(int16_t tsugiwaFontMode, Face last);

// Vertical-writing forms shown in their horizontal counterparts: "丨" -> "ー",
// "｜" -> "－", "↓" -> "→", "↑" -> "←". Any other piece comes back unchanged.
QString horizontalForm(const QString& piece);

// The scroll moves the strip left by (Speed / 200 whole-number part) + Speed / 200 pixels
// per step: Speed 5 -> 0.025, 199 -> 0.995, 200 -> 2, 2000 -> 20.
double wholeStep(int16_t speed);
double fractionStep(int16_t speed);
inline double pixelsPerStep(int16_t speed) { return wholeStep(speed) + fractionStep(speed); }

// The motion of a scrolling strip, one step per nominal millisecond. A pass starts with
// the strip hidden at the frame's right edge and ends when the strip has left the frame
// on the left; the strip then jumps back to the right edge and the next pass starts
// after the re-entry pause.
class ScrollMotion {
public:
    // Starts a pass at the right edge with no pause before it.
    void start(int stripWidth);

    // Runs ms milliseconds: a step costs 1 ms, the pause costs its length. speed and
    // waitMs are read at each step and each wrap, so changes apply at once. A negative
    // waitMs counts as 0.
    void advance(int ms, int16_t speed, int32_t waitMs);

    // One step; returns true when it wrapped the strip back to the right edge.
    bool step(int16_t speed);

    float left() const { return left_; }  // the strip's left edge in frame pixels
    double x() const { return x_; }       // the running position, double precision
    int pauseLeftMs() const { return pauseMs_; }
    int passes() const { return passes_; }  // completed passes (wraps) since start()
    int stripWidth() const { return width_; }

private:
    double x_ = kFrameWidth;
    float left_ = kFrameWidth;
    int width_ = kFrameWidth;
    int pauseMs_ = 0;
    int passes_ = 0;
};

}  // namespace zarumina::chimei
