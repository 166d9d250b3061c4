#!/usr/bin/env python3
"""Draws the interface pictures and the building textures of the game.

    python3 tools/make_sprites.py [CONTENT_DIR]

Writes, under CONTENT_DIR (default: the content/ folder next to tools/):

    sprites/NAME.png     one picture per sprite it draws (the sprites of the
                         catalogue, content/assets/assets.yaml): button icons,
                         the joystick, panels, the progress bar, the mini-map
                         frame and its icons
    textures/*.png       the building facades

and what the modules of other screens add to its tables (sprites_*.py).

Icons are simple shapes (a heart, a spray can, a door, a cone, arrows...)
drawn from distance functions, so their edges are smooth at any size; white
glyphs on round coloured buttons, or plain white where the game tints them
(panels, bars, map icons). PNG is written with zlib. Deterministic output.
Python 3 standard library only.
"""

import math
import os
import struct
import sys
import zlib

# The drawing modules of other screens import this one by name, also when it
# runs as a script.
sys.modules.setdefault("make_sprites", sys.modules[__name__])


# ---------------------------------------------------------------------------
# PNG


def write_png(path, width, height, rgba):
    """rgba: bytes of width*height*4."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)
        raw += rgba[y * stride:(y + 1) * stride]

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------
# Shapes as signed distances (negative inside), in pixels of the canvas.


def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r, width):
    return (lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2.0), \
        (cx - r - width, cy - r - width, cx + r + width, cy + r + width)


def rbox(x0, y0, x1, y1, radius=0.0):
    cx, cy, hx, hy = (x0 + x1) / 2.0, (y0 + y1) / 2.0, (x1 - x0) / 2.0 - radius, (y1 - y0) / 2.0 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
    return d, (x0, y0, x1, y1)


def segment(ax, ay, bx, by, width):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2.0
    w = width
    return d, (min(ax, bx) - w, min(ay, by) - w, max(ax, bx) + w, max(ay, by) + w)


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return d, (min(xs), min(ys), max(xs), max(ys))


def union(*shapes):
    return (lambda x, y: min(s[0](x, y) for s in shapes)), (
        min(s[1][0] for s in shapes), min(s[1][1] for s in shapes), max(s[1][2] for s in shapes), max(s[1][3] for s in shapes))


def minus(a, b):
    return (lambda x, y: max(a[0](x, y), -b[0](x, y))), a[1]


def both(a, b):
    return (lambda x, y: max(a[0](x, y), b[0](x, y))), a[1]


def outline(shape, width):
    d, (x0, y0, x1, y1) = shape
    return (lambda x, y: abs(d(x, y)) - width / 2.0), (x0 - width, y0 - width, x1 + width, y1 + width)


def grow(shape, by):
    d, (x0, y0, x1, y1) = shape
    return (lambda x, y: d(x, y) - by), (x0 - by, y0 - by, x1 + by, y1 + by)


def heart(cx, cy, s):
    return union(circle(cx - s * 0.5, cy - s * 0.25, s * 0.55), circle(cx + s * 0.5, cy - s * 0.25, s * 0.55),
                 polygon([(cx - s * 1.02, cy - s * 0.05), (cx + s * 1.02, cy - s * 0.05), (cx, cy + s * 1.05)]))


def arrow(cx, cy, size, angle_deg, width=None):
    """An arrow pointing at `angle_deg` (0 = right, 90 = down on the picture)."""
    a = math.radians(angle_deg)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    w = width or size * 0.36
    tip = (cx + ux * size, cy + uy * size)
    base = (cx + ux * size * 0.1, cy + uy * size * 0.1)
    head = polygon([tip, (base[0] + nx * size * 0.75, base[1] + ny * size * 0.75),
                    (base[0] - nx * size * 0.75, base[1] - ny * size * 0.75)])
    tail = segment(cx - ux * size, cy - uy * size, base[0] + ux * 2, base[1] + uy * 2, w)
    return union(head, tail)


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    BLOCK = 8  # pixels a side of the squares fill() looks at whole first

    def fill(self, shape, color, soft=1.0):
        """Paints `color` (r, g, b, a; 0..1, or a function of the row giving
        one) over the shape, edges smoothed over `soft` pixels.

        A distance changes by at most the distance moved, so one look at a
        square's centre tells whether the whole square is outside the shape
        (skipped) or well inside it (covered whole); only squares on an edge
        are looked at pixel by pixel. The result is the same either way."""
        d, (x0, y0, x1, y1) = shape
        xs, xe = max(0, int(x0) - 2), min(self.w, int(x1) + 3)
        ys, ye = max(0, int(y0) - 2), min(self.h, int(y1) + 3)
        n, px = self.BLOCK, self.px
        reach = (n - 1) / 2.0 * math.sqrt(2.0)
        for by in range(ys, ye, n):
            for bx in range(xs, xe, n):
                bx1, by1 = min(bx + n, xe), min(by + n, ye)
                centre = d((bx + bx1) / 2.0, (by + by1) / 2.0)
                if centre - reach >= 0.5 * soft:
                    continue
                whole = centre + reach <= -0.5 * soft
                for y in range(by, by1):
                    r, g, b, a = color(y) if callable(color) else color
                    row = y * self.w
                    for x in range(bx, bx1):
                        if whole:
                            k = a
                        else:
                            cover = 0.5 - d(x + 0.5, y + 0.5) / soft
                            if cover <= 0.0:
                                continue
                            k = a * min(cover, 1.0)
                        p = px[row + x]
                        pa = p[3]
                        out_a = k + pa * (1.0 - k)
                        if out_a <= 0.0:
                            continue
                        p[0] = (r * k + p[0] * pa * (1.0 - k)) / out_a
                        p[1] = (g * k + p[1] * pa * (1.0 - k)) / out_a
                        p[2] = (b * k + p[2] * pa * (1.0 - k)) / out_a
                        p[3] = out_a

    def shade(self, top, bottom, shape):
        """A vertical gradient from `top` to `bottom` colour inside the shape."""
        y0, y1 = shape[1][1], shape[1][3]

        def at(y):
            t = max(0.0, min(1.0, (y - y0) / max(1.0, y1 - y0)))
            return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(4))
        self.fill(shape, at)

    def bytes(self):
        return bytes([0 if v <= 0.0 else 255 if v >= 1.0 else round(v * 255.0) for p in self.px for v in p])


WHITE = (1.0, 1.0, 1.0, 1.0)
SHADOW = (0.0, 0.0, 0.0, 0.35)
DARK = (0.08, 0.1, 0.16, 1.0)

ORANGE = ((1.0, 0.66, 0.2, 1.0), (0.9, 0.4, 0.05, 1.0))
RED = ((0.95, 0.3, 0.28, 1.0), (0.75, 0.08, 0.1, 1.0))
BLUE = ((0.3, 0.6, 1.0, 1.0), (0.1, 0.32, 0.8, 1.0))
GREEN = ((0.4, 0.85, 0.4, 1.0), (0.1, 0.55, 0.2, 1.0))
GREY = ((0.45, 0.5, 0.58, 1.0), (0.2, 0.24, 0.3, 1.0))
PURPLE = ((0.7, 0.45, 0.95, 1.0), (0.45, 0.2, 0.75, 1.0))

S = 160  # icon size, pixels a side
C = S / 2.0


def round_button(colors):
    """A round button: a soft shadow, a white rim and a gradient face."""
    cv = Canvas(S, S)
    cv.fill(circle(C, C + 3, C - 4), SHADOW, soft=4.0)
    cv.fill(circle(C, C, C - 6), WHITE)
    cv.shade(colors[0], colors[1], circle(C, C, C - 12))
    cv.fill(circle(C, C - C * 0.35, C * 0.5), (1.0, 1.0, 1.0, 0.10))
    return cv


def glyph(cv, *shapes, color=WHITE):
    """White glyphs with a thin dark edge so they read on any face."""
    for s in shapes:
        cv.fill(grow(s, 3.0), (0.0, 0.0, 0.0, 0.25))
    for s in shapes:
        cv.fill(s, color)


def person_standing(cx, cy, s):
    return [circle(cx, cy - s * 0.75, s * 0.2), segment(cx, cy - s * 0.5, cx, cy + s * 0.15, s * 0.26),
            segment(cx, cy + s * 0.15, cx - s * 0.25, cy + s * 0.8, s * 0.2),
            segment(cx, cy + s * 0.15, cx + s * 0.25, cy + s * 0.8, s * 0.2),
            segment(cx, cy - s * 0.4, cx - s * 0.4, cy + s * 0.0, s * 0.17),
            segment(cx, cy - s * 0.4, cx + s * 0.4, cy + s * 0.0, s * 0.17)]


# ---------------------------------------------------------------------------
# The icons, one function per sprite.


def speaker(cv, muted):
    glyph(cv, polygon([(40, 66), (58, 66), (82, 44), (82, 116), (58, 94), (40, 94)]))
    if muted:
        glyph(cv, segment(96, 62, 124, 98, 9), segment(124, 62, 96, 98, 9))
    else:
        wedge = polygon([(74, 80), (150, 26), (150, 134)])
        for r in (22, 38):
            glyph(cv, both(ring(74, 80, r, 8), wedge))


def spray_can(cv):
    glyph(cv, rbox(56, 62, 100, 128, 8), rbox(66, 46, 90, 62, 3), rbox(72, 34, 92, 46, 2),
          segment(92, 40, 108, 40, 6))
    for k, (x, y) in enumerate(((118, 30), (126, 42), (116, 52), (130, 56))):
        glyph(cv, circle(x, y, 3.5))


def extinguisher(cv):
    glyph(cv, rbox(58, 56, 96, 128, 14), rbox(66, 40, 88, 58, 3), segment(86, 44, 110, 34, 6),
          segment(108, 34, 118, 60, 7))
    cv.fill(rbox(64, 80, 90, 96, 2), (0.8, 0.1, 0.1, 1.0))


def wrench(cv):
    head = minus(circle(58, 58, 26), union(rbox(48, 22, 68, 58), circle(58, 58, 10)))
    glyph(cv, head, segment(70, 70, 118, 118, 18))


def traffic_cone(cv):
    glyph(cv, rbox(40, 114, 120, 126, 3), polygon([(80, 30), (104, 114), (56, 114)]))
    cv.fill(polygon([(69, 68), (91, 68), (96, 84), (64, 84)]), (1.0, 0.45, 0.05, 1.0))


def door(cv, arrow_in=False):
    glyph(cv, outline(rbox(46, 30, 106, 132, 4), 8), rbox(54, 38, 98, 124, 2))
    cv.fill(circle(88, 82, 5), DARK)
    if arrow_in:
        glyph(cv, arrow(42, 82, 24, 0, 10), color=(1.0, 0.85, 0.1, 1.0))


def double_door(cv):
    glyph(cv, outline(rbox(30, 34, 130, 128, 4), 7), rbox(38, 42, 77, 120, 2), rbox(83, 42, 122, 120, 2))
    cv.fill(circle(70, 84, 4), DARK)
    cv.fill(circle(90, 84, 4), DARK)


def cutter(cv):
    glyph(cv, segment(48, 118, 80, 76, 14), segment(112, 118, 80, 76, 14),
          polygon([(74, 80), (66, 34), (80, 30), (84, 76)]), polygon([(86, 80), (94, 34), (80, 30), (76, 76)]))
    cv.fill(circle(80, 78, 6), DARK)


def lift(cv, lying=True):
    if lying:
        glyph(cv, circle(40, 104, 11), rbox(54, 96, 128, 112, 7))
        glyph(cv, arrow(80, 58, 30, -90, 12), color=(1.0, 0.9, 0.2, 1.0))
    else:
        glyph(cv, *person_standing(66, 84, 50))
        glyph(cv, arrow(118, 80, 24, -90, 10), color=(1.0, 0.9, 0.2, 1.0))


def stretcher(cv):
    glyph(cv, rbox(28, 78, 132, 90, 4), circle(44, 66, 10), rbox(56, 58, 118, 74, 6),
          segment(44, 90, 44, 118, 6), segment(116, 90, 116, 118, 6), circle(44, 122, 7), circle(116, 122, 7))


def checkup(cv):
    glyph(cv, rbox(44, 34, 116, 130, 8))
    cv.fill(rbox(66, 28, 94, 42, 3), (0.2, 0.24, 0.3, 1.0))
    cv.fill(rbox(72, 58, 88, 106, 2), (0.9, 0.15, 0.15, 1.0))
    cv.fill(rbox(56, 74, 104, 90, 2), (0.9, 0.15, 0.15, 1.0))


def pump_heart(cv):
    glyph(cv, heart(80, 78, 36))
    cv.fill(segment(40, 84, 62, 84, 6), RED[1])
    cv.fill(union(segment(60, 84, 70, 62, 6), segment(70, 62, 82, 104, 6), segment(82, 104, 92, 76, 6),
                  segment(92, 76, 120, 76, 6)), RED[1])


def pull(cv):
    glyph(cv, rbox(92, 34, 112, 126, 5))
    glyph(cv, arrow(64, 80, 36, 180, 14), color=(1.0, 0.9, 0.2, 1.0))


def wings(cv):
    for sx in (-1, 1):
        pts = [(80 + sx * 8, 70), (80 + sx * 66, 50), (80 + sx * 58, 66), (80 + sx * 62, 72),
               (80 + sx * 50, 84), (80 + sx * 52, 92), (80 + sx * 10, 96)]
        glyph(cv, polygon(pts))
    glyph(cv, circle(80, 80, 12))


def wheel(cv):
    glyph(cv, ring(80, 80, 40, 14), circle(80, 80, 10))
    for k in range(5):
        a = math.radians(k * 72 - 90)
        glyph(cv, segment(80, 80, 80 + 34 * math.cos(a), 80 + 34 * math.sin(a), 7))


def note(cv):
    glyph(cv, circle(62, 112, 14), circle(108, 102, 14), rbox(70, 36, 78, 112), rbox(116, 28, 124, 102),
          polygon([(70, 36), (124, 26), (124, 44), (70, 54)]))


def pause(cv):
    glyph(cv, rbox(54, 44, 74, 116, 4), rbox(86, 44, 106, 116, 4))


def chevrons(cv):
    for dx in (-18, 18):
        glyph(cv, union(segment(62 + dx, 50, 92 + dx, 80, 14), segment(92 + dx, 80, 62 + dx, 110, 14)))


def jump(cv):
    glyph(cv, arrow(80, 72, 36, -90, 16), rbox(44, 118, 116, 128, 4))


def pedal(cv, up):
    if up:
        glyph(cv, arrow(80, 80, 40, -90, 18))
    else:
        glyph(cv, rbox(42, 70, 118, 92, 6))


ICONS = {
    "soundOn": (BLUE, lambda cv: speaker(cv, False)),
    "soundOff": (GREY, lambda cv: speaker(cv, True)),
    "instrumentImg": (ORANGE, wrench),
    "extinguisherImg": (ORANGE, extinguisher),
    "musicImg": (PURPLE, note),
    "jumpImg": (BLUE, jump),
    "sprintImg": (BLUE, chevrons),
    "flyImg": (BLUE, wings),
    "groundImg": (GREEN, wheel),
    "accelerateImg": (GREEN, lambda cv: pedal(cv, True)),
    "brakeImg": (RED, lambda cv: pedal(cv, False)),
    "leftImg": (GREY, lambda cv: glyph(cv, arrow(80, 80, 40, 180, 18))),
    "rightImg": (GREY, lambda cv: glyph(cv, arrow(80, 80, 40, 0, 18))),
    "pullImg": (ORANGE, pull),
    "openDoorsImg": (ORANGE, double_door),
    "cuttingImg": (ORANGE, cutter),
    "pickPatientImg": (RED, lambda cv: lift(cv, True)),
    "stretcherImg": (RED, stretcher),
    "getInImg": (GREEN, lambda cv: door(cv, True)),
    "checkUpImg": (RED, checkup),
    "pumpHeartImg": (RED, pump_heart),
    "standUpImg": (RED, lambda cv: lift(cv, False)),
    "sprayImg": (ORANGE, spray_can),
    "coneImg": (ORANGE, traffic_cone),
    "pauseImg": (GREY, pause),
}


def plain(width, height, draw):
    cv = Canvas(width, height)
    draw(cv)
    return cv


def panel(cv):
    cv.fill(rbox(2, 4, cv.w - 2, cv.h - 1, 22), SHADOW, soft=3.0)
    cv.fill(rbox(2, 2, cv.w - 2, cv.h - 4, 20), (1.0, 1.0, 1.0, 1.0))
    cv.fill(outline(rbox(7, 7, cv.w - 7, cv.h - 9, 16), 3), (0.75, 0.8, 0.9, 1.0))


def pill(cv, top, bottom):
    cv.fill(rbox(2, 5, cv.w - 2, cv.h - 1, (cv.h - 6) / 2.0), SHADOW, soft=3.0)
    cv.fill(rbox(2, 2, cv.w - 2, cv.h - 4, (cv.h - 6) / 2.0), WHITE)
    cv.shade(top, bottom, rbox(6, 6, cv.w - 6, cv.h - 8, (cv.h - 14) / 2.0))


def progress_bar(cv):
    cv.fill(rbox(1, 1, cv.w - 1, cv.h - 1, (cv.h - 2) / 2.0), WHITE)
    cv.fill(rbox(4, 4, cv.w - 4, cv.h * 0.45, (cv.h - 8) / 4.0), (1.0, 1.0, 1.0, 0.5))


def minimap_frame(cv):
    # A white border out to the picture's edge (square outside, rounded
    # inside), a thin blue line within it, and a dark ground under the map.
    inner = rbox(12, 12, cv.w - 12, cv.h - 12, 14)
    cv.fill(minus(rbox(0, 0, cv.w, cv.h), inner), WHITE)
    cv.fill(inner, (0.05, 0.08, 0.14, 0.85))
    cv.fill(outline(rbox(14, 14, cv.w - 14, cv.h - 14, 12), 2), (0.2, 0.4, 0.8, 1.0))


def joystick_base(cv):
    c = cv.w / 2.0
    cv.fill(circle(c, c, c - 3), (1.0, 1.0, 1.0, 0.18))
    cv.fill(ring(c, c, c - 8, 6), (1.0, 1.0, 1.0, 0.75))
    for k in range(4):
        a = math.radians(90 * k)
        cv.fill(arrow(c + math.cos(a) * (c - 28), c + math.sin(a) * (c - 28), 9, 90 * k, 1), (1.0, 1.0, 1.0, 0.7))


def joystick_knob(cv):
    c = cv.w / 2.0
    cv.fill(circle(c, c + 3, c - 4), SHADOW, soft=4.0)
    cv.fill(circle(c, c, c - 6), WHITE)
    cv.shade((0.95, 0.97, 1.0, 1.0), (0.7, 0.75, 0.85, 1.0), circle(c, c, c - 12))


def map_icon(draw):
    def paint(cv):
        draw(cv)
    return paint


def map_working(cv):
    pts = []
    for k in range(10):
        a = math.radians(-90 + 36 * k)
        r = 28 if k % 2 == 0 else 12
        pts.append((32 + r * math.cos(a), 33 + r * math.sin(a)))
    cv.fill(grow(polygon(pts), 3.0), DARK)
    cv.fill(polygon(pts), WHITE)


def map_pickup(cv):
    pin = union(circle(32, 24, 18), polygon([(17, 32), (47, 32), (32, 60)]))
    cv.fill(grow(pin, 3.0), DARK)
    cv.fill(pin, WHITE)
    cv.fill(rbox(29, 14, 35, 34), DARK)
    cv.fill(rbox(22, 21, 42, 27), DARK)


def map_dropoff(cv):
    sq = rbox(8, 8, 56, 56, 10)
    cv.fill(grow(sq, 3.0), DARK)
    cv.fill(sq, WHITE)
    cv.fill(union(rbox(20, 18, 27, 46), rbox(37, 18, 44, 46), rbox(20, 29, 44, 35)), DARK)


def map_casualty(cv):
    disc = circle(32, 32, 24)
    cv.fill(grow(disc, 3.0), DARK)
    cv.fill(disc, WHITE)
    cv.fill(union(rbox(27, 15, 37, 49), rbox(15, 27, 49, 37)), (0.85, 0.1, 0.1, 1.0))


SHAPES = {
    "joystickBase": (256, 256, joystick_base),
    "joystickKnob": (128, 128, joystick_knob),
    "panelImg": (256, 160, panel),
    "buttonImg": (256, 96, lambda cv: pill(cv, (0.35, 0.65, 1.0, 1.0), (0.1, 0.35, 0.85, 1.0))),
    "skipImg": (192, 84, lambda cv: pill(cv, (0.5, 0.55, 0.62, 1.0), (0.25, 0.28, 0.34, 1.0))),
    "progressBarImg": (256, 32, progress_bar),
    "minimapFrame": (256, 256, minimap_frame),
    "mapWorkingPoint": (64, 64, map_working),
    "mapPickUp": (64, 64, map_pickup),
    "mapDropOff": (64, 64, map_dropoff),
    "mapCasualty": (64, 64, map_casualty),
}
SHAPES.update(__import__("sprites_levels").shapes(sys.modules[__name__]))  # the mode and level selection


def sprite(name):
    if name in ICONS:
        colors, draw = ICONS[name]
        cv = round_button(colors)
        draw(cv)
        return cv
    w, h, draw = SHAPES[name]
    return plain(w, h, draw)


# ---------------------------------------------------------------------------
# Textures: facades with a grid of windows (the box faces map the whole
# picture, so each texture suits one height of building).


def facade(cols, floors, wall, glass, frame, size=(128, 256), door=False):
    w, h = size
    px = bytearray()
    cell_w, cell_h = w / cols, h / floors
    for y in range(h):
        floor = int(y / cell_h)
        fy = (y - floor * cell_h) / cell_h
        for x in range(w):
            col = int(x / cell_w)
            fx = (x - col * cell_w) / cell_w
            c = wall
            if 0.18 < fx < 0.82 and 0.22 < fy < 0.78:
                lit = ((col * 7 + floor * 13) % 5) == 0
                c = glass if not lit else (0.85, 0.8, 0.55)
                if fy < 0.32:
                    c = tuple(min(1.0, v + 0.15) for v in c)  # the sky's reflection
            elif (0.14 < fx < 0.86 and 0.18 < fy < 0.82):
                c = frame
            if fy > 0.94:
                c = tuple(v * 0.85 for v in wall)  # the floor's ledge
            if door and floor == floors - 1 and 0.4 * cols <= col < 0.6 * cols + 1 and fy > 0.2:
                c = (0.25, 0.32, 0.4)
            noise = ((x * 73 + y * 151) % 17) / 17.0 * 0.05 - 0.025
            px += bytes(max(0, min(255, int((v + noise) * 255))) for v in c) + b"\xff"
    return w, h, bytes(px)


TEXTURES = {
    "facade_low": lambda: facade(4, 3, (0.92, 0.9, 0.86), (0.3, 0.42, 0.55), (0.98, 0.98, 0.98), door=True),
    "facade_mid": lambda: facade(4, 6, (0.9, 0.88, 0.84), (0.28, 0.4, 0.52), (0.7, 0.7, 0.72)),
    "facade_tall": lambda: facade(5, 12, (0.86, 0.88, 0.9), (0.22, 0.34, 0.48), (0.6, 0.62, 0.66), size=(128, 512)),
    "hospital": lambda: facade(8, 4, (0.97, 0.97, 0.97), (0.45, 0.6, 0.72), (0.85, 0.85, 0.88), size=(256, 128)),
}


import sprites_vehicles  # noqa: E402,F401  the vehicle selection screen
import sprites_stunts  # noqa: E402,F401  Stunt mode
import sprites_cutscenes  # noqa: E402,F401  the City cut scenes


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    content = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(here), "content")
    SHAPES.update(__import__("sprites_menus").SHAPES)  # the splash screen and the main menu
    for name in list(ICONS) + list(SHAPES):
        cv = sprite(name)
        write_png(os.path.join(content, "sprites", name + ".png"), cv.w, cv.h, cv.bytes())
    for name, make in TEXTURES.items():
        w, h, px = make()
        write_png(os.path.join(content, "textures", name + ".png"), w, h, px)


if __name__ == "__main__":
    main(sys.argv)
