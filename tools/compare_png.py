#!/usr/bin/env python3
"""Compares a screenshot with a reference picture, with a tolerance.

    python3 tools/compare_png.py SHOT.png REFERENCE.png [--cell N] [--threshold T] [--max-differing F]

Both pictures are averaged over cells of N x N pixels (default 8), which
forgives the pixel-sized shifts of a windowed run (a frame more or less of
motion, edge antialiasing); a cell differs when one of its colour channels
differs by more than T levels (0..255, default 32). The pictures match when
at most F of the cells differ (a fraction, default 0.05). Prints one line
with the numbers; exit status 0 on a match, 1 on a mismatch, 2 when a file
cannot be read or the sizes differ. Python 3 standard library only.
"""

import argparse
import struct
import sys
import zlib


def read_png(path):
    """Returns (width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG" % path)
    pos, idat = 8, b""
    width = height = colour_type = depth = interlace = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    if depth != 8 or colour_type not in (2, 6) or interlace != 0:
        raise ValueError("%s: only 8-bit RGB or RGBA, not interlaced" % path)
    channels = 3 if colour_type == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, offset = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[offset]
        row = bytearray(raw[offset + 1:offset + 1 + stride])
        offset += 1 + stride
        if kind == 1:
            for i in range(channels, stride):
                row[i] = (row[i] + row[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                row[i] = (row[i] + previous[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                row[i] = (row[i] + (left + previous[i]) // 2) & 255
        elif kind == 4:
            for i in range(stride):
                a = row[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = row
        if channels == 4:
            row = bytearray(v for i, v in enumerate(row) if i % 4 != 3)
        rows.append(bytes(row))
    return width, height, rows


def cell_means(width, height, rows, cell):
    """Mean RGB of every cell, row by row."""
    cols, lines = (width + cell - 1) // cell, (height + cell - 1) // cell
    sums = [[0, 0, 0, 0] for _ in range(cols * lines)]
    for y, row in enumerate(rows):
        base = (y // cell) * cols
        for x in range(width):
            s = sums[base + x // cell]
            i = x * 3
            s[0] += row[i]
            s[1] += row[i + 1]
            s[2] += row[i + 2]
            s[3] += 1
    return [(s[0] / s[3], s[1] / s[3], s[2] / s[3]) for s in sums]


def compare(shot, reference, cell=8, threshold=32.0):
    """Returns (differing cells, all cells, largest channel difference)."""
    w1, h1, r1 = shot
    w2, h2, r2 = reference
    if (w1, h1) != (w2, h2):
        raise ValueError("the sizes differ: %dx%d and %dx%d" % (w1, h1, w2, h2))
    a, b = cell_means(w1, h1, r1, cell), cell_means(w2, h2, r2, cell)
    differing, worst = 0, 0.0
    for p, q in zip(a, b):
        d = max(abs(p[0] - q[0]), abs(p[1] - q[1]), abs(p[2] - q[2]))
        worst = max(worst, d)
        if d > threshold:
            differing += 1
    return differing, len(a), worst


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("shot")
    parser.add_argument("reference")
    parser.add_argument("--cell", type=int, default=8)
    parser.add_argument("--threshold", type=float, default=32.0)
    parser.add_argument("--max-differing", type=float, default=0.05)
    args = parser.parse_args(argv[1:])
    try:
        differing, cells, worst = compare(read_png(args.shot), read_png(args.reference), args.cell, args.threshold)
    except (OSError, ValueError, zlib.error) as e:
        print("compare: %s" % e)
        return 2
    fraction = differing / cells
    verdict = "match" if fraction <= args.max_differing else "MISMATCH"
    print("%s: %d of %d cells differ (%.1f%%, allowed %.1f%%), largest difference %.0f" % (
        verdict, differing, cells, 100.0 * fraction, 100.0 * args.max_differing, worst))
    return 0 if fraction <= args.max_differing else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
