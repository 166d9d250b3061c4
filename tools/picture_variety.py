#!/usr/bin/env python3
"""Tells a blank picture from one that shows a scene.

    python3 tools/picture_variety.py SHOT.png... [--max-share F]

Colours are sorted into coarse bins (8 levels a channel); a picture whose
largest bin holds more than F of its pixels (default 0.85) is nearly
uniform: a view gone black, or a single colour over everything. Prints one
line per picture; exit status 1 when any is blank, 2 when one cannot be read.
Python 3 standard library only.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_png import read_png  # noqa: E402


def largest_share(path):
    width, height, rows = read_png(path)
    bins = {}
    step = 2  # every other pixel of every other row is plenty
    for y in range(0, height, step):
        row = rows[y]
        for x in range(0, width, step):
            i = x * 3
            key = (row[i] >> 5, row[i + 1] >> 5, row[i + 2] >> 5)
            bins[key] = bins.get(key, 0) + 1
    total = sum(bins.values())
    return max(bins.values()) / total if total else 1.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("shots", nargs="+")
    parser.add_argument("--max-share", type=float, default=0.85)
    args = parser.parse_args()
    blank = False
    for path in args.shots:
        try:
            share = largest_share(path)
        except (OSError, ValueError) as e:
            print("%s: cannot be read: %s" % (path, e))
            sys.exit(2)
        verdict = "blank" if share > args.max_share else "ok"
        blank = blank or verdict == "blank"
        print("%s: %s (largest colour share %.2f)" % (path, verdict, share))
    sys.exit(1 if blank else 0)


if __name__ == "__main__":
    main()
