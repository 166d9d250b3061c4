"""The pictures of Stunt mode, drawn with make_sprites.py's shapes and added
to its tables (make_sprites imports this module):

    sprites/     the respawn button (a car under a turning arrow) and the
                 rear-view button (an eye looking back over an arrow)
    textures/    the finish's chequered flag cloth (finish_checker)
"""

import math

from make_sprites import (BLUE, ICONS, ORANGE, TEXTURES, arrow, circle, glyph, minus, polygon, rbox, ring,
                          union)


def turning_arrow(cx, cy, r, width):
    """Three quarters of a ring, ending in an arrow head at the top."""
    arc = minus(ring(cx, cy, r, width), polygon([(cx, cy), (cx + r * 2, cy - r * 2), (cx + r * 2, cy)]))
    tip = (cx + r, cy - r * 0.05)
    head = polygon([(tip[0] - width * 1.4, tip[1] - width * 0.2), (tip[0] + width * 1.4, tip[1] - width * 0.2),
                    (tip[0], tip[1] + width * 1.5)])
    return union(arc, head)


def respawn(cv):
    """A car seen from the side under a turning arrow: back on the track."""
    body = rbox(44, 96, 116, 118, 6)
    cabin = polygon([(60, 96), (70, 82), (96, 82), (106, 96)])
    wheels = union(circle(60, 120, 9), circle(100, 120, 9))
    glyph(cv, turning_arrow(80, 66, 34, 9))
    glyph(cv, union(body, cabin), wheels)


def rear_view(cv):
    """An eye over an arrow pointing back."""
    eye = minus(polygon([(38, 68), (60, 52), (100, 52), (122, 68), (100, 84), (60, 84)]), circle(80, 68, 17))
    glyph(cv, eye, circle(80, 68, 9))
    glyph(cv, arrow(80, 112, 26, 180, 11))


ICONS.update({
    "respawnImg": (ORANGE, respawn),
    "reverseCamImg": (BLUE, rear_view),
})


def finish_checker():
    """Black and white squares, 8 by 8; a slight wear so it reads as cloth."""
    w = h = 128
    px = bytearray()
    for y in range(h):
        for x in range(w):
            black = ((x // 16) + (y // 16)) % 2 == 0
            v = 0.08 if black else 0.95
            v += ((x * 37 + y * 91) % 13) / 13.0 * 0.04 - 0.02
            c = max(0, min(255, int(v * 255)))
            px += bytes((c, c, c, 255))
    return w, h, bytes(px)


TEXTURES.update({
    "finish_checker": finish_checker,
})
