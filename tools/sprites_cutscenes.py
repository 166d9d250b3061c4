"""The pictures of the City cut scenes, drawn with make_sprites.py's shapes
and added to its tables (make_sprites imports this module):

    sprites/callImg      the call button: a phone handset on a green face
    sprites/filmBtn      the main menu's way to the cut scenes: a clapper
                         board on a teal face
    textures/car_paint   the crashing car's paint, undamaged: a clean blue
                         with a highlight band (the car's material wears it
                         as its main texture)
    textures/car_broken  the same paint dented and scratched, for the look
                         after the crash
Deterministic, Python 3 standard library only.
"""

from make_sprites import GREEN, ICONS, TEXTURES, both, circle, glyph, minus, polygon, rbox, ring, union


def handset(cv):
    # A curved grip, open to the upper right, with the ear and mouth pieces
    # at its ends; two waves of the ring beside it.
    cx, cy, r = 88, 72, 38
    grip = both(ring(cx, cy, r, 18), polygon([(cx - 90, cy - 90), (cx + 90, cy + 90), (cx - 90, cy + 90)]))
    d = r * 0.7071
    glyph(cv, union(grip, circle(cx - d, cy - d, 17), circle(cx + d, cy + d, 17)))
    for wave in (18, 30):
        arc = both(ring(cx + 6, cy - 6, wave, 6), polygon([(cx + 6, cy - 6), (cx + 60, cy - 60), (cx + 60, cy + 30)]))
        cv.fill(arc, (1.0, 1.0, 1.0, 0.95))


def clapper(cv):
    # The board, and its striped clapper raised at an angle above it.
    board = rbox(40, 70, 120, 118, 6)
    arm = polygon([(38, 52), (114, 34), (118, 50), (42, 68)])
    stripes = union(*[polygon([(50 + k * 18, 48 - k * 4), (60 + k * 18, 46 - k * 4),
                               (66 + k * 18, 60 - k * 4), (56 + k * 18, 62 - k * 4)]) for k in range(4)])
    glyph(cv, board, minus(arm, stripes))
    cv.fill(rbox(52, 82, 108, 88, 2), (0.1, 0.45, 0.5, 1.0))
    cv.fill(rbox(52, 96, 92, 102, 2), (0.1, 0.45, 0.5, 1.0))


TEAL = ((0.3, 0.8, 0.85, 1.0), (0.08, 0.45, 0.55, 1.0))

ICONS.update({"callImg": (GREEN, handset), "filmBtn": (TEAL, clapper)})


def car_paint(damaged, size=(64, 64)):
    w, h = size
    px = bytearray()
    for y in range(h):
        for x in range(w):
            r, g, b = 0.16, 0.36, 0.78
            if 0.3 < y / h < 0.42:
                r, g, b = r + 0.15, g + 0.15, b + 0.12  # the highlight along the body
            if damaged:
                dent = ((x - 40) ** 2 + (y - 30) ** 2) ** 0.5
                if dent < 16:
                    shade = 0.45 + 0.03 * dent
                    r, g, b = r * shade, g * shade, b * shade
                if (x * 7 + y * 3) % 23 == 0 or (abs(x - y - 6) < 1 and 8 < x < 50):
                    r, g, b = 0.75, 0.75, 0.78  # scratches to the metal
            noise = ((x * 73 + y * 151) % 17) / 17.0 * 0.04 - 0.02
            px += bytes(max(0, min(255, int((v + noise) * 255))) for v in (r, g, b)) + b"\xff"
    return w, h, bytes(px)


TEXTURES.update({
    "car_paint": lambda: car_paint(False),
    "car_broken": lambda: car_paint(True),
})
