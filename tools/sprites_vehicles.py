"""The pictures of the vehicle selection screen, drawn with make_sprites.py's
shapes and added to its tables (make_sprites imports this module):

    sprites/     the coin, the padlock, the paging arrows, the back button,
                 a plain pill for the buy and select buttons and the title
                 ribbon (white where the scene tints them)
    textures/    the robot hero's looks, a body and a head picture for each
                 ambulance (robot_body_N, robot_head_N), and the showroom:
                 the turntable's top, the floor tiles, the wall panels

A look is worn as both the main texture and the "_DetailAlbedoMap" layer,
which multiplies it again times two (engine/render/material.h), so a look's
picture holds sqrt(colour / 2) for the colour meant to show.
"""

import math

from make_sprites import (ICONS, ORANGE, RED, SHADOW, SHAPES, TEXTURES, WHITE, Canvas, arrow, both, circle, glyph,
                          grow, minus, outline, polygon, rbox, ring, segment, union)

GOLD = ((1.0, 0.86, 0.3, 1.0), (0.86, 0.55, 0.08, 1.0))


# ---------------------------------------------------------------------------
# Sprites


def star(cx, cy, r_out, r_in, points=5, turn=-90.0):
    pts = []
    for k in range(points * 2):
        a = math.radians(turn + 180.0 / points * k)
        r = r_out if k % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def coin(cv):
    c = cv.w / 2.0
    cv.fill(circle(c, c + 2, c - 3), SHADOW, soft=3.0)
    cv.fill(circle(c, c, c - 4), (0.62, 0.36, 0.02, 1.0))
    cv.shade(GOLD[0], GOLD[1], circle(c, c, c - 8))
    cv.fill(ring(c, c, c - 17, 3.0), (0.7, 0.42, 0.04, 0.9))
    cv.fill(grow(star(c, c + 1, c * 0.42, c * 0.18), 1.5), (0.6, 0.34, 0.02, 0.8))
    cv.fill(star(c, c, c * 0.42, c * 0.18), (1.0, 0.95, 0.62, 1.0))
    cv.fill(both(circle(c, c, c - 8), circle(c - c * 0.25, c - c * 0.35, c * 0.35)), (1.0, 1.0, 1.0, 0.18))


def padlock(cv):
    c = cv.w / 2.0
    cv.fill(circle(c, c, c - 4), (0.04, 0.06, 0.1, 0.55), soft=3.0)
    shackle = minus(ring(c, c - 14, 30, 13), rbox(0, c - 14, cv.w, cv.h))
    arms = union(rbox(c - 36.5, c - 15, c - 23.5, c + 10), rbox(c + 23.5, c - 15, c + 36.5, c + 10))
    body = rbox(c - 46, c - 2, c + 46, c + 58, 10)
    for s in (shackle, arms):
        cv.fill(grow(s, 3.0), (0.0, 0.0, 0.0, 0.35))
        cv.shade((0.92, 0.93, 0.96, 1.0), (0.6, 0.63, 0.7, 1.0), s)
    cv.fill(grow(body, 3.0), (0.0, 0.0, 0.0, 0.35))
    cv.shade(GOLD[0], GOLD[1], body)
    cv.fill(outline(rbox(c - 40, c + 4, c + 40, c + 52, 7), 2.0), (1.0, 0.95, 0.7, 0.6))
    cv.fill(union(circle(c, c + 22, 8), polygon([(c - 5, c + 24), (c + 5, c + 24), (c + 8, c + 42), (c - 8, c + 42)])),
            (0.25, 0.14, 0.02, 1.0))


def pill_plain(cv):
    """A white pill with a soft top light, for the scene to tint."""
    r = (cv.h - 8) / 2.0
    cv.fill(rbox(3, 7, cv.w - 3, cv.h - 1, r), SHADOW, soft=3.0)
    cv.fill(rbox(3, 3, cv.w - 3, cv.h - 5, r), WHITE)
    cv.shade((1.0, 1.0, 1.0, 1.0), (0.72, 0.72, 0.74, 1.0), rbox(8, 8, cv.w - 8, cv.h - 10, r - 5))
    cv.fill(rbox(16, 11, cv.w - 16, cv.h * 0.42, (cv.h * 0.42 - 11) / 2.0), (1.0, 1.0, 1.0, 0.35))


def ribbon(cv):
    """The title's ribbon: a band with notched ends, white for tinting."""
    w, h = cv.w, cv.h
    band = polygon([(0, 8), (w, 8), (w - 28, h / 2.0), (w, h - 8), (0, h - 8), (28, h / 2.0)])
    cv.fill(grow(band, 2.0), SHADOW, soft=3.0)
    cv.shade((1.0, 1.0, 1.0, 1.0), (0.78, 0.78, 0.8, 1.0), band)
    cv.fill(rbox(44, 14, w - 44, 17), (1.0, 1.0, 1.0, 0.9))
    cv.fill(rbox(44, h - 17, w - 44, h - 14), (0.6, 0.6, 0.62, 0.9))


def chevron(cx, cy, size, left):
    s = -1 if left else 1
    return union(segment(cx - s * size * 0.35, cy - size * 0.7, cx + s * size * 0.35, cy, size * 0.36),
                 segment(cx + s * size * 0.35, cy, cx - s * size * 0.35, cy + size * 0.7, size * 0.36))


ICONS.update({
    "shopPrevImg": (ORANGE, lambda cv: glyph(cv, chevron(76, 80, 52, True))),
    "shopNextImg": (ORANGE, lambda cv: glyph(cv, chevron(84, 80, 52, False))),
    "shopBackImg": (RED, lambda cv: glyph(cv, arrow(80, 80, 40, 180, 18))),
})

SHAPES.update({
    "coinImg": (96, 96, coin),
    "lockImg": (160, 160, padlock),
    "pillImg": (256, 96, pill_plain),
    "ribbonImg": (512, 96, ribbon),
})


# ---------------------------------------------------------------------------
# Textures


def to_pixels(cv, worn=False):
    """The canvas as opaque RGBA bytes; `worn`: a look's sqrt(colour / 2)."""
    out = bytearray()
    for r, g, b, a in cv.px:
        rgb = (r * a, g * a, b * a)
        if worn:
            rgb = tuple(math.sqrt(max(v, 0.0) / 2.0) for v in rgb)
        out += bytes(max(0, min(255, int(round(v * 255.0)))) for v in rgb) + b"\xff"
    return cv.w, cv.h, bytes(out)


def shaded(color, k):
    return tuple(min(1.0, v * k) for v in color[:3]) + (1.0,)


# Each look: the shell's colour, its trim, and its band (a stripe, a
# checker of trim and shell, or hazard chevrons).
LOOKS = [
    {"shell": (0.95, 0.95, 0.96), "trim": (0.86, 0.1, 0.09), "band": "stripe"},    # the city van
    {"shell": (0.98, 0.8, 0.08), "trim": (0.1, 0.55, 0.22), "band": "checker"},   # the rapid response car
    {"shell": (0.8, 0.09, 0.07), "trim": (0.96, 0.96, 0.96), "band": "stripe"},   # the off-road truck
    {"shell": (0.95, 0.95, 0.96), "trim": (1.0, 0.52, 0.04), "band": "hazard"},   # the heavy rescue truck
]

LOOK_SIZE = 128


def look_base(look):
    """The shell: a panel with a bevelled rim and a rivet in each corner."""
    n = LOOK_SIZE
    cv = Canvas(n, n)
    shell = look["shell"] + (1.0,)
    cv.fill(rbox(-2, -2, n + 2, n + 2), shaded(shell, 0.72))
    cv.fill(rbox(4, 4, n - 4, n - 4, 6), shaded(shell, 0.88))
    cv.fill(rbox(7, 7, n - 7, n - 7, 5), shell)
    cv.fill(rbox(10, 9, n - 10, 20, 4), (1.0, 1.0, 1.0, 0.25))
    for x, y in ((15, 15), (n - 15, 15), (15, n - 15), (n - 15, n - 15)):
        cv.fill(circle(x, y + 1, 3.2), shaded(shell, 0.55))
        cv.fill(circle(x, y, 2.6), shaded(shell, 1.1))
    return cv


def band(cv, look, x0, y0, x1, y1):
    """The look's band over the box (x0, y0)-(x1, y1), with dark edges."""
    trim = look["trim"] + (1.0,)
    shell = look["shell"] + (1.0,)
    cv.fill(rbox(x0, y0 - 2, x1, y1 + 2), (0.1, 0.1, 0.12, 0.85))
    area = rbox(x0, y0, x1, y1)
    if look["band"] == "stripe":
        cv.fill(area, trim)
    elif look["band"] == "checker":
        cv.fill(area, trim)
        horizontal = (x1 - x0) >= (y1 - y0)
        side = (y1 - y0) / 2.0 if horizontal else (x1 - x0) / 2.0
        length = (x1 - x0) if horizontal else (y1 - y0)
        for k in range(int(length / side) + 1):
            for row in (0, 1):
                if (k + row) % 2:
                    continue
                if horizontal:
                    cell = rbox(x0 + k * side, y0 + row * side, x0 + (k + 1) * side, y0 + (row + 1) * side)
                else:
                    cell = rbox(x0 + row * side, y0 + k * side, x0 + (row + 1) * side, y0 + (k + 1) * side)
                cv.fill(both(cell, area), shell)
    else:  # hazard chevrons, dark on the trim colour
        cv.fill(area, trim)
        horizontal = (x1 - x0) >= (y1 - y0)
        width = (y1 - y0) if horizontal else (x1 - x0)
        length = (x1 - x0) if horizontal else (y1 - y0)
        for k in range(-1, int(length / width) + 2):
            if horizontal:
                s = x0 + k * width
                stripe = polygon([(s, y0), (s + width * 0.5, y0), (s + width, y1), (s + width * 0.5, y1)])
            else:
                s = y0 + k * width
                stripe = polygon([(x0, s), (x0, s + width * 0.5), (x1, s + width), (x1, s + width * 0.5)])
            cv.fill(both(stripe, area), (0.14, 0.14, 0.16, 1.0))
    cv.fill(rbox(x0, y0, x1, y0 + 2), (1.0, 1.0, 1.0, 0.25))


def robot_body(index):
    look = LOOKS[index]
    cv = look_base(look)
    n = LOOK_SIZE
    band(cv, look, 6, n * 0.5 - 13, n - 6, n * 0.5 + 13)
    # Panel seams above and below the band.
    for y in (n * 0.26, n * 0.74):
        cv.fill(rbox(14, y - 1, n - 14, y + 1), shaded(look["shell"] + (1.0,), 0.7))
    return to_pixels(cv, worn=True)


def robot_head(index):
    look = LOOKS[index]
    cv = look_base(look)
    n = LOOK_SIZE
    # A crest from the brow over the top: the stripe runs along v.
    band(cv, look, n * 0.5 - 14, 6, n * 0.5 + 14, n - 6)
    # Vents either side of the crest.
    for x in (n * 0.22, n * 0.78):
        for k in range(3):
            y = n * 0.38 + k * 14
            cv.fill(rbox(x - 10, y - 2.5, x + 10, y + 2.5, 2.5), (0.12, 0.12, 0.14, 0.8))
    return to_pixels(cv, worn=True)


def turntable():
    """The turntable's top, seen from above: brushed rings, grooves, a lit rim."""
    n = 256
    c = n / 2.0
    cv = Canvas(n, n)
    cv.fill(rbox(0, 0, n, n), (0.18, 0.19, 0.22, 1.0))
    for k in range(14):
        r = c - 4 - k * 8.5
        if r <= 6:
            break
        shade = 0.22 + 0.05 * ((k * 7) % 3)
        cv.fill(circle(c, c, r), (shade, shade + 0.01, shade + 0.04, 1.0))
        cv.fill(ring(c, c, r - 0.5, 1.2), (0.1, 0.1, 0.12, 1.0))
    for k in range(24):
        a = math.radians(k * 15)
        cv.fill(segment(c + math.cos(a) * 40, c + math.sin(a) * 40, c + math.cos(a) * (c - 14),
                        c + math.sin(a) * (c - 14), 1.4), (0.08, 0.08, 0.1, 0.8))
    cv.fill(ring(c, c, c - 7, 5.0), (0.25, 0.85, 1.0, 1.0))
    cv.fill(ring(c, c, c - 7, 11.0), (0.25, 0.85, 1.0, 0.25))
    cv.fill(circle(c, c, 36), (0.12, 0.13, 0.16, 1.0))
    cv.fill(ring(c, c, 30, 3.0), (1.0, 0.66, 0.15, 1.0))
    cv.fill(star(c, c, 20, 8.5), (1.0, 0.66, 0.15, 1.0))
    return to_pixels(cv)


def showroom_floor():
    """Four by four polished dark tiles with light grout."""
    n = 256
    cv = Canvas(n, n)
    cv.fill(rbox(0, 0, n, n), (0.36, 0.38, 0.42, 1.0))
    tile = n / 4
    for j in range(4):
        for i in range(4):
            k = 0.2 + 0.02 * ((i * 5 + j * 3) % 3)
            x0, y0 = i * tile, j * tile
            cv.shade((k + 0.03, k + 0.04, k + 0.07, 1.0), (k, k + 0.01, k + 0.04, 1.0),
                     rbox(x0 + 1.5, y0 + 1.5, x0 + tile - 1.5, y0 + tile - 1.5, 1.0))
            cv.fill(segment(x0 + 10, y0 + tile - 12, x0 + tile - 12, y0 + 10, 5.0), (1.0, 1.0, 1.0, 0.035))
    return to_pixels(cv)


def showroom_wall():
    """A tall wall panel: a frame, a recessed face and fine horizontal seams."""
    w, h = 128, 256
    cv = Canvas(w, h)
    cv.fill(rbox(0, 0, w, h), (0.12, 0.14, 0.2, 1.0))
    cv.shade((0.24, 0.27, 0.36, 1.0), (0.16, 0.18, 0.25, 1.0), rbox(6, 6, w - 6, h - 6, 3))
    for k in range(1, 8):
        y = k * h / 8.0
        cv.fill(rbox(10, y - 0.8, w - 10, y + 0.8), (0.1, 0.11, 0.16, 0.9))
        cv.fill(rbox(10, y + 0.8, w - 10, y + 1.8), (0.34, 0.38, 0.48, 0.5))
    return to_pixels(cv)


for _k in range(len(LOOKS)):
    TEXTURES["robot_body_%d" % _k] = (lambda k: lambda: robot_body(k))(_k)
    TEXTURES["robot_head_%d" % _k] = (lambda k: lambda: robot_head(k))(_k)
TEXTURES.update({
    "turntable": turntable,
    "showroom_floor": showroom_floor,
    "showroom_wall": showroom_wall,
})
