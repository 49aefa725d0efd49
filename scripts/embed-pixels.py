#!/usr/bin/env python3
"""Decodes PNG pictures at build time into the pixels the program draws from, as C++.

    embed-pixels.py OUT.cpp NAME=FILE.png:FORMAT ...

FORMAT is rgb32 (opaque, each pixel the 32-bit word 0xffRRGGBB) or argb32 (0xAARRGGBB,
not premultiplied): the layouts of QImage's Format_RGB32 and Format_ARGB32 on this
machine's byte order. OUT.cpp defines, in namespace zarumina::pixels, one
`extern const Pixels NAME` for each picture (platform/Pixels.h), so that
the start takes its pictures without inflating or converting anything.

Reads 8-bit, non-interlaced PNG of colour type 2 (RGB), 3 (palette, with or without
tRNS) or 6 (RGBA): what the project's pictures are. Anything else ends the build with a
message instead of a wrong picture.
"""
import struct
import sys
import zlib


def fail(message):
    sys.exit(f"embed-pixels: {message}")


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path}: not a PNG")
    pos, header, palette, alpha, idat = 8, None, None, None, []
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i : i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            alpha = list(body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        fail(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 3: 1, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        fail(f"{path}: colour type {colour}, depth {depth}, interlace {interlace} not read")
    if colour == 3 and palette is None:
        fail(f"{path}: palette missing")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    if len(raw) != height * (stride + 1):
        fail(f"{path}: {len(raw)} bytes of image data for {width} x {height}")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                p = left + up - upper_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else upper_left
                line[i] = (line[i] + predictor) & 0xFF
            elif kind != 0:
                fail(f"{path}: filter {kind} in row {y}")
        rows.append(line)
        previous = line
    pixels = []
    for line in rows:
        for x in range(width):
            if colour == 3:
                index = line[x]
                if index >= len(palette):
                    fail(f"{path}: palette index {index} out of range")
                r, g, b = palette[index]
                a = alpha[index] if alpha and index < len(alpha) else 255
            elif colour == 2:
                r, g, b = line[3 * x : 3 * x + 3]
                a = 255
            else:
                r, g, b, a = line[4 * x : 4 * x + 4]
            pixels.append((r, g, b, a))
    return width, height, pixels


def words(pixels, fmt, path):
    out = bytearray()
    for r, g, b, a in pixels:
        if fmt == "rgb32":
            if a != 255:
                fail(f"{path}: rgb32 wanted, but the picture is not opaque")
            a = 0xFF
        out += ((a << 24) | (r << 16) | (g << 8) | b).to_bytes(4, sys.byteorder)
    return out


def literal(data):
    lines = []
    for i in range(0, len(data), 32):
        lines.append('    "' + "".join(f"\\x{b:02x}" for b in data[i : i + 32]) + '"')
    return "\n".join(lines)


def main(argv):
    if len(argv) < 3:
        fail("usage: embed-pixels.py OUT.cpp NAME=FILE.png:FORMAT ...")
    out = [
        "// Made at build time by scripts/embed-pixels.py from the pictures named below.",
        '#include "platform/Pixels.h"',
        "",
        "namespace zarumina::pixels {",
    ]
    for entry in argv[2:]:
        name, _, rest = entry.partition("=")
        path, _, fmt = rest.rpartition(":")
        if not name or not path or fmt not in ("rgb32", "argb32"):
            fail(f"'{entry}' is not NAME=FILE.png:rgb32 or :argb32")
        width, height, pixels = read_png(path)
        data = words(pixels, fmt, path)
        out += [
            f"// {path}, {width} x {height}, {fmt}",
            f"alignas(16) static const char k_{name}[] =",
            literal(data) + ";",
            f"extern const Pixels {name};",
            f"const Pixels {name}{{reinterpret_cast<const unsigned char*>(k_{name}), {width}, "
            f"{height}}};",
            "",
        ]
    out.append("}  // namespace zarumina::pixels")
    text = "\n".join(out) + "\n"
    try:
        if open(argv[1]).read() == text:
            return
    except OSError:
        pass
    with open(argv[1], "w") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv)
