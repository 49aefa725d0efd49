#!/usr/bin/env python3
"""Pixel checks of the end-to-end test on screenshots of the X server.

  pixels.py panel SHOT X Y EXPECTED DIFF
      Compares the window area of SHOT at (X, Y) with EXPECTED, an RGBA PNG of the
      panel in which the pixels outside its outline are transparent. Opaque pixels
      must match exactly; transparent ones must show what lies under the window,
      the root window's colour sampled at ROOT_SAMPLE. Prints what differs and
      writes DIFF (differing pixels red, the rest dimmed). Exit 0 when equal.
  pixels.py corners EXPECTED
      Exit 0 when the four corner pixels of EXPECTED's outline box are transparent:
      the panel's outline is rounded, not a plain rectangle.
  pixels.py mean SHOT X Y W H
      Prints the mean brightness (0..255) of a rectangle of SHOT.
  pixels.py dark SHOT X Y W H
      Prints how many pixels of a rectangle of SHOT are dark (brightness below 96):
      the strokes of text on a light box.
  pixels.py buttons SHOT X Y W H
      Finds the push buttons of a dialog in a rectangle of SHOT (boxes at least 40
      pixels wide outlined darker than the dialog's background at 2,2) and prints the centre of each, left to right, one
      "x y" line per button in screen coordinates.

  pixels.py fares SHOT X Y CSV ROW
      Reads the 18 fare cells of the panel at (X, Y) on SHOT by their lit segments and
      compares them with what the cells must show for stop ROW (1-based) of the fare
      data CSV (name, ticket number, then the fares of the columns): cell k shows column
      k's fare right-aligned in its four digit cells, 0 as dark cells. Prints both and
      exits 0 when they agree.
  pixels.py same SHOT_A SHOT_B X Y W H
      Exit 0 when the rectangle is the same on both shots; prints how many pixels differ.

Images are read through ImageMagick's convert as raw 8-bit RGBA.
"""

import csv
import subprocess
import sys

ROOT_SAMPLE = (1000, 500)  # never covered by a window during the test


def load(path, crop=None):
    """Returns (width, height, bytes RGBA) of path or of a crop (x, y, w, h) of it."""
    args = ["convert", path]
    if crop:
        x, y, w, h = crop
        args += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
    size = subprocess.run(
        args + ["-format", "%w %h", "info:"], capture_output=True, check=True, text=True
    ).stdout.split()
    raw = subprocess.run(
        args + ["-depth", "8", "rgba:-"], capture_output=True, check=True
    ).stdout
    w, h = int(size[0]), int(size[1])
    if len(raw) != w * h * 4:
        raise SystemExit(f"{path}: unexpected raw size {len(raw)} for {w}x{h}")
    return w, h, raw


def panel(shot, x, y, expected, diff_path):
    ew, eh, exp = load(expected)
    _, _, root = load(shot, (ROOT_SAMPLE[0], ROOT_SAMPLE[1], 1, 1))
    root_rgb = root[0:3]
    sw, sh, got = load(shot, (x, y, ew, eh))
    if (sw, sh) != (ew, eh):
        print(f"window area {ew}x{eh} at {x},{y} lies partly off the screen")
        return 1
    inside = outside = 0
    box = [ew, eh, -1, -1]
    out = bytearray(ew * eh * 3)
    for j in range(eh):
        for i in range(ew):
            o = (j * ew + i) * 4
            want = exp[o : o + 3] if exp[o + 3] == 255 else root_rgb
            have = got[o : o + 3]
            d = (j * ew + i) * 3
            if have != want:
                if exp[o + 3] == 255:
                    inside += 1
                else:
                    outside += 1
                box = [min(box[0], i), min(box[1], j), max(box[2], i), max(box[3], j)]
                out[d : d + 3] = b"\xff\x00\x00"
            else:
                out[d : d + 3] = bytes(c // 3 for c in have)
    with open(diff_path + ".ppm", "wb") as f:
        f.write(b"P6 %d %d 255\n" % (ew, eh) + bytes(out))
    subprocess.run(["convert", diff_path + ".ppm", diff_path], check=True)
    if inside == 0 and outside == 0:
        print("equal")
        return 0
    print(
        f"{inside} pixels inside the outline differ, {outside} outside it do not show "
        f"the root window; differences within x {box[0]}..{box[2]}, y {box[1]}..{box[3]}"
    )
    return 1


def corners(expected):
    w, h, px = load(expected)
    opaque = [(i, j) for j in range(h) for i in range(w) if px[(j * w + i) * 4 + 3]]
    if not opaque:
        print("no opaque pixel")
        return 1
    left = min(p[0] for p in opaque)
    right = max(p[0] for p in opaque)
    top = min(p[1] for p in opaque)
    bottom = max(p[1] for p in opaque)
    shown = [
        (i, j)
        for i, j in ((left, top), (right, top), (left, bottom), (right, bottom))
        if px[(j * w + i) * 4 + 3]
    ]
    if shown:
        print(f"outline box {left},{top}..{right},{bottom}: corners {shown} are not cut")
        return 1
    print(f"outline box {left},{top}..{right},{bottom} with cut corners")
    return 0


def mean(shot, x, y, w, h):
    _, _, px = load(shot, (x, y, w, h))
    total = sum(px[o] + px[o + 1] + px[o + 2] for o in range(0, len(px), 4))
    print(total // (3 * w * h))
    return 0


def dark(shot, x, y, w, h):
    _, _, px = load(shot, (x, y, w, h))
    print(sum(1 for o in range(0, len(px), 4) if px[o] + px[o + 1] + px[o + 2] < 3 * 96))
    return 0


def buttons(shot, x, y, w, h):
    _, _, px = load(shot, (x, y, w, h))
    background = sum(px[(2 * w + 2) * 4 : (2 * w + 2) * 4 + 3])

    def dark(i, j):
        o = (j * w + i) * 4
        return px[o] + px[o + 1] + px[o + 2] < background - 3 * 40

    found = []
    for j in range(h - 1):
        i = 0
        while i < w:
            if not dark(i, j) or (j > 0 and dark(i, j - 1)):
                i += 1
                continue
            start = i
            while i < w and dark(i, j):
                i += 1
            if i - start < 40:
                continue
            # A top edge: follow its left side down to the bottom edge.
            left, right = start, i - 1
            bottom = j + 1
            while bottom < h and not all(dark(k, bottom) for k in range(left + 2, right - 1)):
                bottom += 1
            if bottom < h and bottom - j >= 10 and not any(abs(b[0] - left) < 3 for b in found):
                found.append((left, j, right, bottom))
    for left, top, right, bottom in sorted(found):
        print(x + (left + right) // 2, y + (top + bottom) // 2)
    return 0 if found else 1


# The seven-segment shapes of the characters a fare cell can show, as the common
# seven-segment alphabet draws them (segments a top, b upper right, c lower right,
# d bottom, e lower left, f upper left, g middle). Written here, not taken from the
# program, so that a digit drawn with the wrong segments reads as something else.
SEVEN_SEGMENTS = {
    "0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg",
    "5": "acdfg", "6": "acdefg", "7": "abc", "8": "abcdefg", "9": "abcdfg", "-": "g",
}
SHAPES = {frozenset(v): k for k, v in SEVEN_SEGMENTS.items()}

# The fare cells as the panel places them: lefts and tops of the three rows of six,
# four digit cells of 19 x 29 pixels each. A point near the middle of each segment of a
# digit cell of the fare display's leaning face, relative to the digit cell.
CELL_LEFTS = (59, 143, 228, 312, 396, 479)
CELL_TOPS = (128, 182, 235)
DIGIT_W = 19
SEGMENT_POINTS = {"a": (10, 3), "b": (15, 8), "c": (13, 20), "d": (8, 25),
                  "e": (3, 20), "f": (5, 8), "g": (9, 14)}
# The colours of lit and unlit segments before any option changes them.
LIT = (0xF8, 0xD2, 0x72)
UNLIT = (0x96, 0x96, 0x96)


def read_cells(shot, x, y):
    """The 18 cells as the screen shows them, each four characters: ' ' for a dark
    digit cell, '!' where a segment is neither lit nor unlit, '?' for an unknown shape."""
    w, h, px = load(shot, (x, y, 582, 292))
    cells = []
    for k in range(18):
        left, top = CELL_LEFTS[k % 6], CELL_TOPS[k // 6]
        text = ""
        for d in range(4):
            lit, stray = set(), False
            for seg, (sx, sy) in SEGMENT_POINTS.items():
                o = ((top + sy) * w + left + d * DIGIT_W + sx) * 4
                rgb = tuple(px[o : o + 3])
                if rgb == LIT:
                    lit.add(seg)
                elif rgb != UNLIT:
                    stray = True
            text += "!" if stray else (SHAPES.get(frozenset(lit), "?") if lit else " ")
        cells.append(text)
    return cells


def fares(shot, x, y, csv_path, row):
    with open(csv_path, newline="", encoding="utf-8-sig") as f:
        records = [r for r in csv.reader(f) if r]
    record = records[row - 1]
    want = []
    for k in range(18):
        v = int(record[2 + k])
        want.append(("" if v == 0 else str(v))[-4:].rjust(4))
    have = read_cells(shot, x, y)
    print(f"stop {row} ({record[0]}): the cells show [{'|'.join(have)}], the data says "
          f"[{'|'.join(want)}]")
    return 0 if have == want else 1


def same(shot_a, shot_b, x, y, w, h):
    _, _, a = load(shot_a, (x, y, w, h))
    _, _, b = load(shot_b, (x, y, w, h))
    n = sum(1 for o in range(0, len(a), 4) if a[o : o + 3] != b[o : o + 3])
    print(f"{n} pixels differ")
    return 0 if n == 0 else 1


def main(argv):
    cmd, args = argv[1], argv[2:]
    if cmd == "panel":
        return panel(args[0], int(args[1]), int(args[2]), args[3], args[4])
    if cmd == "corners":
        return corners(args[0])
    if cmd == "mean":
        return mean(args[0], *map(int, args[1:5]))
    if cmd == "dark":
        return dark(args[0], *map(int, args[1:5]))
    if cmd == "buttons":
        return buttons(args[0], *map(int, args[1:5]))
    if cmd == "fares":
        return fares(args[0], int(args[1]), int(args[2]), args[3], int(args[4]))
    if cmd == "same":
        return same(args[0], args[1], *map(int, args[2:6]))
    raise SystemExit(f"unknown command {cmd}")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
