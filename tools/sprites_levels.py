"""The pictures of the mode and level selection screen, drawn with the shapes
and the canvas of make_sprites.py, which adds them to the sprites it writes:

    levelsBackground     the screen's backdrop: a night-blue sky with soft
                         rays, a skyline and a road with its lights
    modeCityImg          the three mode cards: a town with a hospital, a
    modeJungleImg        jungle river with trees and a paw print, a stunt
    modeStuntImg         ramp with a car in the air; a dark band at the foot
                         of each card takes its caption
    levelButtonImg       a level button's face (white, tinted by the list)
    levelLockImg         the lock overlay of a level or mode: a dark veil and
                         a padlock
    levelChosenImg       the chosen level's tick
    levelHighlightImg    the glowing frame around a highlighted level
    levelCoinImg         a coin, by the balance
    levelCoinsBar        the dark pill the balance stands on
    levelListPanel       the dark glass panel a level list stands on
    levelBackImg         the round back button
    levelTitleBanner     the ribbon behind a panel's title (white, tinted)

`shapes(k)` takes the make_sprites module (its shapes, Canvas and colours)
and gives {name: (width, height, draw)}; draw(cv) paints on a clear canvas
of that size. Deterministic, Python 3 standard library only.
"""

import math


def shapes(k):
    circle, ring, rbox, segment, polygon = k.circle, k.ring, k.rbox, k.segment, k.polygon
    union, minus, both, outline, grow = k.union, k.minus, k.both, k.outline, k.grow
    WHITE, SHADOW = k.WHITE, k.SHADOW

    def lerp(a, b, t):
        return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))

    # -----------------------------------------------------------------------
    # The backdrop, pixel by pixel (it is large; shapes would be slow).

    def background(cv):
        w, h = cv.w, cv.h
        top, mid, low = (0.04, 0.09, 0.24), (0.1, 0.3, 0.62), (0.35, 0.62, 0.9)
        # A skyline: blocks of fixed widths and heights, far ones paler.
        def skyline(seed, base, spread, width):
            cols, x, n = [], 0, seed
            while x < w:
                n = (n * 1103515245 + 12345) % 2147483648
                bw = width + n % width
                bh = base + (n // 97) % spread
                cols.append((x, x + bw, bh, n))
                x += bw + 2
            return cols
        far = skyline(7, 40, 60, 26)
        near = skyline(3, 22, 46, 34)
        road_top = h - 22

        def height_at(cols, x):
            for x0, x1, bh, n in cols:
                if x0 <= x < x1:
                    return bh, n, x - x0, x1 - x0
            return 0, 0, 0, 1

        for y in range(h):
            t = y / (h - 1)
            sky = lerp(top, mid, t / 0.6) if t < 0.6 else lerp(mid, low, (t - 0.6) / 0.4)
            for x in range(w):
                c = sky
                # Soft rays from above the middle of the top edge.
                a = math.atan2(y + 40, x - w / 2)
                ray = 0.5 + 0.5 * math.cos(a * 18)
                c = lerp(c, (0.55, 0.75, 1.0), 0.07 * ray * (1 - t))
                ground = h - 1 - y
                fh, _, _, _ = height_at(far, x)
                if ground < fh + 22:
                    c = lerp(c, (0.16, 0.3, 0.55), 0.8)
                nh, n, bx, bw = height_at(near, x)
                if ground < nh + 22:
                    c = (0.07, 0.13, 0.28)
                    # lit windows on the near blocks
                    wx, wy = bx % 8, ground % 9
                    if 2 <= wx <= 5 and 3 <= wy <= 6 and 6 < bx < bw - 4 and ground > 26 and ground < nh + 18:
                        if ((x // 8) * 7 + (ground // 9) * 13 + n) % 5 < 2:
                            c = (0.98, 0.85, 0.45)
                if y >= road_top:
                    c = (0.09, 0.1, 0.14)
                    if y == road_top + 10 and (x // 14) % 2 == 0:
                        c = (0.95, 0.9, 0.6)
                    if y == road_top:
                        c = (0.3, 0.33, 0.4)
                p = cv.px[y * w + x]
                p[0], p[1], p[2], p[3] = c[0], c[1], c[2], 1.0

    # -----------------------------------------------------------------------
    # Mode cards: a rounded frame with a scene inside and a band for the caption.

    CARD_W, CARD_H, BAND = 280, 360, 78

    def card(cv, sky_top, sky_bottom, scene, emblem):
        frame = rbox(6, 6, CARD_W - 6, CARD_H - 8, 26)
        inner = rbox(14, 14, CARD_W - 14, CARD_H - 16, 19)
        cv.fill(rbox(6, 12, CARD_W - 6, CARD_H - 2, 26), SHADOW, soft=6.0)
        cv.fill(frame, WHITE)
        cv.shade(sky_top, sky_bottom, inner)
        picture = both(inner, rbox(0, 0, CARD_W, CARD_H - 16 - BAND))
        scene(lambda s: both(s, picture))
        band = both(rbox(14, CARD_H - 16 - BAND, CARD_W - 14, CARD_H - 16), inner)
        cv.fill(band, (0.02, 0.05, 0.12, 0.9))
        cv.fill(both(rbox(14, CARD_H - 16 - BAND, CARD_W - 14, CARD_H - 14 - BAND), inner), (1, 1, 1, 0.35))
        # The emblem in a white disc at the top left.
        cv.fill(circle(56, 56, 32), SHADOW, soft=4.0)
        cv.fill(circle(54, 53, 30), WHITE)
        emblem(54, 53)
        # A gloss over the upper part of the picture.
        cv.fill(both(circle(CARD_W * 0.3, -60, 190), inner), (1, 1, 1, 0.10))

    def city_card(cv):
        def scene(clip):
            sky_h = CARD_H - 16 - BAND
            cv.fill(clip(circle(210, 70, 26)), (1.0, 0.95, 0.75, 0.9))
            for x0, x1, top, shade in ((14, 70, 150, 0.62), (62, 118, 110, 0.7), (178, 236, 130, 0.66),
                                       (226, 266, 170, 0.6)):
                cv.fill(clip(rbox(x0, top, x1, sky_h)), (0.55 * shade + 0.2, 0.62 * shade + 0.2, 0.8 * shade + 0.15, 1))
                for wy in range(int(top) + 12, sky_h - 40, 22):
                    for wx in range(int(x0) + 8, int(x1) - 12, 16):
                        lit = ((wx * 3 + wy * 7) // 16) % 3 == 0
                        cv.fill(clip(rbox(wx, wy, wx + 9, wy + 12, 1.5)),
                                (1.0, 0.88, 0.5, 1) if lit else (0.25, 0.35, 0.5, 1))
            # The hospital in the middle: white, a red cross on its front.
            cv.fill(clip(rbox(104, 150, 192, sky_h)), (0.97, 0.97, 0.99, 1))
            cv.fill(clip(rbox(100, 142, 196, 156, 3)), (0.82, 0.86, 0.92, 1))
            cv.fill(rbox(140, 166, 156, 206, 2), (0.9, 0.15, 0.15, 1))
            cv.fill(rbox(128, 178, 168, 194, 2), (0.9, 0.15, 0.15, 1))
            for wx in (114, 172):
                for wy in (168, 200):
                    cv.fill(rbox(wx, wy, wx + 12, wy + 14, 2), (0.45, 0.62, 0.8, 1))
            cv.fill(rbox(136, sky_h - 36, 160, sky_h, 2), (0.45, 0.62, 0.8, 1))
            # The road and an ambulance on it.
            cv.fill(clip(rbox(0, sky_h - 14, CARD_W, sky_h)), (0.22, 0.23, 0.27, 1))
            for x in range(20, CARD_W, 40):
                cv.fill(clip(rbox(x, sky_h - 8, x + 20, sky_h - 5)), (0.95, 0.95, 0.85, 1))
            ax, ay = 176, sky_h - 46
            cv.fill(rbox(ax, ay, ax + 78, ay + 34, 6), (1, 1, 1, 1))
            cv.fill(rbox(ax + 56, ay + 6, ax + 74, ay + 18, 3), (0.45, 0.62, 0.8, 1))
            cv.fill(rbox(ax + 4, ay + 20, ax + 52, ay + 25), (0.9, 0.15, 0.15, 1))
            cv.fill(rbox(ax + 24, ay - 6, ax + 36, ay + 1, 2), (0.2, 0.5, 1.0, 1))
            for wx in (ax + 16, ax + 62):
                cv.fill(circle(wx, ay + 35, 8), (0.1, 0.1, 0.12, 1))
                cv.fill(circle(wx, ay + 35, 3.5), (0.7, 0.7, 0.75, 1))

        def emblem(cx, cy):
            cv.fill(rbox(cx - 7, cy - 20, cx + 7, cy + 20, 2), (0.9, 0.15, 0.15, 1))
            cv.fill(rbox(cx - 20, cy - 7, cx + 20, cy + 7, 2), (0.9, 0.15, 0.15, 1))

        card(cv, (0.45, 0.75, 1.0, 1), (0.8, 0.92, 1.0, 1), scene, emblem)

    def jungle_card(cv):
        def scene(clip):
            sky_h = CARD_H - 16 - BAND
            cv.fill(clip(circle(70, 250, 120)), (0.2, 0.5, 0.3, 1))
            cv.fill(clip(circle(230, 240, 110)), (0.18, 0.45, 0.28, 1))
            # The river winding down the middle.
            river = polygon([(130, 150), (152, 150), (190, sky_h), (84, sky_h)])
            cv.fill(clip(river), (0.3, 0.65, 0.85, 1))
            cv.fill(clip(polygon([(136, 170), (142, 170), (150, sky_h), (132, sky_h)])), (0.75, 0.9, 1.0, 0.5))
            # Trees: trunks with round crowns, and palms.
            for tx, base, s in ((46, sky_h, 1.0), (236, sky_h, 1.1), (96, sky_h - 40, 0.7), (200, sky_h - 50, 0.75)):
                cv.fill(clip(segment(tx, base, tx, base - 90 * s, 12 * s)), (0.42, 0.27, 0.15, 1))
                for dx, dy, r, g in ((-18, -90, 30, 0.55), (18, -96, 28, 0.6), (0, -120, 32, 0.68)):
                    cv.fill(clip(circle(tx + dx * s, base + dy * s, r * s)), (0.15, g, 0.22, 1))
            for lx in range(14, CARD_W, 26):
                cv.fill(clip(polygon([(lx, sky_h), (lx + 8, sky_h - 26), (lx + 16, sky_h)])), (0.1, 0.42, 0.16, 1))

        def emblem(cx, cy):
            brown = (0.45, 0.28, 0.12, 1)
            cv.fill(k.grow(circle(cx, cy + 7, 11), 1.0), brown)
            for dx, dy in ((-15, -6), (-6, -16), (6, -16), (15, -6)):
                cv.fill(circle(cx + dx, cy + dy, 6), brown)

        card(cv, (0.35, 0.7, 0.55, 1), (0.75, 0.92, 0.7, 1), scene, emblem)

    def stunt_card(cv):
        def scene(clip):
            sky_h = CARD_H - 16 - BAND
            cv.fill(clip(circle(70, sky_h - 30, 70)), (1.0, 0.85, 0.45, 0.8))
            # The ramp, a long wedge, and a second one to land on.
            cv.fill(clip(polygon([(14, sky_h), (120, sky_h), (120, sky_h - 70)])), (0.3, 0.2, 0.45, 1))
            cv.fill(clip(rbox(112, sky_h - 74, 124, sky_h)), (0.95, 0.8, 0.2, 1))
            cv.fill(clip(polygon([(200, sky_h), (270, sky_h), (270, sky_h - 40), (200, sky_h - 6)])), (0.3, 0.2, 0.45, 1))
            cv.fill(clip(rbox(0, sky_h - 8, CARD_W, sky_h)), (0.2, 0.14, 0.3, 1))
            # The car in the air, nose up, with speed lines behind it.
            a = math.radians(-16)
            cx, cy = 168, 138

            def at(x, y):
                return (cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a))
            body = polygon([at(-52, 6), at(52, 6), at(52, -12), at(28, -14), at(14, -32), at(-24, -32), at(-40, -14),
                            at(-52, -12)])
            cv.fill(grow(body, 3.0), (0.1, 0.05, 0.1, 0.5))
            cv.fill(body, (0.95, 0.2, 0.25, 1))
            cv.fill(polygon([at(-18, -16), at(10, -16), at(6, -28), at(-14, -28)]), (0.65, 0.85, 1.0, 1))
            for wx in (-32, 32):
                x, y = at(wx, 8)
                cv.fill(circle(x, y, 11), (0.08, 0.08, 0.1, 1))
                cv.fill(circle(x, y, 4.5), (0.75, 0.75, 0.8, 1))
            for i, (dx, dy) in enumerate(((-90, -6), (-104, 10), (-84, 22))):
                x0, y0 = at(dx, dy)
                x1, y1 = at(dx + 30 + 6 * i, dy)
                cv.fill(clip(segment(x0, y0, x1, y1, 4)), (1, 1, 1, 0.8))

        def emblem(cx, cy):
            pts = []
            for i in range(10):
                ang = math.radians(-90 + 36 * i)
                r = 22 if i % 2 == 0 else 9.5
                pts.append((cx + r * math.cos(ang), cy + 1 + r * math.sin(ang)))
            cv.fill(polygon(pts), (0.98, 0.62, 0.1, 1))

        card(cv, (0.55, 0.3, 0.75, 1), (1.0, 0.6, 0.4, 1), scene, emblem)

    # -----------------------------------------------------------------------
    # Level buttons and their overlays (150 x 190, the button's size).

    LB_W, LB_H = 150, 190

    def level_button(cv):
        cv.fill(rbox(4, 10, LB_W - 4, LB_H - 2, 24), SHADOW, soft=5.0)
        cv.fill(rbox(4, 4, LB_W - 4, LB_H - 8, 24), WHITE)
        cv.shade((0.98, 0.98, 1.0, 1), (0.72, 0.75, 0.82, 1), rbox(11, 11, LB_W - 11, LB_H - 15, 18))
        cv.fill(rbox(11, 11, LB_W - 11, 70, 18), (1, 1, 1, 0.35))
        cv.fill(outline(rbox(11, 11, LB_W - 11, LB_H - 15, 18), 2.0), (1, 1, 1, 0.6))

    def padlock(cv, cx, cy, s):
        cv.fill(grow(ring(cx, cy - s * 0.42, s * 0.42, s * 0.16), 2.0), (0, 0, 0, 0.3))
        cv.fill(both(ring(cx, cy - s * 0.42, s * 0.42, s * 0.16), rbox(cx - s, cy - s * 1.2, cx + s, cy - s * 0.2)),
                (0.85, 0.87, 0.92, 1))
        cv.fill(segment(cx - s * 0.42, cy - s * 0.44, cx - s * 0.42, cy - s * 0.05, s * 0.16), (0.85, 0.87, 0.92, 1))
        cv.fill(segment(cx + s * 0.42, cy - s * 0.44, cx + s * 0.42, cy - s * 0.05, s * 0.16), (0.85, 0.87, 0.92, 1))
        body = rbox(cx - s * 0.68, cy - s * 0.1, cx + s * 0.68, cy + s * 0.8, s * 0.14)
        cv.fill(grow(body, 2.0), (0, 0, 0, 0.3))
        cv.shade((1.0, 0.82, 0.3, 1), (0.85, 0.52, 0.08, 1), body)
        cv.fill(circle(cx, cy + s * 0.28, s * 0.13), (0.35, 0.2, 0.05, 1))
        cv.fill(segment(cx, cy + s * 0.3, cx, cy + s * 0.56, s * 0.09), (0.35, 0.2, 0.05, 1))

    def level_lock(cv):
        cv.fill(rbox(4, 4, LB_W - 4, LB_H - 8, 24), (0.04, 0.06, 0.14, 0.9))
        cv.fill(outline(rbox(11, 11, LB_W - 11, LB_H - 15, 18), 2.0), (1, 1, 1, 0.12))
        padlock(cv, LB_W / 2.0, LB_H / 2.0 - 2, 44)

    def level_chosen(cv):
        c = cv.w / 2.0
        cv.fill(circle(c, c + 2, c - 2), SHADOW, soft=3.0)
        cv.fill(circle(c, c, c - 3), WHITE)
        cv.shade((0.45, 0.9, 0.4, 1), (0.1, 0.6, 0.2, 1), circle(c, c, c - 8))
        cv.fill(union(segment(c - 13, c + 1, c - 4, c + 10, 7), segment(c - 4, c + 10, c + 14, c - 10, 7)), WHITE)

    def level_highlight(cv):
        m = 14  # the frame stands this far outside the button
        for width, alpha in ((22, 0.12), (14, 0.25), (8, 0.5)):
            cv.fill(outline(rbox(m, m, cv.w - m, cv.h - m - 6, 24), width), (1.0, 0.9, 0.3, alpha), soft=4.0)
        cv.fill(outline(rbox(m, m, cv.w - m, cv.h - m - 6, 24), 4), (1.0, 0.95, 0.55, 1))

    def coin(cv):
        c = cv.w / 2.0
        cv.fill(circle(c, c + 2, c - 3), SHADOW, soft=3.0)
        cv.fill(circle(c, c, c - 4), (0.8, 0.5, 0.05, 1))
        cv.shade((1.0, 0.9, 0.4, 1), (0.95, 0.65, 0.1, 1), circle(c, c, c - 8))
        cv.fill(ring(c, c, c - 13, 2.5), (0.8, 0.5, 0.05, 0.8))
        pts = []
        for i in range(10):
            ang = math.radians(-90 + 36 * i)
            r = c * 0.42 if i % 2 == 0 else c * 0.18
            pts.append((c + r * math.cos(ang), c + 1 + r * math.sin(ang)))
        cv.fill(polygon(pts), (1.0, 0.97, 0.8, 1))

    def list_panel(cv):
        # Drawn at half the size it is shown: the stretch keeps its edges soft.
        cv.fill(rbox(3, 5, cv.w - 3, cv.h - 1, 16), (0, 0, 0, 0.25), soft=4.0)
        cv.fill(rbox(3, 3, cv.w - 3, cv.h - 4, 16), (0.03, 0.08, 0.22, 0.78))
        cv.shade((1, 1, 1, 0.10), (1, 1, 1, 0.0), rbox(3, 3, cv.w - 3, cv.h * 0.45, 16))
        cv.fill(outline(rbox(4, 4, cv.w - 4, cv.h - 5, 15), 1.5), (0.6, 0.75, 1.0, 0.5))

    def coins_bar(cv):
        r = (cv.h - 6) / 2.0
        cv.fill(rbox(2, 2, cv.w - 2, cv.h - 4, r), (0.02, 0.05, 0.14, 0.7))
        cv.fill(outline(rbox(3, 3, cv.w - 3, cv.h - 5, r - 1), 2.5), (1, 1, 1, 0.55))

    def back_button(cv):
        c = cv.w / 2.0
        cv.fill(circle(c, c + 3, c - 4), SHADOW, soft=4.0)
        cv.fill(circle(c, c, c - 6), WHITE)
        cv.shade(k.RED[0], k.RED[1], circle(c, c, c - 12))
        cv.fill(circle(c, c - c * 0.35, c * 0.5), (1.0, 1.0, 1.0, 0.10))
        k.glyph(cv, union(polygon([(c - 42, c), (c - 6, c - 34), (c - 6, c + 34)]),
                          rbox(c - 12, c - 13, c + 40, c + 13, 4)))

    def title_banner(cv):
        w, h = cv.w, cv.h
        fold = 40
        for sx in (1, -1):
            x0 = 0 if sx == 1 else w
            tail = polygon([(x0, 22), (x0 + sx * (fold + 30), 22), (x0 + sx * (fold + 30), h - 8),
                            (x0, h - 8), (x0 + sx * 22, (22 + h - 8) / 2.0)])
            cv.fill(tail, (0.72, 0.72, 0.78, 1))
            cv.fill(polygon([(x0 + sx * (fold + 30), h - 8), (x0 + sx * (fold + 30), h - 18),
                             (x0 + sx * (fold + 44), h - 18)]), (0.45, 0.45, 0.5, 1))
        body = rbox(fold + 14, 4, w - fold - 14, h - 18, 10)
        cv.fill(rbox(fold + 14, 8, w - fold - 14, h - 14, 10), SHADOW, soft=4.0)
        cv.shade((1.0, 1.0, 1.0, 1), (0.82, 0.84, 0.9, 1), body)
        cv.fill(outline(rbox(fold + 20, 10, w - fold - 20, h - 24, 7), 2), (1, 1, 1, 0.7))

    return {
        "levelsBackground": (640, 360, background),
        "modeCityImg": (CARD_W, CARD_H, city_card),
        "modeJungleImg": (CARD_W, CARD_H, jungle_card),
        "modeStuntImg": (CARD_W, CARD_H, stunt_card),
        "levelButtonImg": (LB_W, LB_H, level_button),
        "levelLockImg": (LB_W, LB_H, level_lock),
        "levelChosenImg": (64, 64, level_chosen),
        "levelHighlightImg": (LB_W + 28, LB_H + 28, level_highlight),
        "levelCoinImg": (64, 64, coin),
        "levelCoinsBar": (256, 72, coins_bar),
        "levelListPanel": (620, 170, list_panel),
        "levelBackImg": (160, 160, back_button),
        "levelTitleBanner": (560, 100, title_banner),
    }
