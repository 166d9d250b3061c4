"""The pictures of the splash screen and the main menu, for tools/make_sprites.py.

make_sprites.py adds SHAPES (name: (width, height, draw)) to its own and
writes them with the rest:

    backgrounds     splashBg; menuBgCity, menuBgDusk, menuBgJungle (the
                    main menu cycles them)
    title           logoEmblem, titleRibbon
    buttons         btnGreen, btnOrange, btnBlue, btnRed, btnGrey (pills for a
                    caption and an icon); rateBtn, moreGamesBtn, privacyBtn,
                    settingsBtn, exitBtn, closeBtn (round, with their glyph);
                    playGlyph, checkGlyph, crossGlyph, linkGlyph (white glyphs
                    on pills)
    coins           coinIcon, coinBar
    captions        labelPill (under a caption over the background)
    rate-us         starEmpty, starFilled
    panels          dialogPanel (white), dialogHeader (white, tinted by each
                    panel)
    promotion       bannerPromo0, bannerPromo1, bannerPromo2 (banner pictures),
                    sirenRed, sirenBlue (the loading beacon's two pictures),
                    cardCity, cardJungle, cardStunt (the mode cards)

Drawn with make_sprites' distance-function kit; large flat areas are
painted row by row, which keeps the full-screen pictures quick to make.
Deterministic output; Python 3 standard library only.
"""

import math

from make_sprites import (BLUE, GREEN, ORANGE, PURPLE, RED, SHADOW, WHITE, Canvas, both, circle,
                          glyph, grow, minus, outline, polygon, rbox, ring, round_button, segment, union)

GOLD = ((1.0, 0.9, 0.35, 1.0), (0.93, 0.6, 0.08, 1.0))
GOLD_EDGE = (0.62, 0.36, 0.02, 1.0)

# ---------------------------------------------------------------------------
# Quick painting of large areas.


def blend(p, r, g, b, k):
    out_a = k + p[3] * (1.0 - k)
    if out_a <= 0.0:
        return
    p[0] = (r * k + p[0] * p[3] * (1.0 - k)) / out_a
    p[1] = (g * k + p[1] * p[3] * (1.0 - k)) / out_a
    p[2] = (b * k + p[2] * p[3] * (1.0 - k)) / out_a
    p[3] = out_a


def rows(cv, y0, y1, top, bottom, x0=0, x1=None):
    """A vertical gradient over whole rows (or columns x0..x1), from `top` at y0 to `bottom` at y1."""
    x1 = cv.w if x1 is None else x1
    for y in range(max(0, int(y0)), min(cv.h, int(y1))):
        t = (y - y0) / max(1.0, y1 - y0 - 1)
        r, g, b, a = (top[i] + (bottom[i] - top[i]) * t for i in range(4))
        for x in range(max(0, int(x0)), min(cv.w, int(x1))):
            blend(cv.px[y * cv.w + x], r, g, b, a)


def block(cv, x0, y0, x1, y1, color):
    """A flat axis-aligned rectangle on whole pixels (no edge smoothing needed)."""
    r, g, b, a = color
    for y in range(max(0, int(y0)), min(cv.h, int(y1))):
        for x in range(max(0, int(x0)), min(cv.w, int(x1))):
            blend(cv.px[y * cv.w + x], r, g, b, a)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def shade_of(color, k):
    return (color[0] * k, color[1] * k, color[2] * k, color[3])


def glow(cv, cx, cy, r, color, reach):
    """A soft round light: full `color` inside r, fading to nothing at r + reach."""
    red, green, blue, alpha = color
    for y in range(max(0, int(cy - r - reach)), min(cv.h, int(cy + r + reach) + 1)):
        for x in range(max(0, int(cx - r - reach)), min(cv.w, int(cx + r + reach) + 1)):
            t = (math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r) / reach
            if t < 1.0:
                k = 1.0 if t <= 0.0 else (1.0 - t) * (1.0 - t)
                blend(cv.px[y * cv.w + x], red, green, blue, alpha * k)


def star_points(cx, cy, r_out, r_in, turn=-90.0):
    pts = []
    for k in range(10):
        a = math.radians(turn + 36 * k)
        r = r_out if k % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r_out, r_in=None):
    return polygon(star_points(cx, cy, r_out, r_in or r_out * 0.45))


class Rng:
    """A small fixed generator, so every picture is the same on every run."""

    def __init__(self, seed):
        self.s = seed & 0x7FFFFFFF or 1

    def next(self):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return self.s / 0x7FFFFFFF

    def between(self, a, b):
        return a + (b - a) * self.next()


# ---------------------------------------------------------------------------
# Pieces of scenery shared by the backgrounds, the banners and the cards.


def cloud(cv, cx, cy, s, color=(1.0, 1.0, 1.0, 0.9)):
    cv.fill(union(circle(cx - s * 0.9, cy + s * 0.15, s * 0.55), circle(cx, cy - s * 0.2, s * 0.8),
                  circle(cx + s * 0.9, cy + s * 0.1, s * 0.6), rbox(cx - s * 1.4, cy, cx + s * 1.45, cy + s * 0.7,
                                                                    s * 0.35)), color, soft=1.5)


def skyline(cv, rng, base, low, high, color, x0=0, x1=None, width=(30, 70)):
    """Flat far-away buildings standing on `base`, heights between low and high."""
    x = x0
    x1 = cv.w if x1 is None else x1
    while x < x1:
        w = rng.between(*width)
        h = rng.between(low, high)
        block(cv, x, base - h, x + w + 1, base, color)
        if rng.next() < 0.3:  # a mast or a roof box
            block(cv, x + w * 0.4, base - h - 12, x + w * 0.4 + 4, base - h, color)
        x += w


def building(cv, rng, x0, x1, top, base, wall, glass, lit, lit_share):
    block(cv, x0, top, x1, base, wall)
    block(cv, x0 - 3, top - 6, x1 + 3, top, shade_of(wall, 0.8))  # the roof's ledge
    cols = max(1, int((x1 - x0 - 8) / 22))
    step = (x1 - x0 - 8) / cols
    y = top + 14
    while y + 18 < base - 6:
        for c in range(cols):
            wx = x0 + 4 + c * step + step * 0.2
            block(cv, wx, y, wx + step * 0.6, y + 16, lit if rng.next() < lit_share else glass)
        y += 28


def ambulance(cv, x, y, s, lights=True):
    """A side view, facing right; (x, y) is the middle of the road under it, s its length in pixels."""
    h = s * 0.42
    cv.fill(rbox(x - s * 0.5, y - h * 0.08 - 6, x + s * 0.52, y - h * 0.02, 6), (0, 0, 0, 0.3), soft=4)
    body = rbox(x - s * 0.5, y - h - s * 0.06, x + s * 0.18, y - s * 0.08, s * 0.04)
    cab = union(rbox(x + s * 0.12, y - h * 0.78 - s * 0.06, x + s * 0.5, y - s * 0.08, s * 0.05),
                polygon([(x + s * 0.12, y - h * 0.78 - s * 0.06), (x + s * 0.36, y - h * 0.78 - s * 0.06),
                         (x + s * 0.48, y - h * 0.45), (x + s * 0.12, y - h * 0.45)]))
    cv.fill(grow(union(body, cab), 2.5), (0.15, 0.18, 0.25, 1.0))
    cv.shade((1.0, 1.0, 1.0, 1.0), (0.82, 0.85, 0.9, 1.0), union(body, cab))
    cv.fill(rbox(x - s * 0.5, y - h * 0.42, x + s * 0.5, y - h * 0.3), (0.9, 0.12, 0.12, 1.0))
    cv.fill(polygon([(x + s * 0.2, y - h * 0.74 - s * 0.06), (x + s * 0.34, y - h * 0.74 - s * 0.06),
                     (x + s * 0.44, y - h * 0.5), (x + s * 0.2, y - h * 0.5)]), (0.35, 0.6, 0.85, 1.0))
    cx, cy, k = x - s * 0.16, y - h * 0.72 - s * 0.02, s * 0.07  # the red cross on the box
    cv.fill(union(rbox(cx - k * 0.35, cy - k, cx + k * 0.35, cy + k), rbox(cx - k, cy - k * 0.35, cx + k,
                                                                           cy + k * 0.35)), (0.9, 0.12, 0.12, 1.0))
    if lights:
        cv.fill(rbox(x - s * 0.02, y - h - s * 0.12, x + s * 0.08, y - h - s * 0.05, 3), (0.95, 0.15, 0.15, 1.0))
        cv.fill(rbox(x + s * 0.08, y - h - s * 0.12, x + s * 0.16, y - h - s * 0.05, 3), (0.2, 0.45, 1.0, 1.0))
    for wx in (x - s * 0.3, x + s * 0.32):
        cv.fill(circle(wx, y - s * 0.06, s * 0.085), (0.1, 0.1, 0.12, 1.0))
        cv.fill(circle(wx, y - s * 0.06, s * 0.04), (0.75, 0.78, 0.82, 1.0))


def round_tree(cv, x, base, s, leaf, trunk=(0.42, 0.27, 0.15, 1.0)):
    cv.fill(rbox(x - s * 0.08, base - s * 0.9, x + s * 0.08, base, 2), trunk)
    crown = union(circle(x, base - s * 1.25, s * 0.5), circle(x - s * 0.38, base - s * 0.95, s * 0.36),
                  circle(x + s * 0.38, base - s * 0.95, s * 0.38))
    cv.fill(crown, shade_of(leaf, 0.8))
    cv.fill(circle(x - s * 0.12, base - s * 1.35, s * 0.3), leaf)


def palm(cv, x, base, s, leaf):
    cv.fill(segment(x, base, x + s * 0.15, base - s * 1.3, s * 0.1), (0.45, 0.3, 0.16, 1.0))
    tx, ty = x + s * 0.15, base - s * 1.3
    for k, a in enumerate((-165, -125, -90, -55, -15, 160, 20)):
        r = math.radians(a)
        length = s * (0.75 if k < 5 else 0.6)
        ex, ey = tx + math.cos(r) * length, ty + math.sin(r) * length * 0.55 + s * 0.18  # the tip droops
        mx, my = (tx + ex) / 2.0, (ty + ey) / 2.0 - s * 0.06
        nx, ny = -(ey - ty) / length, (ex - tx) / length
        frond = polygon([(tx, ty), (mx + nx * s * 0.09, my + ny * s * 0.09), (ex, ey),
                         (mx - nx * s * 0.09, my - ny * s * 0.09)])
        cv.fill(frond, leaf if k % 2 == 0 else shade_of(leaf, 0.8))
    cv.fill(circle(tx, ty + 2, s * 0.06), (0.4, 0.26, 0.12, 1.0))


# ---------------------------------------------------------------------------
# Backgrounds (960 x 540, shown over the whole 16:9 screen).

BG_W, BG_H = 960, 540
ROAD_Y = 452  # top of the road


def city_background(sky_top, sky_low, sun, far, walls, glass, lit, lit_share, seed, night=False):
    def draw(cv):
        rng = Rng(seed)
        rows(cv, 0, ROAD_Y, sky_top, sky_low)
        sx, sy, sr, sc = sun
        glow(cv, sx, sy, sr, (sc[0], sc[1], sc[2], 0.35), sr * 2.5)
        cv.fill(circle(sx, sy, sr), sc)
        if night:
            for _ in range(40):
                cv.fill(circle(rng.between(0, BG_W), rng.between(0, 220), rng.between(0.8, 1.8)),
                        (1, 1, 0.9, rng.between(0.4, 0.9)))
        else:
            for cx, cy, s in ((150, 90, 40), (640, 60, 30), (820, 150, 46), (380, 170, 26)):
                cloud(cv, cx, cy, s)
        skyline(cv, rng, 400, 60, 170, far)
        x = -10
        while x < BG_W:
            w = rng.between(70, 130)
            top = rng.between(170, 300)
            wall = walls[int(rng.next() * len(walls)) % len(walls)]
            if 600 < x < 700:  # the hospital
                building(cv, rng, x, x + 150, 210, ROAD_Y - 14, (0.95, 0.95, 0.96, 1.0), glass, lit, lit_share)
                cx, cy = x + 75, 186
                cv.fill(circle(cx, cy, 22), WHITE)
                cv.fill(union(rbox(cx - 6, cy - 16, cx + 6, cy + 16, 2), rbox(cx - 16, cy - 6, cx + 16, cy + 6, 2)),
                        (0.9, 0.12, 0.12, 1.0))
                x += 160
                continue
            building(cv, rng, x, x + w, top, ROAD_Y - 14, wall, glass, lit, lit_share)
            x += w + rng.between(6, 20)
        block(cv, 0, ROAD_Y - 14, BG_W, ROAD_Y, (0.72, 0.72, 0.7, 1.0))  # the pavement
        block(cv, 0, ROAD_Y - 16, BG_W, ROAD_Y - 14, (0.55, 0.55, 0.55, 1.0))
        rows(cv, ROAD_Y, BG_H, (0.3, 0.31, 0.34, 1.0), (0.2, 0.21, 0.23, 1.0))
        for k in range(12):
            block(cv, k * 90 + 10, 494, k * 90 + 60, 500, (0.95, 0.92, 0.75, 1.0))
        ambulance(cv, 790, 520, 200, lights=True)
        if night:
            glow(cv, 800, 440, 10, (1.0, 0.2, 0.2, 0.25), 70)
            glow(cv, 816, 440, 10, (0.2, 0.45, 1.0, 0.25), 70)
    return draw


def jungle_background(cv):
    rng = Rng(7)
    rows(cv, 0, 440, (0.38, 0.72, 0.86, 1.0), (0.93, 0.95, 0.78, 1.0))
    glow(cv, 760, 120, 46, (1.0, 0.95, 0.6, 0.35), 110)
    cv.fill(circle(760, 120, 46), (1.0, 0.96, 0.7, 1.0))
    for cx, cy, s in ((200, 80, 36), (520, 120, 28)):
        cloud(cv, cx, cy, s)
    for cx, r, c in ((120, 300, (0.36, 0.58, 0.42, 1.0)), (520, 380, (0.32, 0.54, 0.38, 1.0)),
                     (900, 320, (0.36, 0.58, 0.42, 1.0))):
        cv.fill(circle(cx, 300 + r, r), c, soft=2)  # far hills
    for cx, r, c in ((260, 260, (0.22, 0.48, 0.22, 1.0)), (760, 300, (0.2, 0.45, 0.2, 1.0))):
        cv.fill(circle(cx, 370 + r, r), c, soft=2)
    x = 20
    while x < BG_W:
        s = rng.between(70, 110)
        if rng.next() < 0.5:
            palm(cv, x, 440, s, (0.12, 0.5, 0.18, 1.0))
        else:
            round_tree(cv, x, 440, s, (0.18, 0.58, 0.2, 1.0))
        x += rng.between(60, 120)
    rows(cv, 430, BG_H, (0.3, 0.55, 0.2, 1.0), (0.18, 0.38, 0.12, 1.0))
    for _ in range(90):
        gx, gy = rng.between(0, BG_W), rng.between(440, 540)
        cv.fill(segment(gx, gy, gx + rng.between(-4, 4), gy - rng.between(6, 14), 2.5), (0.14, 0.42, 0.12, 1.0))
    cv.fill(polygon([(0, 541), (300, 470), (660, 470), (960, 541)]), (0.62, 0.48, 0.3, 1.0))  # the dirt road
    cv.fill(polygon([(40, 541), (320, 478), (640, 478), (920, 541)]), (0.72, 0.58, 0.38, 1.0))
    ambulance(cv, 770, 525, 190, lights=True)


def splash_background(cv):
    # Rescue blue, light rays turning out of the emblem's place, and a glow
    # there; the city's silhouette at the bottom.
    cx, cy = 480.0, 200.0
    top, bottom = (0.16, 0.5, 0.95), (0.04, 0.14, 0.42)
    ray = (0.55, 0.8, 1.0)
    sector = math.pi / 12.0  # 24 sectors, every other one a ray
    for y in range(cv.h):
        t = y / (cv.h - 1.0)
        base = [top[i] + (bottom[i] - top[i]) * t for i in range(3)]
        for x in range(cv.w):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            a = (math.atan2(dy, dx) + math.pi) / sector
            edge = abs(a - math.floor(a) - 0.5) * 2.0  # 0 mid-sector .. 1 at its edges
            k = 0.18 * min(1.0, (1.0 - edge) * d / 30.0) if int(a) % 2 == 0 else 0.0  # smoothed edges
            lightness = 0.32 * max(0.0, 1.0 - d / 360.0) ** 2
            p = cv.px[y * cv.w + x]
            for i in range(3):
                v = base[i] + (ray[i] - base[i]) * k
                p[i] = v + (1.0 - v) * lightness
            p[3] = 1.0
    rng = Rng(11)
    skyline(cv, rng, 470, 40, 150, (0.05, 0.12, 0.32, 1.0), width=(24, 60))
    rows(cv, 470, BG_H, (0.05, 0.12, 0.32, 1.0), (0.02, 0.06, 0.18, 1.0))


# ---------------------------------------------------------------------------
# Title


def logo_emblem(cv):
    cx = cv.w / 2.0
    # Wings on both sides: three tapering feathers each, the top one longest.
    for sx in (-1, 1):
        for k, (reach, rise, root_w, tip_w) in enumerate(((196, 30, 50, 28), (186, 96, 44, 24),
                                                         (164, 158, 38, 20))):
            rx, ry = cx + sx * 50, 104 + k * 36
            tx, ty = cx + sx * (reach - tip_w / 2.0), rise + tip_w / 2.0
            length = math.hypot(tx - rx, ty - ry)
            nx, ny = -(ty - ry) / length, (tx - rx) / length
            root, tip = root_w / 2.0, tip_w / 2.0
            feather = union(polygon([(rx + nx * root, ry + ny * root), (tx + nx * tip, ty + ny * tip),
                                     (tx - nx * tip, ty - ny * tip), (rx - nx * root, ry - ny * root)]),
                            circle(tx, ty, tip))
            cv.fill(grow(feather, 4), (0.35, 0.04, 0.06, 0.55), soft=3)
            cv.shade((1.0, 1.0, 1.0, 1.0), (0.78, 0.84, 0.95, 1.0), feather)
    # A heater shield: a rounded top, the sides curving in to a point.
    shield = union(rbox(cx - 82, 40, cx + 82, 150, 24),
                   both(both(circle(cx - 88, 128, 170), circle(cx + 88, 128, 170)), rbox(cx - 90, 128, cx + 90, 290)))
    cv.fill(grow(shield, 8), (0.0, 0.0, 0.0, 0.3), soft=6)
    cv.fill(grow(shield, 6), WHITE)
    cv.shade((0.98, 0.3, 0.26, 1.0), (0.7, 0.06, 0.1, 1.0), shield)
    cv.fill(both(shield, rbox(cx - 90, 30, cx + 90, 120)), (1.0, 1.0, 1.0, 0.12))
    cross = union(rbox(cx - 20, 82, cx + 20, 206, 6), rbox(cx - 58, 124, cx + 58, 164, 6))
    cv.fill(grow(cross, 4), (0.45, 0.02, 0.05, 0.5), soft=3)
    cv.fill(cross, WHITE)
    top = star(cx, 32, 30)
    cv.fill(grow(top, 4), GOLD_EDGE)
    cv.shade(GOLD[0], GOLD[1], top)


def title_ribbon(cv):
    w, h = cv.w, cv.h
    for sx in (-1, 1):  # the tails behind the band
        x_in, x_out = (120, 6) if sx < 0 else (w - 120, w - 6)
        tail = polygon([(x_in, 34), (x_out, 34), (x_out + (36 if sx < 0 else -36), 80), (x_out, 126),
                        (x_in, 126)])
        cv.fill(tail, (0.62, 0.05, 0.08, 1.0))
        cv.fill(polygon([(x_in, 126), (x_in + (24 if sx < 0 else -24), 112), (x_in + (24 if sx < 0 else -24), 126)]),
                (0.35, 0.02, 0.04, 1.0))
    band = rbox(70, 8, w - 70, 112, 10)
    cv.fill(grow(band, 3), (0.0, 0.0, 0.0, 0.3), soft=5)
    cv.shade((0.98, 0.3, 0.24, 1.0), (0.78, 0.08, 0.1, 1.0), band)
    cv.fill(outline(rbox(80, 16, w - 80, 104, 6), 3), (1.0, 0.85, 0.5, 0.9))
    cv.fill(rbox(84, 20, w - 84, 56, 6), (1.0, 1.0, 1.0, 0.12))


# ---------------------------------------------------------------------------
# Buttons


def pill_button(top, bottom):
    def draw(cv):
        w, h = cv.w, cv.h
        r = (h - 20) / 2.0
        cv.fill(rbox(6, 14, w - 6, h - 2, r), SHADOW, soft=5)
        cv.fill(rbox(6, 10, w - 6, h - 6, r), shade_of(bottom, 0.7))  # the pressed-down edge
        cv.fill(rbox(6, 4, w - 6, h - 14, r), WHITE)
        cv.shade(top, bottom, rbox(11, 9, w - 11, h - 19, r - 5))
        cv.fill(rbox(22, 13, w - 22, h * 0.42, (h * 0.42 - 13) / 2.0), (1.0, 1.0, 1.0, 0.22))
    return draw


def gear(cx, cy, r):
    teeth = [segment(cx, cy, cx + math.cos(math.radians(k * 45)) * r, cy + math.sin(math.radians(k * 45)) * r,
                     r * 0.34) for k in range(8)]
    return minus(union(circle(cx, cy, r * 0.78), *teeth), circle(cx, cy, r * 0.32))


def power(cx, cy, r):
    arc = minus(ring(cx, cy, r, r * 0.28), polygon([(cx, cy), (cx - r * 0.9, cy - r * 1.6), (cx + r * 0.9,
                                                                                             cy - r * 1.6)]))
    return union(arc, segment(cx, cy - r * 1.15, cx, cy - r * 0.2, r * 0.28))


def shield_glyph(cx, cy, s):
    return union(rbox(cx - s, cy - s, cx + s, cy + s * 0.2, s * 0.25),
                 polygon([(cx - s, cy), (cx + s, cy), (cx + s * 0.12, cy + s * 1.3), (cx - s * 0.12, cy + s * 1.3)]))


def check(cx, cy, s, width):
    return union(segment(cx - s, cy, cx - s * 0.3, cy + s * 0.7, width), segment(cx - s * 0.3, cy + s * 0.7, cx + s,
                                                                                cy - s * 0.7, width))


def privacy_glyph(cv):
    glyph(cv, shield_glyph(80, 66, 38))
    cv.fill(check(80, 74, 18, 9), (0.12, 0.55, 0.22, 1.0))


def grid_glyph(cv):
    glyph(cv, *[rbox(44 + i * 40, 44 + j * 40, 76 + i * 40, 76 + j * 40, 8) for i in (0, 1) for j in (0, 1)])


ROUND = {
    "rateBtn": (ORANGE, lambda cv: glyph(cv, star(80, 84, 44))),
    "moreGamesBtn": (BLUE, grid_glyph),
    "privacyBtn": (GREEN, privacy_glyph),
    "settingsBtn": (PURPLE, lambda cv: glyph(cv, gear(80, 80, 44))),
    "exitBtn": (RED, lambda cv: glyph(cv, power(80, 86, 34))),
    "closeBtn": (RED, lambda cv: glyph(cv, segment(56, 56, 104, 104, 16), segment(104, 56, 56, 104, 16))),
}


def round_icon(colors, draw):
    def paint(cv):
        cv.px = round_button(colors).px
        draw(cv)
    return paint


def play_glyph(cv):
    glyph(cv, grow(polygon([(44, 28), (44, 100), (104, 64)]), 6))


def link_glyph(cv):
    page = rbox(34, 18, 94, 110, 8)
    glyph(cv, minus(page, rbox(44, 28, 84, 100, 3)), rbox(50, 42, 78, 48, 2), rbox(50, 58, 78, 64, 2),
          rbox(50, 74, 70, 80, 2))
    glyph(cv, segment(76, 78, 108, 46, 10), polygon([(96, 34), (118, 34), (118, 56)]))


# ---------------------------------------------------------------------------
# Coins and stars


def coin_icon(cv):
    c = cv.w / 2.0
    cv.fill(circle(c, c + 3, c - 5), SHADOW, soft=4)
    cv.fill(circle(c, c, c - 6), GOLD_EDGE)
    cv.shade(GOLD[0], GOLD[1], circle(c, c, c - 11))
    cv.fill(ring(c, c, c - 19, 3), (0.8, 0.5, 0.05, 0.7))
    cv.fill(star(c, c + 2, c * 0.42), (0.86, 0.54, 0.05, 1.0))
    cv.fill(star(c, c, c * 0.42), (1.0, 0.95, 0.6, 1.0))
    cv.fill(both(circle(c, c, c - 11), circle(c - c * 0.35, c - c * 0.45, c * 0.45)), (1.0, 1.0, 1.0, 0.25))


def coin_bar(cv):
    w, h = cv.w, cv.h
    r = (h - 8) / 2.0
    cv.fill(rbox(4, 6, w - 4, h - 2, r), SHADOW, soft=4)
    cv.fill(rbox(4, 4, w - 4, h - 4, r), (1.0, 0.78, 0.2, 1.0))
    cv.fill(rbox(8, 8, w - 8, h - 8, r - 4), (0.08, 0.1, 0.2, 0.82))


def label_pill(cv):
    # Under a caption over a busy background: dark, half see-through.
    cv.fill(rbox(1, 1, cv.w - 1, cv.h - 1, (cv.h - 2) / 2.0), (0.02, 0.04, 0.12, 0.55))


def star_sprite(filled):
    def draw(cv):
        c = cv.w / 2.0
        shape = star(c, c + 6, c - 8, (c - 8) * 0.5)
        if filled:
            cv.fill(grow(shape, 6), (0.0, 0.0, 0.0, 0.25), soft=4)
            cv.fill(grow(shape, 4), GOLD_EDGE)
            cv.shade(GOLD[0], GOLD[1], shape)
            cv.fill(both(shape, rbox(0, 0, cv.w, c)), (1.0, 1.0, 1.0, 0.25))
        else:
            cv.fill(grow(shape, 4), (0.55, 0.6, 0.7, 1.0))
            cv.fill(shape, (0.86, 0.89, 0.94, 1.0))
    return draw


# ---------------------------------------------------------------------------
# Panels


def dialog_panel(cv):
    w, h = cv.w, cv.h
    cv.fill(rbox(6, 14, w - 6, h - 2, 30), (0.0, 0.0, 0.0, 0.35), soft=8)
    cv.fill(rbox(6, 6, w - 6, h - 10, 30), WHITE)
    rows(cv, h * 0.55, h - 10, (1.0, 1.0, 1.0, 0.0), (0.88, 0.91, 0.96, 0.0))
    cv.shade((1.0, 1.0, 1.0, 1.0), (0.9, 0.92, 0.97, 1.0), rbox(12, 12, w - 12, h - 16, 24))


def dialog_header(cv):
    # The top of dialogPanel: the same width and corners, white to light
    # grey, tinted by each panel's colour.
    w, h = cv.w, cv.h
    shape = union(rbox(6, 6, w - 6, h, 30), rbox(6, 40, w - 6, h))
    cv.shade((1.0, 1.0, 1.0, 1.0), (0.78, 0.78, 0.78, 1.0), shape)
    cv.fill(rbox(6, h - 5, w - 6, h), (0.0, 0.0, 0.0, 0.15))
    cv.fill(both(shape, rbox(0, 0, w, h * 0.45)), (1.0, 1.0, 1.0, 0.18))


# ---------------------------------------------------------------------------
# Promotion banners, the loading beacon and the mode cards


def fire_truck(cv, x, y, s):
    h = s * 0.36
    cv.fill(rbox(x - s * 0.5, y - h, x + s * 0.2, y - s * 0.06, 6), (0.85, 0.1, 0.08, 1.0))
    cv.fill(rbox(x + s * 0.18, y - h * 1.1, x + s * 0.5, y - s * 0.06, 8), (0.9, 0.14, 0.1, 1.0))
    cv.fill(rbox(x + s * 0.26, y - h * 1.0, x + s * 0.44, y - h * 0.6, 3), (0.55, 0.8, 0.95, 1.0))
    cv.fill(rbox(x - s * 0.5, y - h * 0.45, x + s * 0.5, y - h * 0.36), (0.95, 0.85, 0.2, 1.0))
    for k in range(7):  # the ladder
        cv.fill(segment(x - s * 0.45 + k * s * 0.09, y - h - 10, x - s * 0.45 + k * s * 0.09, y - h - 2, 3),
                (0.85, 0.85, 0.88, 1.0))
    cv.fill(segment(x - s * 0.48, y - h - 10, x + s * 0.16, y - h - 10, 4), (0.85, 0.85, 0.88, 1.0))
    for wx in (x - s * 0.32, x + s * 0.34):
        cv.fill(circle(wx, y - s * 0.05, s * 0.08), (0.1, 0.1, 0.12, 1.0))
        cv.fill(circle(wx, y - s * 0.05, s * 0.035), (0.75, 0.75, 0.8, 1.0))


def flame(cv, x, base, s):
    outer = union(circle(x, base - s * 0.35, s * 0.35), polygon([(x - s * 0.34, base - s * 0.4), (x, base - s * 1.3),
                                                                  (x + s * 0.34, base - s * 0.4)]))
    cv.fill(outer, (1.0, 0.45, 0.08, 0.95))
    inner = union(circle(x, base - s * 0.25, s * 0.2), polygon([(x - s * 0.19, base - s * 0.3), (x, base - s * 0.85),
                                                                 (x + s * 0.19, base - s * 0.3)]))
    cv.fill(inner, (1.0, 0.85, 0.3, 1.0))


def police_car(cv, x, y, s):
    h = s * 0.3
    body = union(rbox(x - s * 0.5, y - h * 0.9, x + s * 0.5, y - s * 0.06, 10),
                 polygon([(x - s * 0.28, y - h * 0.85), (x - s * 0.16, y - h * 1.6), (x + s * 0.2, y - h * 1.6),
                          (x + s * 0.32, y - h * 0.85)]))
    cv.fill(grow(body, 2.5), (0.05, 0.07, 0.12, 1.0))
    cv.fill(body, WHITE)
    cv.fill(rbox(x - s * 0.5, y - h * 0.7, x + s * 0.5, y - h * 0.45), (0.12, 0.25, 0.7, 1.0))
    cv.fill(polygon([(x - s * 0.22, y - h * 0.95), (x - s * 0.13, y - h * 1.48), (x + s * 0.17, y - h * 1.48),
                     (x + s * 0.26, y - h * 0.95)]), (0.3, 0.45, 0.65, 1.0))
    cv.fill(rbox(x - s * 0.1, y - h * 1.85, x, y - h * 1.6, 3), (1.0, 0.15, 0.15, 1.0))
    cv.fill(rbox(x, y - h * 1.85, x + s * 0.1, y - h * 1.6, 3), (0.2, 0.5, 1.0, 1.0))
    glow(cv, x - s * 0.05, y - h * 1.72, 8, (1.0, 0.2, 0.2, 0.35), 50)
    glow(cv, x + s * 0.05, y - h * 1.72, 8, (0.2, 0.5, 1.0, 0.35), 50)
    for wx in (x - s * 0.3, x + s * 0.3):
        cv.fill(circle(wx, y - s * 0.05, s * 0.08), (0.1, 0.1, 0.12, 1.0))
        cv.fill(circle(wx, y - s * 0.05, s * 0.035), (0.75, 0.75, 0.8, 1.0))


def jeep(cv, x, y, s):
    h = s * 0.32
    cv.fill(rbox(x - s * 0.48, y - h, x + s * 0.46, y - s * 0.14, 10), (0.98, 0.78, 0.12, 1.0))
    cv.fill(rbox(x - s * 0.3, y - h * 1.65, x + s * 0.12, y - h * 0.9, 6), (0.2, 0.22, 0.25, 1.0))
    cv.fill(rbox(x - s * 0.24, y - h * 1.55, x + s * 0.06, y - h * 1.05, 4), (0.55, 0.8, 0.95, 1.0))
    cv.fill(rbox(x - s * 0.48, y - h * 0.62, x + s * 0.46, y - h * 0.5), (0.15, 0.4, 0.15, 1.0))
    for wx in (x - s * 0.3, x + s * 0.3):
        cv.fill(circle(wx, y - s * 0.1, s * 0.13), (0.1, 0.1, 0.12, 1.0))
        cv.fill(circle(wx, y - s * 0.1, s * 0.06), (0.8, 0.8, 0.82, 1.0))


def banner(paint):
    """A promotion picture: rounded corners and a white frame."""
    def draw(cv):
        w, h = cv.w, cv.h
        art = Canvas(w, h)
        paint(art)
        paste(cv, art, rbox(1, 1, w - 1, h - 1, 19))
        cv.fill(outline(rbox(3, 3, w - 3, h - 3, 18), 6), WHITE)
    return draw


def banner_fire(cv):
    rows(cv, 0, cv.h, (1.0, 0.62, 0.25, 1.0), (0.8, 0.2, 0.1, 1.0))
    skyline(cv, Rng(5), 124, 30, 80, (0.45, 0.1, 0.08, 1.0), width=(20, 44))
    for fx, s in ((110, 70), (160, 54), (70, 46), (470, 40)):
        flame(cv, fx, 124, s)
    block(cv, 0, 124, cv.w, cv.h, (0.25, 0.22, 0.22, 1.0))
    fire_truck(cv, 330, 138, 230)


def banner_police(cv):
    rows(cv, 0, cv.h, (0.08, 0.12, 0.32, 1.0), (0.2, 0.28, 0.55, 1.0))
    rng = Rng(9)
    for _ in range(24):
        cv.fill(circle(rng.between(0, cv.w), rng.between(0, 60), rng.between(0.8, 1.6)), (1, 1, 0.9, 0.8))
    skyline(cv, rng, 124, 30, 90, (0.06, 0.08, 0.2, 1.0), width=(20, 50))
    block(cv, 0, 124, cv.w, cv.h, (0.18, 0.19, 0.22, 1.0))
    for k in range(8):
        block(cv, k * 90, 136, k * 90 + 40, 139, (0.95, 0.9, 0.6, 1.0))
    police_car(cv, 380, 140, 220)


def banner_offroad(cv):
    rows(cv, 0, cv.h, (0.5, 0.82, 0.95, 1.0), (0.9, 0.95, 0.8, 1.0))
    cv.fill(circle(120, 250, 170), (0.3, 0.6, 0.3, 1.0))
    cv.fill(circle(520, 300, 220), (0.26, 0.55, 0.28, 1.0))
    for tx in (40, 90, 560, 610):
        palm(cv, tx, 110, 60, (0.1, 0.45, 0.15, 1.0))
    cv.fill(polygon([(0, 160), (0, 130), (200, 112), (420, 120), (600, 100), (600, 160)]), (0.62, 0.45, 0.25, 1.0))
    jeep(cv, 330, 122, 190)


def siren(lit):
    def draw(cv):
        c = cv.w / 2.0
        red, blue = (1.0, 0.18, 0.15, 1.0), (0.2, 0.5, 1.0, 1.0)
        on = red if lit == "red" else blue
        glow(cv, c, 70, 20, (on[0], on[1], on[2], 0.35), 42)
        for k in range(8):
            a = math.radians(-180 + k * 25.7)
            cv.fill(segment(c + math.cos(a) * 44, 64 + math.sin(a) * 44, c + math.cos(a) * 60,
                            64 + math.sin(a) * 60, 6), (on[0], on[1], on[2], 0.85))
        dome = union(circle(c, 70, 30), rbox(c - 30, 70, c + 30, 96))
        cv.fill(grow(dome, 3), (0.1, 0.1, 0.12, 1.0))
        cv.shade(mix(on, WHITE, 0.35), shade_of(on, 0.75), dome)
        cv.fill(circle(c - 10, 62, 8), (1.0, 1.0, 1.0, 0.7))
        cv.fill(rbox(c - 42, 96, c + 42, 114, 5), (0.2, 0.22, 0.28, 1.0))
        cv.fill(rbox(c - 42, 96, c + 42, 102, 3), (0.4, 0.44, 0.52, 1.0))
    return draw


def paste(cv, art, shape):
    """Paints the picture `art` over `cv` inside `shape`, its edge smoothed."""
    d, (x0, y0, x1, y1) = shape
    for y in range(max(0, int(y0) - 1), min(cv.h, int(y1) + 2)):
        for x in range(max(0, int(x0) - 1), min(cv.w, int(x1) + 2)):
            cover = min(1.0, 0.5 - d(x + 0.5, y + 0.5))
            a = art.px[y * cv.w + x]
            if cover > 0.0 and a[3] > 0.0:
                blend(cv.px[y * cv.w + x], a[0], a[1], a[2], a[3] * cover)


def card(paint):
    """A picture on a rounded white-rimmed card with a soft shadow."""
    def draw(cv):
        w, h = cv.w, cv.h
        art = Canvas(w, h)
        paint(art)
        cv.fill(rbox(6, 12, w - 6, h - 2, 16), SHADOW, soft=4)
        paste(cv, art, rbox(6, 6, w - 6, h - 10, 16))
        cv.fill(outline(rbox(6, 6, w - 6, h - 10, 16), 5), WHITE)
    return draw


def card_city(cv):
    rows(cv, 0, cv.h, (0.45, 0.72, 0.98, 1.0), (0.85, 0.93, 1.0, 1.0))
    rng = Rng(21)
    skyline(cv, rng, 120, 30, 80, (0.6, 0.72, 0.86, 1.0), width=(18, 36))
    x = 0
    while x < cv.w:
        w = rng.between(30, 50)
        building(cv, rng, x, x + w, rng.between(40, 80), 122, (0.95, 0.8, 0.6, 1.0), (0.35, 0.5, 0.65, 1.0),
                 (0.95, 0.85, 0.5, 1.0), 0.1)
        x += w + 6
    block(cv, 0, 122, cv.w, cv.h, (0.3, 0.31, 0.34, 1.0))
    ambulance(cv, 130, 146, 120)


def card_jungle(cv):
    rows(cv, 0, cv.h, (0.45, 0.78, 0.9, 1.0), (0.9, 0.95, 0.78, 1.0))
    cv.fill(circle(60, 220, 150), (0.3, 0.58, 0.34, 1.0))
    cv.fill(circle(230, 230, 140), (0.26, 0.52, 0.3, 1.0))
    for tx, s in ((30, 60), (90, 50), (200, 64), (250, 48)):
        palm(cv, tx, 130, s, (0.1, 0.45, 0.15, 1.0))
    round_tree(cv, 150, 128, 44, (0.2, 0.6, 0.22, 1.0))
    block(cv, 0, 126, cv.w, cv.h, (0.25, 0.5, 0.18, 1.0))
    cv.fill(polygon([(70, 160), (120, 126), (160, 126), (210, 160)]), (0.7, 0.56, 0.36, 1.0))


def card_stunt(cv):
    rows(cv, 0, cv.h, (0.98, 0.7, 0.3, 1.0), (1.0, 0.9, 0.6, 1.0))
    for k in range(6):
        cv.fill(circle(30 + k * 45, 30 + (k % 2) * 24, 3), (1, 1, 1, 0.9))
    ramp = polygon([(40, 130), (160, 130), (160, 76)])
    cv.fill(grow(ramp, 2), (0.3, 0.18, 0.1, 1.0))
    cv.shade((0.85, 0.55, 0.3, 1.0), (0.6, 0.35, 0.18, 1.0), ramp)
    for k in range(4):
        cv.fill(segment(60 + k * 25, 130, 60 + k * 25, 130 - (k * 25 + 20) * 0.45, 3), (0.95, 0.85, 0.2, 1.0))
    block(cv, 0, 128, cv.w, cv.h, (0.35, 0.3, 0.28, 1.0))
    car = union(rbox(170, 40, 250, 62, 8), polygon([(188, 42), (198, 24), (226, 24), (236, 42)]))  # in the air
    cv.fill(grow(car, 2), (0.1, 0.1, 0.12, 1.0))
    cv.fill(car, (0.15, 0.55, 0.95, 1.0))
    cv.fill(polygon([(194, 40), (202, 28), (222, 28), (230, 40)]), (0.6, 0.85, 1.0, 1.0))
    for wx in (186, 234):
        cv.fill(circle(wx, 62, 10), (0.1, 0.1, 0.12, 1.0))
    for sx, sy in ((150, 40), (262, 30), (250, 88)):
        cv.fill(star(sx, sy, 10), (1.0, 1.0, 1.0, 0.95))


# ---------------------------------------------------------------------------

SHAPES = {
    "splashBg": (BG_W, BG_H, splash_background),
    "menuBgCity": (BG_W, BG_H, city_background(
        (0.32, 0.6, 0.95, 1.0), (0.82, 0.92, 1.0, 1.0), (800, 100, 40, (1.0, 0.97, 0.8, 1.0)),
        (0.62, 0.75, 0.9, 1.0),
        [(0.95, 0.78, 0.55, 1.0), (0.78, 0.84, 0.7, 1.0), (0.86, 0.66, 0.55, 1.0), (0.7, 0.78, 0.88, 1.0)],
        (0.35, 0.5, 0.66, 1.0), (0.9, 0.95, 1.0, 1.0), 0.15, seed=3)),
    "menuBgDusk": (BG_W, BG_H, city_background(
        (0.2, 0.12, 0.38, 1.0), (1.0, 0.6, 0.35, 1.0), (250, 330, 54, (1.0, 0.82, 0.45, 1.0)),
        (0.42, 0.28, 0.45, 1.0),
        [(0.45, 0.32, 0.4, 1.0), (0.38, 0.3, 0.42, 1.0), (0.5, 0.36, 0.36, 1.0), (0.32, 0.3, 0.42, 1.0)],
        (0.2, 0.18, 0.3, 1.0), (1.0, 0.85, 0.45, 1.0), 0.45, seed=5, night=True)),
    "menuBgJungle": (BG_W, BG_H, jungle_background),
    "logoEmblem": (400, 300, logo_emblem),
    "titleRibbon": (760, 136, title_ribbon),
    "btnGreen": (400, 120, pill_button((0.45, 0.9, 0.35, 1.0), (0.1, 0.6, 0.18, 1.0))),
    "btnOrange": (400, 120, pill_button((1.0, 0.75, 0.25, 1.0), (0.93, 0.42, 0.05, 1.0))),
    "btnBlue": (400, 120, pill_button((0.35, 0.7, 1.0, 1.0), (0.1, 0.36, 0.86, 1.0))),
    "btnRed": (400, 120, pill_button((1.0, 0.38, 0.34, 1.0), (0.78, 0.08, 0.12, 1.0))),
    "btnGrey": (400, 120, pill_button((0.62, 0.67, 0.75, 1.0), (0.32, 0.36, 0.44, 1.0))),
    "playGlyph": (128, 128, play_glyph),
    "checkGlyph": (128, 128, lambda cv: glyph(cv, check(64, 64, 36, 18))),
    "crossGlyph": (128, 128, lambda cv: glyph(cv, segment(36, 36, 92, 92, 18), segment(92, 36, 36, 92, 18))),
    "linkGlyph": (128, 128, link_glyph),
    "coinIcon": (96, 96, coin_icon),
    "coinBar": (300, 80, coin_bar),
    "labelPill": (240, 40, label_pill),
    "starEmpty": (128, 128, star_sprite(False)),
    "starFilled": (128, 128, star_sprite(True)),
    "dialogPanel": (720, 440, dialog_panel),
    "dialogHeader": (720, 100, dialog_header),
    "bannerPromo0": (600, 160, banner(banner_fire)),
    "bannerPromo1": (600, 160, banner(banner_police)),
    "bannerPromo2": (600, 160, banner(banner_offroad)),
    "sirenRed": (128, 128, siren("red")),
    "sirenBlue": (128, 128, siren("blue")),
    "cardCity": (280, 176, card(card_city)),
    "cardJungle": (280, 176, card(card_jungle)),
    "cardStunt": (280, 176, card(card_stunt)),
}
SHAPES.update({name: (160, 160, round_icon(colors, draw)) for name, (colors, draw) in ROUND.items()})
