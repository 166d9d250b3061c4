#!/usr/bin/env python3
"""Lays screenshots out on one picture, to look at many moments at once.

    python3 tools/contact_sheet.py OUT.png SHOT.png... [--columns N] [--shrink K]

Each shot is shrunk K times (default 2, by averaging K x K pixels) and
placed left to right, top to bottom, N to a row (default 4), with a thin
dark gap between. The shots must all be of one size. Python 3 standard
library only.
"""

import argparse
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_png import read_png  # noqa: E402


def shrink(width, height, rows, k):
    w, h = width // k, height // k
    out = []
    for y in range(h):
        row = bytearray(w * 3)
        for x in range(w):
            for c in range(3):
                total = 0
                for dy in range(k):
                    src = rows[y * k + dy]
                    for dx in range(k):
                        total += src[(x * k + dx) * 3 + c]
                row[x * 3 + c] = total // (k * k)
        out.append(row)
    return w, h, out


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("shots", nargs="+")
    parser.add_argument("--columns", type=int, default=4)
    parser.add_argument("--shrink", type=int, default=2)
    args = parser.parse_args()
    thumbs = [shrink(*read_png(p), args.shrink) for p in args.shots]
    w, h = thumbs[0][0], thumbs[0][1]
    if any(t[0] != w or t[1] != h for t in thumbs):
        sys.exit("contact_sheet: the shots differ in size")
    gap = 4
    cols = min(args.columns, len(thumbs))
    lines = (len(thumbs) + cols - 1) // cols
    width, height = cols * w + (cols + 1) * gap, lines * h + (lines + 1) * gap
    sheet = [bytearray(b"\x20" * (width * 3)) for _ in range(height)]
    for i, (_, _, rows) in enumerate(thumbs):
        x0 = gap + (i % cols) * (w + gap)
        y0 = gap + (i // cols) * (h + gap)
        for y, row in enumerate(rows):
            sheet[y0 + y][x0 * 3:(x0 + w) * 3] = row
    write_png(args.out, width, height, sheet)


if __name__ == "__main__":
    main()
