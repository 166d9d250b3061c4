"""The look of the gameplay scene: the city, the jungle, the models and the
materials, as scene objects in the form of tools/make_gameplay_scene.py.

The generator hands its object helpers over once (use()), builds its objects
as before, and then calls these functions to add what is seen: scenery
objects of their own (world(), environment()), and visual children dressed
onto the objects it built (dress_*()). Dressing only ever appends children
after the existing ones (the game reaches some children by index) and never
renames, moves or removes anything.

Everything is made of the renderer's built-in meshes (box, sphere, cylinder,
capsule, cone, plane), tinted materials of the catalogue (materials()) and
the pictures tools/make_sprites.py draws. The output is deterministic: no
unseeded randomness, a fixed small generator for the scatter.
Python 3 standard library only.
"""

import math

_H = {}


def use(obj, comp, vec):
    """The generator's helpers: obj(name, ...), comp(type, ...), vec(*values)."""
    _H.update(obj=obj, comp=comp, vec=vec)


def _obj(*args, **kwargs):
    return _H["obj"](*args, **kwargs)


def _vec(values):
    return _H["vec"](*[float(v) for v in values])


# ---------------------------------------------------------------------------
# Materials and textures of the catalogue. Colours are RGBA 0..1; a mesh's
# own colour tints its material, so one material serves many tints.

TEXTURES = {
    "FacadeLow": "../textures/facade_low.png",
    "FacadeMid": "../textures/facade_mid.png",
    "FacadeTall": "../textures/facade_tall.png",
    "HospitalFacade": "../textures/hospital.png",
}

MATERIALS = {
    # Ground: the layers are drawn after what stands on them, each before the
    # one it lies on (queue), so the hidden parts cost no shading.
    "Asphalt": {"color": [0.24, 0.24, 0.27, 1], "queue": 1},
    "LaneMark": {"color": [0.92, 0.92, 0.86, 1]},
    "Pavement": {"color": [0.62, 0.61, 0.58, 1], "queue": 1},
    "Grass": {"color": [0.34, 0.47, 0.26, 1], "queue": 2},
    "JungleFloor": {"color": [0.21, 0.36, 0.15, 1], "queue": 2},
    "Dirt": {"color": [0.52, 0.4, 0.26, 1], "queue": 1},
    "Sand": {"color": [0.78, 0.7, 0.5, 1], "queue": 2},
    "Water": {"color": [0.16, 0.47, 0.78, 0.82], "keywords": ["TRANSPARENT"]},
    # Buildings
    "FacadeLow": {"texture": "FacadeLow"},
    "FacadeMid": {"texture": "FacadeMid"},
    "FacadeTall": {"texture": "FacadeTall"},
    "HospitalFacade": {"texture": "HospitalFacade"},
    "Roof": {"color": [0.36, 0.36, 0.4, 1]},
    "Concrete": {"color": [0.8, 0.79, 0.76, 1]},
    "Wood": {"color": [0.55, 0.38, 0.22, 1]},
    "Thatch": {"color": [0.72, 0.6, 0.32, 1]},
    # Signs and lights: not lit, so they read in any light
    "RedCross": {"color": [0.92, 0.08, 0.08, 1], "keywords": ["UNLIT"]},
    "SignWhite": {"color": [1, 1, 1, 1], "keywords": ["UNLIT"]},
    "LampBlue": {"color": [0.2, 0.45, 1, 1], "keywords": ["UNLIT"]},
    "LampRed": {"color": [1, 0.12, 0.1, 1], "keywords": ["UNLIT"]},
    "LampWhite": {"color": [1, 0.97, 0.85, 1], "keywords": ["UNLIT"]},
    "LampAmber": {"color": [1, 0.6, 0.1, 1], "keywords": ["UNLIT"]},
    # Vehicles and things
    "Paint": {"color": [1, 1, 1, 1]},
    "Glass": {"color": [0.18, 0.26, 0.34, 1]},
    "Tyre": {"color": [0.07, 0.07, 0.08, 1]},
    "Metal": {"color": [0.62, 0.64, 0.68, 1]},
    "DarkMetal": {"color": [0.22, 0.23, 0.25, 1]},
    "Plastic": {"color": [1, 1, 1, 1]},
    # The robot
    "RobotShell": {"color": [0.95, 0.96, 0.97, 1]},
    "RobotJoint": {"color": [0.25, 0.27, 0.3, 1]},
    "Visor": {"color": [0.25, 0.95, 1, 1], "keywords": ["UNLIT"]},
    # Casualties
    "Skin": {"color": [0.86, 0.66, 0.52, 1]},
    "Cloth": {"color": [1, 1, 1, 1]},
    "Fur": {"color": [1, 1, 1, 1]},
    # Nature
    "Bark": {"color": [0.42, 0.29, 0.18, 1]},
    "Leaves": {"color": [0.25, 0.55, 0.2, 1]},
    "LeavesDark": {"color": [0.12, 0.36, 0.14, 1]},
    # Effects and guides
    "Flame": {"color": [1, 0.55, 0.1, 0.85], "keywords": ["UNLIT", "TRANSPARENT"]},
    "FlameCore": {"color": [1, 0.9, 0.3, 0.9], "keywords": ["UNLIT", "TRANSPARENT"]},
    "Smoke": {"color": [0.18, 0.18, 0.2, 0.45], "keywords": ["TRANSPARENT"]},
    "Spray": {"color": [0.95, 0.97, 1, 0.5], "keywords": ["UNLIT", "TRANSPARENT"]},
    "Marker": {"color": [1, 1, 1, 0.45], "keywords": ["UNLIT", "TRANSPARENT"]},
    "Beam": {"color": [1, 1, 1, 0.16], "keywords": ["UNLIT", "TRANSPARENT"]},
    "Arrow": {"color": [1, 0.82, 0.08, 1], "keywords": ["UNLIT"]},
}


def textures():
    return {name: {"file": f} for name, f in TEXTURES.items()}


def materials():
    return dict(MATERIALS)


def sprite_entries(sprites):
    """Catalogue entries of the interface pictures tools/make_sprites.py draws."""
    return {s: {"file": "../sprites/%s.png" % s} for s in sprites}


# ---------------------------------------------------------------------------
# Building blocks


def renderer(mesh, material=None, color=None, shadows=True):
    c = _H["comp"]("MeshRenderer", mesh=mesh)
    if material:
        c["material"] = material
    if color is not None:
        rgba = list(color) + [1.0] * (4 - len(color))
        c["color"] = _vec(rgba)
    if not shadows:
        c["cast_shadows"] = False
    return c


def part(name, mesh, pos, size, material=None, color=None, rot=None, shadows=True, comps=None):
    """One mesh: a `mesh` of outer size `size` (metres) centred at `pos`.
    Cylinders are 2 m tall at scale 1, so their y size is halved here."""
    scale = list(size)
    if mesh in ("cylinder", "capsule"):
        scale[1] = scale[1] / 2.0
    return _obj(name, pos=pos, rot=rot, scale=tuple(scale),
                comps=[renderer(mesh, material, color, shadows)] + (comps or []))


def pivot(name, pos, children, rot=None):
    """An unscaled joint: clips turn it, its children hang from it."""
    return _obj(name, pos=pos, rot=rot, children=children)


def solid(size, center=(0.0, 0.0, 0.0)):
    """A static, solid box collider (buildings, walls, big trunks): cars hit
    it and the navigation mesh goes around it."""
    return _H["comp"]("BoxCollider", is_trigger=False, center=_vec(center), size=_vec(size))


def child(o, name):
    for c in o.get("children", []):
        if c["name"] == name:
            return c
    raise KeyError("%s has no child %s" % (o["name"], name))


def find(o, path):
    for name in path.split("/"):
        o = child(o, name)
    return o


def append(o, *children):
    o.setdefault("children", []).extend(children)
    return o


class Scatter:
    """A small linear congruential generator: the same numbers on every
    Python, so the scenery is the same bytes every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def range(self, lo, hi):
        return lo + (hi - lo) * self.next()

    def pick(self, items):
        return items[int(self.next() * len(items)) % len(items)]


# ---------------------------------------------------------------------------
# Keeping the play areas clear: the routes between the level points and the
# places around every site stay free of anything solid.


class Clearance:
    def __init__(self):
        self.segments = []  # (a, b, half width)
        self.circles = []   # (centre, radius)

    def add_segment(self, a, b, half_width):
        self.segments.append(((a[0], a[2]), (b[0], b[2]), half_width))

    def add_circle(self, at, radius):
        self.circles.append(((at[0], at[2]), radius))

    @staticmethod
    def _rect_distance(p, rect):
        cx, cz, hw, hd = rect
        dx = max(abs(p[0] - cx) - hw, 0.0)
        dz = max(abs(p[1] - cz) - hd, 0.0)
        return math.hypot(dx, dz)

    def blocks(self, rect, margin=0.0):
        """True when a footprint (centre x, z, half sizes) reaches into a clear place."""
        for c, r in self.circles:
            if self._rect_distance(c, rect) < r + margin:
                return True
        for a, b, hw in self.segments:
            length = math.hypot(b[0] - a[0], b[1] - a[1])
            steps = max(1, int(length / 2.0))
            for k in range(steps + 1):
                t = k / steps
                p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
                if self._rect_distance(p, rect) < hw + margin:
                    return True
        return False


def _world_of(level, name):
    site = level.get("position")
    base = site.value if site is not None else [0.0, 0.0, 0.0]
    o = child(level, name)
    local = o.get("position")
    off = local.value if local is not None else [0.0, 0.0, 0.0]
    return tuple(base[i] + off[i] for i in range(3))


def level_places(level):
    """World places of a built level: its points and the props of its steps."""
    places = {n: _world_of(level, n) for n in ("VehiclePoint", "PatientPoint", "HospitalPoint", "vehiclePickPoint",
                                                "Patient", "WP0", "WP1", "WP2")}
    site = level["position"].value if "position" in level else [0.0, 0.0, 0.0]
    props = []
    for p in child(level, "GamePlayObject").get("children", []):
        off = p["position"].value if "position" in p else [0.0, 0.0, 0.0]
        props.append(tuple(site[i] + off[i] for i in range(3)))
    return places, props


def clearance_of(levels, bays):
    clear = Clearance()
    for level in levels:
        places, props = level_places(level)
        clear.add_segment(places["VehiclePoint"], places["PatientPoint"], 8.0)
        clear.add_segment(places["VehiclePoint"], places["Patient"], 6.0)
        clear.add_segment(places["Patient"], places["HospitalPoint"], 8.0)
        clear.add_segment(places["vehiclePickPoint"], places["HospitalPoint"], 8.0)
        for name in ("Patient", "PatientPoint", "HospitalPoint", "VehiclePoint", "WP0", "WP1", "WP2"):
            clear.add_circle(places[name], 9.0)
        for at in props:
            clear.add_circle(at, 9.0)
        clear.add_circle(places["Patient"], 14.0)
    for bay in bays:
        clear.add_circle(bay, 12.0)
    return clear


# ---------------------------------------------------------------------------
# The world: the environment, the ground, the city and the jungle.

SKY = dict(sky_top=(0.28, 0.5, 0.86, 1), sky_bottom=(0.78, 0.87, 0.96, 1), fog_color=(0.76, 0.84, 0.92, 1),
           fog_density=0.0045, ambient=(0.55, 0.57, 0.64, 1), ground_color=(0.34, 0.47, 0.26, 1))


def environment():
    """The sun and the sky, fog and ambient light of the gameplay scene."""
    c = _H["comp"]
    return [
        _obj("Sun", rot=(58.0, 28.0, 0.0), comps=[
            c("Light", kind="directional", color=_vec((1.0, 0.96, 0.88, 1.0)), intensity=0.9, shadows=True)]),
        _obj("SceneLook", comps=[c("SceneSettings", sky_top=_vec(SKY["sky_top"]), sky_bottom=_vec(SKY["sky_bottom"]),
                                   fog_color=_vec(SKY["fog_color"]), fog_density=SKY["fog_density"],
                                   ambient=_vec(SKY["ambient"]), ground=True, ground_color=_vec(SKY["ground_color"]),
                                   ground_height=-0.05)]),
    ]


def ground():
    """The visible top of the Ground collider (a child of the Ground object,
    whose scale makes the unit box the whole play area)."""
    return [_obj("Surface", pos=(0.0, -0.5, 0.0), comps=[renderer("box", "Grass", shadows=False)])]


def strip(name, a, b, width, material, y=0.03, color=None):
    """A flat strip on the ground from a to b (x, z), `width` metres across."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    mid = ((a[0] + b[0]) / 2.0, y, (a[1] + b[1]) / 2.0)
    return _obj(name, pos=mid, rot=(0.0, round(yaw, 2), 0.0), scale=(width, 0.02, length),
                comps=[renderer("box", material, color, shadows=False)])


def road(name, a, b, width, y=0.03, marks=True, material="Asphalt"):
    parts = [strip(name, a, b, width, material, y)]
    if marks:
        parts.append(strip(name + "Line", a, b, 0.25, "LaneMark", y + 0.03))
    return parts


# --- the city ---------------------------------------------------------------

CITY_X = [-270.0, -210.0, -150.0, -90.0, -30.0, 30.0, 90.0, 150.0, 210.0, 270.0]
CITY_Z = [45.0, 105.0, 165.0, 225.0, 285.0, 345.0]
CITY_BOUNDS = (-300.0, 300.0, 0.0, 375.0)  # x min, x max, z min, z max
STREET_W = 12.0

BUILDING_TINTS = [(0.95, 0.88, 0.74), (0.82, 0.62, 0.5), (0.7, 0.78, 0.86), (0.9, 0.9, 0.9), (0.76, 0.84, 0.7),
                  (0.92, 0.74, 0.62), (0.66, 0.68, 0.74), (0.96, 0.82, 0.58)]


def building(name, x, z, w, d, h, tint, facade):
    """A block of flats or offices: a textured box with a roof cap; solid."""
    roof = _obj("Roof", pos=(0.0, 0.5, 0.0), scale=(1.02, 0.35 / h, 1.02), comps=[renderer("box", "Roof")])
    return _obj(name, pos=(x, h / 2.0, z), scale=(w, h, d),
                comps=[renderer("box", facade, tint), solid((1.0, 1.0, 1.0))], children=[roof])


def hospital():
    """The city hospital south of its drop zone: a white block with a tower,
    red crosses on the front and the roof, a canopy over the ambulance bay."""
    x, z = 0.0, 1.0
    kids = [
        _obj("Main", pos=(x, 6.0, z), scale=(34.0, 12.0, 14.0),
             comps=[renderer("box", "HospitalFacade"), solid((1.0, 1.0, 1.0))]),
        _obj("Tower", pos=(x - 6.0, 12.0, z - 2.0), scale=(14.0, 24.0, 9.0),
             comps=[renderer("box", "HospitalFacade"), solid((1.0, 1.0, 1.0))]),
        part("MainRoof", "box", (x, 12.1, z), (34.4, 0.3, 14.4), "Concrete"),
        part("TowerRoof", "box", (x - 6.0, 24.1, z - 2.0), (14.4, 0.3, 9.4), "Concrete"),
        # The cross on the front, facing the drop zone, and one on the tower's top.
        part("CrossBar", "box", (x - 6.0, 18.0, z + 2.56), (5.0, 1.4, 0.1), "RedCross"),
        part("CrossPost", "box", (x - 6.0, 18.0, z + 2.56), (1.4, 5.0, 0.1), "RedCross"),
        part("RoofCrossBar", "box", (x - 6.0, 24.3, z - 2.0), (6.0, 0.12, 1.8), "RedCross", shadows=False),
        part("RoofCrossPost", "box", (x - 6.0, 24.3, z - 2.0), (1.8, 0.12, 6.0), "RedCross", shadows=False),
        part("SignBoard", "box", (x + 8.0, 10.0, z + 7.1), (12.0, 1.6, 0.2), "SignWhite"),
        part("SignCrossBar", "box", (x + 3.2, 10.0, z + 7.25), (1.1, 0.35, 0.1), "RedCross"),
        part("SignCrossPost", "box", (x + 3.2, 10.0, z + 7.25), (0.35, 1.1, 0.1), "RedCross"),
        part("Entrance", "box", (x - 4.0, 1.6, z + 7.05), (6.0, 3.2, 0.2), "Glass"),
        # The ambulance bay: a canopy on posts, the posts clear of the bay.
        part("Canopy", "box", (12.0, 5.0, z + 11.5), (10.0, 0.3, 9.0), "Concrete"),
        part("CanopyPostL", "box", (7.2, 2.5, z + 15.6), (0.35, 5.0, 0.35), "Concrete"),
        part("CanopyPostR", "box", (16.8, 2.5, z + 15.6), (0.35, 5.0, 0.35), "Concrete"),
        part("CanopyStripe", "box", (12.0, 4.75, z + 16.0), (10.0, 0.25, 0.05), "RedCross"),
        # The forecourt and the bay's marking on it.
        part("Forecourt", "box", (0.0, 0.02, 26.0), (60.0, 0.02, 30.0), "Pavement", shadows=False),
        part("BayMark", "box", (12.0, 0.05, 24.0), (5.0, 0.02, 9.0), "LampAmber", shadows=False),
        part("BayFill", "box", (12.0, 0.06, 24.0), (4.4, 0.02, 8.4), "Asphalt", shadows=False),
        part("DropMark", "box", (0.0, 0.05, 24.0), (7.0, 0.02, 7.0), "SignWhite", shadows=False),
        part("DropFill", "box", (0.0, 0.06, 24.0), (6.4, 0.02, 6.4), "Pavement", shadows=False),
        part("DropCrossBar", "box", (0.0, 0.07, 24.0), (4.0, 0.02, 1.2), "RedCross", shadows=False),
        part("DropCrossPost", "box", (0.0, 0.07, 24.0), (1.2, 0.02, 4.0), "RedCross", shadows=False),
    ]
    return _obj("Hospital", children=kids)


def tree(name, x, z, height, kind, big):
    """A tree: a trunk and a crown (a ball, a cone or two balls); big trees are solid."""
    trunk_h = height * 0.45
    kids = [part("Trunk", "cylinder", (0.0, trunk_h / 2.0, 0.0), (0.35 + height * 0.03, trunk_h, 0.35 + height * 0.03), "Bark")]
    crown = height * 0.55
    if kind == 0:
        kids.append(part("Crown", "sphere", (0.0, trunk_h + crown * 0.4, 0.0), (crown * 1.1, crown, crown * 1.1), "Leaves"))
    elif kind == 1:
        kids.append(part("Crown", "cone", (0.0, trunk_h + crown * 0.45, 0.0), (crown * 0.8, crown * 1.3, crown * 0.8), "LeavesDark"))
    else:
        kids.append(part("Crown", "sphere", (0.0, trunk_h + crown * 0.35, 0.0), (crown * 1.4, crown * 0.7, crown * 1.4), "LeavesDark",
                         color=(0.85, 1.0, 0.8)))
    comps = [solid((0.8, trunk_h, 0.8), (0.0, trunk_h / 2.0, 0.0))] if big else None
    return _obj(name, pos=(x, 0.0, z), comps=comps, children=kids)


def car(name, pos, yaw, color, wrecked=False, width=1.8):
    """A plain car (about 4.2 m long): a body, a cabin, four wheels."""
    kids = [
        part("Body", "box", (0.0, 0.55, 0.0), (width, 0.6, 4.2), "Paint", color),
        part("Cabin", "box", (0.0, 1.1, -0.2), (width - 0.2, 0.55, 2.2), "Glass"),
        part("Top", "box", (0.0, 1.4, -0.2), (width - 0.18, 0.08, 2.0), "Paint", color),
    ]
    wx = width / 2.0 - 0.05
    for k, (wx, wz) in enumerate(((-wx, 1.3), (wx, 1.3), (-wx, -1.3), (wx, -1.3))):
        kids.append(part("Wheel%d" % k, "cylinder", (wx, 0.34, wz), (0.68, 0.25, 0.68), "Tyre", rot=(0.0, 0.0, 90.0)))
    if wrecked:
        kids.append(part("Dent", "box", (0.0, 0.7, 2.0), (1.9, 0.5, 0.5), "DarkMetal", rot=(18.0, 0.0, 0.0)))
    return _obj(name, pos=pos, rot=(0.0, yaw, 0.0), children=kids)


def city(levels, clear):
    kids = [hospital()]
    x0, x1, z0, z1 = CITY_BOUNDS
    # The street grid, and an avenue along every level's way to the hospital.
    for k, x in enumerate(CITY_X):
        kids += road("StreetX%d" % k, (x, z0), (x, z1), STREET_W)
    for k, z in enumerate(CITY_Z):
        kids += road("StreetZ%d" % k, (x0, z), (x1, z), STREET_W, y=0.035)
    for i, level in enumerate(levels[:10]):
        places, _ = level_places(level)
        a, b = places["VehiclePoint"], places["PatientPoint"]
        kids += road("Avenue%02d" % i, (a[0], a[2]), (b[0], b[2]), 10.0, y=0.04, marks=False)
        c, d = places["Patient"], places["HospitalPoint"]
        kids += road("Return%02d" % i, (c[0], c[2]), (d[0], d[2]), 10.0, y=0.04, marks=False)
    # Blocks of buildings in the cells between the streets.
    rnd = Scatter(7)
    xs = [x0] + CITY_X + [x1]
    zs = [z0 + 40.0] + CITY_Z + [z1]
    n = 0
    for i in range(len(xs) - 1):
        for j in range(len(zs) - 1):
            ax, bx = xs[i] + STREET_W / 2.0 + 3.0, xs[i + 1] - STREET_W / 2.0 - 3.0
            az, bz = zs[j] + STREET_W / 2.0 + 3.0, zs[j + 1] - STREET_W / 2.0 - 3.0
            if bx - ax < 12.0 or bz - az < 12.0:
                continue
            # A street tree on one corner of the block.
            corner = rnd.pick(((ax - 1.5, az - 1.5), (bx + 1.5, az - 1.5), (ax - 1.5, bz + 1.5), (bx + 1.5, bz + 1.5)))
            if not clear.blocks((corner[0], corner[1], 1.0, 1.0)):
                kids.append(tree("StreetTree%03d" % len(kids), corner[0], corner[1], rnd.range(5.0, 7.0), 0, False))
            # Two buildings side by side along x (or one wide one).
            split = rnd.next() < 0.6
            lots = [(ax, (ax + bx) / 2.0 - 1.5), ((ax + bx) / 2.0 + 1.5, bx)] if split else [(ax, bx)]
            for lx0, lx1 in lots:
                w = (lx1 - lx0) * rnd.range(0.7, 1.0)
                d = (bz - az) * rnd.range(0.55, 0.95)
                cx = lx0 + w / 2.0 + (lx1 - lx0 - w) * rnd.next()
                cz = az + d / 2.0 + (bz - az - d) * rnd.next()
                roll = rnd.next()
                if roll < 0.45:
                    facade, h = "FacadeLow", rnd.range(9.0, 12.0)
                elif roll < 0.85:
                    facade, h = "FacadeMid", rnd.range(18.0, 24.0)
                else:
                    facade, h = "FacadeTall", rnd.range(36.0, 48.0)
                if clear.blocks((cx, cz, w / 2.0, d / 2.0), 1.0):
                    continue
                kids.append(building("Building%03d" % n, cx, cz, w, d, h, rnd.pick(BUILDING_TINTS), facade))
                n += 1
    kids += city_sites(levels, clear)
    return _obj("City", children=kids)


def _site(levels, i):
    return levels[i]["position"].value


def city_sites(levels, clear):
    """What marks each city site: the park, the market, the tower and so on,
    placed just outside the site's clear area."""
    kids = []

    def at(i, dx, dz):
        s = _site(levels, i)
        return (s[0] + dx, s[2] + dz)

    # City 1: the park around the collapsed man: lawn and trees.
    px, pz = at(1, 0.0, 0.0)
    kids.append(part("ParkLawn", "box", (px, 0.025, pz), (44.0, 0.02, 44.0), "Grass", color=(0.9, 1.05, 0.85), shadows=False))
    for k, (dx, dz) in enumerate(((-19.0, 17.0), (19.0, 18.0), (-20.0, -6.0), (20.0, -19.0), (4.0, 20.0))):
        x, z = px + dx, pz + dz
        if not clear.blocks((x, z, 0.5, 0.5)):
            kids.append(tree("ParkTree%d" % k, x, z, 7.0, k % 3, True))
    # City 3: the market square: striped stalls.
    mx, mz = at(3, 0.0, 0.0)
    for k, (dx, dz, col) in enumerate(((-17.0, 12.0, (0.9, 0.2, 0.2)), (17.0, 13.0, (0.2, 0.5, 0.9)),
                                        (-17.0, -15.0, (0.95, 0.75, 0.1)), (17.0, -14.0, (0.2, 0.7, 0.3)))):
        x, z = mx + dx, mz + dz
        if clear.blocks((x, z, 1.8, 1.5)):
            continue
        kids.append(_obj("Stall%d" % k, pos=(x, 0.0, z), comps=[solid((3.4, 2.4, 2.6), (0.0, 1.2, 0.0))], children=[
            part("Counter", "box", (0.0, 0.5, 0.0), (3.2, 1.0, 2.4), "Wood"),
            part("Awning", "box", (0.0, 2.5, 0.0), (3.6, 0.15, 3.0), "Paint", col, rot=(0.0, 0.0, 0.0)),
            part("Pole", "cylinder", (1.6, 1.5, 1.3), (0.08, 2.0, 0.08), "Metal")]))
    # City 7: the radio tower.
    tx, tz = at(7, 16.0, 16.0)
    if not clear.blocks((tx, tz, 2.0, 2.0)):
        tower = [part("Seg%d" % k, "cylinder", (0.0, 5.0 + 10.0 * k, 0.0), (1.6 - 0.3 * k, 10.0, 1.6 - 0.3 * k), "Paint",
                      (0.9, 0.15, 0.1) if k % 2 == 0 else (0.95, 0.95, 0.95)) for k in range(4)]
        tower.append(part("Beacon", "sphere", (0.0, 40.5, 0.0), (0.8, 0.8, 0.8), "LampRed"))
        kids.append(_obj("RadioTower", pos=(tx, 0.0, tz), comps=[solid((2.0, 40.0, 2.0), (0.0, 20.0, 0.0))], children=tower))
    # City 2: the power line that sparked the fire.
    for k, (dx, dz) in enumerate(((-24.0, 14.0), (-24.0, -14.0))):
        x, z = at(2, dx, dz)
        if not clear.blocks((x, z, 0.4, 0.4)):
            kids.append(_obj("PowerPole%d" % k, pos=(x, 0.0, z), comps=[solid((0.5, 9.0, 0.5), (0.0, 4.5, 0.0))], children=[
                part("Pole", "cylinder", (0.0, 4.5, 0.0), (0.35, 9.0, 0.35), "Wood"),
                part("Arm", "box", (0.0, 8.6, 0.0), (2.4, 0.2, 0.2), "Wood")]))
    x, z = at(2, -24.0, 0.0)
    kids.append(part("PowerCable", "box", (x, 8.7, z), (0.05, 0.05, 28.0), "DarkMetal", shadows=False))
    # City 4 and 8: parked cars along the crossroads.
    for i, spots in ((4, ((-14.0, 16.0, 0.0), (15.0, 17.0, 180.0), (-16.0, -15.0, 90.0))),
                     (8, ((14.0, 15.0, 0.0), (-15.0, -16.0, 90.0)))):
        for k, (dx, dz, yaw) in enumerate(spots):
            x, z = at(i, dx, dz)
            if not clear.blocks((x, z, 2.2, 2.2)):
                kids.append(car("ParkedCar%d%d" % (i, k), (x, 0.0, z), yaw, BUILDING_TINTS[(i + k) % len(BUILDING_TINTS)]))
    # City 9: the highway's crash barriers.
    for k, (dx, dz) in enumerate((dx, dz) for dz in (-18.0, 18.0) for dx in (-15.0, -5.0, 5.0, 15.0)):
        x, z = at(9, dx, dz)
        if not clear.blocks((x, z, 4.5, 0.2)):
            kids.append(_obj("Barrier%d" % k, pos=(x, 0.45, z), scale=(9.0, 0.9, 0.4),
                             comps=[renderer("box", "Concrete"), solid((1.0, 1.0, 1.0))]))
    return kids


# --- the jungle -------------------------------------------------------------

JUNGLE_BOUNDS = (-340.0, 340.0, -820.0, -255.0)


def jungle(levels, clear, river):
    kids = []
    x0, x1, z0, z1 = JUNGLE_BOUNDS
    kids.append(part("JungleFloor", "box", ((x0 + x1) / 2.0, 0.015, (z0 + z1) / 2.0), (x1 - x0, 0.02, z1 - z0),
                     "JungleFloor", shadows=False))
    # Dirt tracks along the levels' ways.
    for i, level in enumerate(levels[10:], start=10):
        places, _ = level_places(level)
        a, b = places["VehiclePoint"], places["PatientPoint"]
        kids += road("Track%02d" % i, (a[0], a[2]), (b[0], b[2]), 9.0, y=0.04, marks=False, material="Dirt")
        c, d = places["Patient"], places["HospitalPoint"]
        kids += road("TrackBack%02d" % i, (c[0], c[2]), (d[0], d[2]), 7.0, y=0.045, marks=False, material="Dirt")
    # The river: water over the River trigger, sand banks along it.
    rx, ry, rz = river["pos"]
    sx, sy, sz = river["size"]
    kids.append(part("RiverWater", "box", (rx, 0.08, rz), (sx, 0.04, sz), "Water", shadows=False))
    kids.append(part("RiverBed", "box", (rx, 0.05, rz), (sx + 10.0, 0.02, sz + 10.0), "Sand", shadows=False))
    # The rescue centre north of its drop zone.
    kids.append(rescue_centre())
    # The dry waterhole of Jungle 9.
    wx, _, wz = _site(levels, 19)
    kids.append(part("Waterhole", "cylinder", (wx + 16.0, 0.05, wz - 14.0), (14.0, 0.04, 10.0), "Sand", shadows=False))
    # Trees on a jittered grid, clear of the tracks, the sites and the river.
    rnd = Scatter(11)
    n = 0
    step = 48.0
    z = z0 + 10.0
    while z < z1 - 5.0:
        x = x0 + 10.0
        while x < x1 - 5.0:
            tx, tz = x + rnd.range(-10.0, 10.0), z + rnd.range(-10.0, 10.0)
            height = rnd.range(7.0, 15.0)
            kind = int(rnd.next() * 3)
            near_river = abs(tx - rx) < sx / 2.0 + 8.0 and abs(tz - rz) < sz / 2.0 + 8.0
            if not near_river and not clear.blocks((tx, tz, 1.0, 1.0), 2.0):
                kids.append(tree("Tree%03d" % n, tx, tz, height, kind, height > 9.0))
                n += 1
            x += step
        z += step
    return _obj("Jungle", children=kids)


def rescue_centre():
    """The animal rescue centre: a timber lodge with a thatched roof and a
    green-cross sign, north of its drop zone, and its yard."""
    x, z = 0.0, -271.0
    return _obj("RescueCentre", children=[
        _obj("Lodge", pos=(x, 3.0, z), scale=(22.0, 6.0, 10.0), comps=[renderer("box", "Wood"), solid((1.0, 1.0, 1.0))]),
        part("LodgeRoof", "cone", (x, 8.0, z), (26.0, 4.5, 14.0), "Thatch"),
        part("Door", "box", (x, 1.3, z - 5.05), (2.4, 2.6, 0.1), "DarkMetal"),
        part("Sign", "box", (x + 6.0, 4.5, z - 5.1), (5.0, 1.4, 0.1), "SignWhite"),
        part("SignCrossBar", "box", (x + 4.2, 4.5, z - 5.2), (0.9, 0.3, 0.05), "Leaves"),
        part("SignCrossPost", "box", (x + 4.2, 4.5, z - 5.2), (0.3, 0.9, 0.05), "Leaves"),
        part("Yard", "box", (0.0, 0.05, -291.0), (40.0, 0.02, 24.0), "Dirt", shadows=False),
        part("DropMark", "box", (0.0, 0.07, -292.0), (7.0, 0.02, 7.0), "SignWhite", shadows=False),
        part("DropFill", "box", (0.0, 0.08, -292.0), (6.4, 0.02, 6.4), "Dirt", shadows=False),
        part("BayMark", "box", (12.0, 0.07, -290.0), (5.0, 0.02, 9.0), "LampAmber", shadows=False),
        part("BayFill", "box", (12.0, 0.08, -290.0), (4.4, 0.02, 8.4), "Dirt", shadows=False),
    ])


def world(levels, river, bays):
    """Every scenery object: the city, the jungle and the open land between."""
    clear = clearance_of(levels, bays)
    road_between = road("CountryRoad", (12.0, 10.0), (12.0, -262.0), 10.0, y=0.03)
    return _obj("Scenery", children=[city(levels, clear), jungle(levels, clear, river)] + road_between)


# ---------------------------------------------------------------------------
# The robot hero. Its joints are named so the clips can move them:
#   Model/Hips                       the whole body (height, flips)
#   Model/Hips/LegL, LegL/ShinL      hip and knee (and R)
#   Model/Hips/Body                  the waist
#   Model/Hips/Body/Head
#   Model/Hips/Body/ArmL, ArmL/ForearmL   shoulder and elbow (and R)

HIPS_Y = 0.95


def hero_model():
    """The robot, feet at y 0 and about 1.8 m tall, facing +z."""
    def leg(side, x):
        return pivot("Leg" + side, (x, -0.04, 0.0), [
            part("Thigh", "box", (0.0, -0.21, 0.0), (0.16, 0.42, 0.18), "RobotShell", (0.85, 0.12, 0.1)),
            part("Knee", "sphere", (0.0, -0.45, 0.0), (0.15, 0.15, 0.15), "RobotJoint"),
            pivot("Shin" + side, (0.0, -0.45, 0.0), [
                part("Shin", "box", (0.0, -0.2, 0.0), (0.14, 0.38, 0.16), "RobotShell"),
                part("Foot", "box", (0.0, -0.42, 0.05), (0.18, 0.08, 0.28), "RobotJoint"),
            ]),
        ])

    def arm(side, x):
        return pivot("Arm" + side, (x, 0.5, 0.0), [
            part("Shoulder", "sphere", (0.0, 0.0, 0.0), (0.2, 0.2, 0.2), "RobotShell", (0.85, 0.12, 0.1)),
            part("UpperArm", "box", (0.0, -0.17, 0.0), (0.12, 0.3, 0.12), "RobotJoint"),
            pivot("Forearm" + side, (0.0, -0.34, 0.0), [
                part("Forearm", "box", (0.0, -0.13, 0.0), (0.13, 0.28, 0.13), "RobotShell"),
                part("Hand", "sphere", (0.0, -0.32, 0.0), (0.14, 0.14, 0.14), "RobotJoint"),
            ]),
        ])

    body = pivot("Body", (0.0, 0.04, 0.0), [
        part("Torso", "box", (0.0, 0.3, 0.0), (0.5, 0.48, 0.3), "RobotShell"),
        part("ChestPlate", "box", (0.0, 0.34, 0.14), (0.36, 0.28, 0.06), "RobotShell", (0.85, 0.12, 0.1)),
        part("EmblemBar", "box", (0.0, 0.35, 0.175), (0.16, 0.05, 0.02), "SignWhite"),
        part("EmblemPost", "box", (0.0, 0.35, 0.175), (0.05, 0.16, 0.02), "SignWhite"),
        part("Belt", "box", (0.0, 0.05, 0.0), (0.46, 0.08, 0.28), "RobotJoint"),
        part("Pack", "box", (0.0, 0.32, -0.2), (0.36, 0.38, 0.12), "RobotJoint"),
        pivot("Head", (0.0, 0.56, 0.0), [
            part("Skull", "box", (0.0, 0.13, 0.0), (0.3, 0.26, 0.28), "RobotShell"),
            part("Visor", "box", (0.0, 0.15, 0.14), (0.25, 0.08, 0.03), "Visor", shadows=False),
            part("Antenna", "cylinder", (0.09, 0.3, 0.0), (0.025, 0.1, 0.025), "RobotJoint"),
            part("AntennaTip", "sphere", (0.09, 0.36, 0.0), (0.05, 0.05, 0.05), "LampRed"),
        ]),
        arm("L", -0.33),
        arm("R", 0.33),
    ])
    hips = pivot("Hips", (0.0, HIPS_Y, 0.0), [
        part("Pelvis", "box", (0.0, 0.0, 0.0), (0.36, 0.16, 0.24), "RobotJoint"),
        leg("L", -0.11), leg("R", 0.11), body])
    return _obj("Model", children=[hips])


def arrow_visual(scale=1.0, tilt=28.0):
    """A bright arrow pointing along +z (the way AmbulanceArrow turns its object)."""
    s = scale
    # Flat, and tipped nose down so a camera behind and above sees its top.
    return _obj("Pointer", rot=(tilt, 0.0, 0.0), children=[
        part("Shaft", "box", (0.0, 0.0, -0.3 * s), (0.3 * s, 0.1 * s, 0.7 * s), "Arrow", shadows=False),
        part("Head", "cone", (0.0, 0.0, 0.4 * s), (0.85 * s, 0.6 * s, 0.14 * s), "Arrow", rot=(90.0, 0.0, 0.0), shadows=False),
    ])


# --- instruments -------------------------------------------------------------


def instrument(name):
    """What an instrument looks like in the hand or in the back of the ambulance."""
    if name == "Cutter":
        return _obj("Look", children=[
            part("Grip", "box", (0.0, 0.0, 0.0), (0.1, 0.12, 0.3), "Plastic", (0.95, 0.55, 0.05)),
            part("JawA", "box", (-0.04, 0.0, 0.24), (0.04, 0.05, 0.22), "Metal", rot=(0.0, 10.0, 0.0)),
            part("JawB", "box", (0.04, 0.0, 0.24), (0.04, 0.05, 0.22), "Metal", rot=(0.0, -10.0, 0.0))])
    if name == "FirstAidKit":
        return _obj("Look", children=[
            part("Case", "box", (0.0, 0.0, 0.0), (0.36, 0.26, 0.12), "Plastic", (0.9, 0.1, 0.1)),
            part("CrossBar", "box", (0.0, 0.0, 0.065), (0.16, 0.05, 0.02), "SignWhite"),
            part("CrossPost", "box", (0.0, 0.0, 0.065), (0.05, 0.16, 0.02), "SignWhite")])
    if name == "FireExtinguisher":
        return _obj("Look", children=[
            part("Tank", "cylinder", (0.0, 0.0, 0.0), (0.16, 0.5, 0.16), "Plastic", (0.85, 0.08, 0.06)),
            part("Valve", "box", (0.0, 0.28, 0.04), (0.06, 0.08, 0.14), "Metal"),
            part("Nozzle", "cylinder", (0.0, 0.3, 0.16), (0.04, 0.14, 0.04), "DarkMetal", rot=(90.0, 0.0, 0.0))])
    return _obj("Look", children=[safety_cone(0.6)])


# The traffic cone model (tools/make_gltf_sample.py) is 0.7 m tall, its base on the ground.
CONE_MODEL_HEIGHT = 0.7


def models():
    """The glTF models of the catalogue, by name: file relative to content/assets."""
    return {"TrafficCone": {"file": "../models/traffic_cone.gltf"}}


def safety_cone(height):
    s = height / CONE_MODEL_HEIGHT
    return _obj("Cone", scale=(s, s, s), comps=[renderer("model:TrafficCone", None, None, True)])


def effect(name):
    """The instruments' effect child (Sparks, Glow, Spray) shown while in use."""
    if name == "Spray":
        return [part("Jet", "cone", (0.0, 0.0, 0.6), (0.5, 1.2, 0.5), "Spray", rot=(-90.0, 0.0, 0.0), shadows=False)]
    if name == "Sparks":
        return [part("Spark%d" % k, "sphere", p, (0.07, 0.07, 0.07), "LampAmber", shadows=False)
                for k, p in enumerate(((0.0, 0.05, 0.1), (0.06, 0.1, 0.05), (-0.05, 0.02, 0.12)))]
    return [part("Halo", "sphere", (0.0, 0.0, 0.0), (0.5, 0.5, 0.5), "Marker", (0.3, 1.0, 0.4), shadows=False)]


def dress_hero(hero, instruments):
    """The robot's model and what it holds and carries, under the Hero object."""
    append(hero, hero_model())
    append(child(hero, "Arrow"), arrow_visual(0.8))
    for name, fx in instruments:
        held = find(hero, "Instruments/" + name)
        append(child(held, fx), *effect(fx))
        append(held, instrument(name))
    for k, carried in enumerate(child(hero, "Carried").get("children", [])):
        append(carried, casualty_look(k, carried=True))
    return hero


# ---------------------------------------------------------------------------
# Casualties: a person lying on the ground in the city, animals in the jungle.

CLOTHES = [(0.2, 0.35, 0.7), (0.55, 0.55, 0.6), (1.0, 0.5, 0.05), (0.8, 0.15, 0.2), (0.3, 0.3, 0.35),
           (0.25, 0.5, 0.3), (0.6, 0.45, 0.3), (1.0, 0.55, 0.1), (0.7, 0.2, 0.55), (0.3, 0.4, 0.22)]
ANIMALS = ["bear", "crocodile", "dog", "goat", "lion", "sheep", "deer", "gazelle", "man", "elephant"]


def person(shirt, trousers=(0.2, 0.22, 0.3)):
    """A person lying on the back, head towards -x, about 1.75 m long."""
    return [
        part("Torso", "box", (0.0, 0.14, 0.0), (0.62, 0.24, 0.42), "Cloth", shirt),
        part("Head", "sphere", (-0.46, 0.13, 0.0), (0.24, 0.24, 0.24), "Skin"),
        part("LegL", "box", (0.62, 0.09, -0.11), (0.8, 0.16, 0.17), "Cloth", trousers),
        part("LegR", "box", (0.62, 0.09, 0.11), (0.8, 0.16, 0.17), "Cloth", trousers),
        part("ArmL", "box", (0.05, 0.08, -0.3), (0.6, 0.1, 0.11), "Cloth", shirt, rot=(0.0, 12.0, 0.0)),
        part("ArmR", "box", (0.05, 0.08, 0.3), (0.6, 0.1, 0.11), "Cloth", shirt, rot=(0.0, -12.0, 0.0)),
    ]


def seated(shirt, trousers=(0.2, 0.22, 0.3)):
    """A person sitting, facing +z: the driver trapped in the crashed car."""
    return [
        part("Torso", "box", (0.0, 0.8, -0.1), (0.42, 0.55, 0.26), "Cloth", shirt, rot=(-8.0, 0.0, 0.0)),
        part("Head", "sphere", (0.0, 1.23, -0.12), (0.24, 0.24, 0.24), "Skin"),
        part("Legs", "box", (0.0, 0.52, 0.22), (0.36, 0.16, 0.6), "Cloth", trousers),
        part("ArmL", "box", (-0.26, 0.85, 0.1), (0.1, 0.1, 0.45), "Cloth", shirt, rot=(-20.0, 0.0, 0.0)),
        part("ArmR", "box", (0.26, 0.85, 0.1), (0.1, 0.1, 0.45), "Cloth", shirt, rot=(-20.0, 0.0, 0.0)),
    ]


def animal(kind, standing=False):
    """A simple animal facing +x: lying on its belly unless `standing`."""
    build = {
        #            length, height, leg, colour,            head colour
        "bear": (1.7, 0.9, 0.45, (0.36, 0.24, 0.15), None),
        "crocodile": (3.0, 0.4, 0.2, (0.3, 0.42, 0.2), None),
        "dog": (0.85, 0.42, 0.35, (0.75, 0.55, 0.32), None),
        "goat": (1.0, 0.55, 0.5, (0.85, 0.82, 0.76), None),
        "lion": (1.8, 0.8, 0.55, (0.82, 0.62, 0.32), None),
        "sheep": (1.0, 0.65, 0.45, (0.95, 0.94, 0.9), (0.15, 0.14, 0.14)),
        "deer": (1.4, 0.7, 0.75, (0.6, 0.38, 0.2), None),
        "gazelle": (1.1, 0.5, 0.65, (0.86, 0.66, 0.4), None),
        "elephant": (3.2, 2.0, 1.2, (0.55, 0.55, 0.57), None),
    }[kind]
    length, height, leg, col, head_col = build
    head_col = head_col or col
    body_y = leg * 0.9 + height / 2.0 if standing else height / 2.0
    kids = [part("Body", "sphere", (0.0, body_y, 0.0), (length, height, height * 0.9), "Fur", col)]
    head = height * (0.5 if kind != "elephant" else 0.55)
    hx = length / 2.0 + head * 0.3
    hy = body_y + height * 0.3
    if kind == "crocodile":
        kids += [part("Snout", "box", (length / 2.0 + 0.35, 0.15, 0.0), (0.8, 0.18, 0.32), "Fur", col),
                 part("Tail", "cone", (-length / 2.0 - 0.45, 0.12, 0.0), (0.35, 1.2, 0.22), "Fur", col, rot=(0.0, 0.0, 90.0))]
        for k, (lx, lz) in enumerate(((0.8, 0.35), (0.8, -0.35), (-0.8, 0.35), (-0.8, -0.35))):
            kids.append(part("Leg%d" % k, "box", (lx, 0.08, lz), (0.2, 0.14, 0.35), "Fur", col))
        return kids
    kids.append(part("Head", "sphere", (hx, hy, 0.0), (head * 1.2, head, head * 0.9), "Fur", head_col))
    legs = ((length * 0.3, height * 0.3), (length * 0.3, -height * 0.3), (-length * 0.3, height * 0.3), (-length * 0.3, -height * 0.3))
    for k, (lx, lz) in enumerate(legs):
        if standing:
            kids.append(part("Leg%d" % k, "cylinder", (lx, leg * 0.5, lz), (height * 0.22, leg, height * 0.22), "Fur", head_col))
        else:
            kids.append(part("Leg%d" % k, "capsule", (lx + length * 0.12, height * 0.12, lz * 1.25),
                             (height * 0.22, leg, height * 0.22), "Fur", head_col, rot=(0.0, 0.0, 90.0)))
    if kind == "elephant":
        kids += [part("Trunk", "cylinder", (hx + head * 0.6, hy - head * 0.5, 0.0), (0.3, 1.4, 0.3), "Fur", col, rot=(0.0, 0.0, 25.0)),
                 part("EarL", "sphere", (hx - 0.2, hy + 0.1, head * 0.5), (0.6, 1.0, 0.1), "Fur", col),
                 part("EarR", "sphere", (hx - 0.2, hy + 0.1, -head * 0.5), (0.6, 1.0, 0.1), "Fur", col)]
    elif kind == "lion":
        kids.append(part("Mane", "sphere", (hx - head * 0.2, hy, 0.0), (head * 1.3, head * 1.6, head * 1.6), "Fur", (0.55, 0.3, 0.12)))
    elif kind == "bear":
        kids += [part("EarL", "sphere", (hx - 0.05, hy + head * 0.5, head * 0.3), (0.14, 0.14, 0.14), "Fur", col),
                 part("EarR", "sphere", (hx - 0.05, hy + head * 0.5, -head * 0.3), (0.14, 0.14, 0.14), "Fur", col)]
    elif kind in ("goat", "gazelle"):
        for k, z in enumerate((0.06, -0.06)):
            kids.append(part("Horn%d" % k, "cone", (hx - 0.05, hy + head * 0.6, z), (0.06, 0.3, 0.06), "Fur", (0.3, 0.25, 0.2),
                             rot=(0.0, 0.0, 25.0)))
    elif kind == "deer":
        for k, z in enumerate((0.1, -0.1)):
            kids.append(part("Antler%d" % k, "cylinder", (hx - 0.05, hy + head * 0.8, z), (0.04, 0.5, 0.04), "Wood",
                             rot=(20.0 if z > 0 else -20.0, 0.0, 15.0)))
    elif kind == "dog":
        kids.append(part("Tail", "cylinder", (-length / 2.0 - 0.1, body_y + 0.1, 0.0), (0.06, 0.35, 0.06), "Fur", col, rot=(0.0, 0.0, 50.0)))
    return kids


def casualty_look(level, carried=False):
    """The casualty of a level (0..19): what Patient, Carried/PatientNN and
    Patients/PatientNN show."""
    if level < 10 or ANIMALS[level - 10] == "man":
        shirt = CLOTHES[level % len(CLOTHES)]
        kids = person(shirt)
        length = 1.75
    else:
        kind = ANIMALS[level - 10]
        kids = animal(kind)
        length = {"crocodile": 3.8, "elephant": 4.2}.get(kind, 1.8)
    if not carried:
        if level == 0:  # still in the driver's seat of the crashed car (CrashedCar lies 0.6 m to -x)
            return _obj("Look", pos=(-0.2, 0.0, 0.3), children=seated(CLOTHES[0]))
        return _obj("Look", rot=(0.0, 30.0 * (level % 5), 0.0), children=kids)
    # Across the robot's arms (or the stretcher), shrunk to fit.
    s = min(1.0, 1.6 / length)
    return _obj("Look", pos=(0.0, -0.1, 0.0), rot=(0.0, 90.0, 0.0), scale=(s, s, s), children=kids)


# ---------------------------------------------------------------------------
# Level props

FIRE_LIGHT = (1.0, 0.55, 0.2, 1.0)


def flames():
    c = _H["comp"]
    return [
        part("Tongue0", "cone", (0.0, 0.5, 0.0), (1.8, 2.4, 1.8), "Flame", shadows=False),
        part("Tongue1", "cone", (0.45, 0.2, 0.3), (1.0, 1.6, 1.0), "Flame", shadows=False),
        part("Core", "cone", (0.0, 0.05, 0.0), (0.8, 1.0, 0.8), "FlameCore", shadows=False),
        _obj("Glow", pos=(0.0, 0.8, 0.0), comps=[c("Light", kind="point", color=_vec(FIRE_LIGHT), intensity=2.0, range=9.0)]),
    ]


def smoke():
    return [part("Puff0", "sphere", (0.0, 0.6, 0.0), (1.8, 1.4, 1.8), "Smoke", shadows=False),
            part("Puff1", "sphere", (0.4, 1.8, 0.3), (2.4, 1.8, 2.4), "Smoke", shadows=False)]


def dress_fire(fire):
    append(child(fire, "Flames"), *flames())
    append(child(fire, "Smoke"), *smoke())
    append(fire, part("Scorch", "cylinder", (0.0, 0.03, 0.0), (3.2, 0.02, 3.2), "DarkMetal", (0.5, 0.5, 0.5), shadows=False))


def crashed_car(car_obj):
    """The crashed car of City 0: a dented car, its jammed door on a hinge
    the CarDoorProp clip swings open, the lock and the cut-away parts."""
    append(car_obj, car("Wreck", (0.0, 0.0, 0.0), 0.0, (0.2, 0.4, 0.75), wrecked=True, width=2.3))
    door = child(car_obj, "CarDoor")
    append(door, pivot("Hinge", (0.0, 0.0, 0.6), [
        part("Panel", "box", (0.0, -0.15, -0.6), (0.08, 0.6, 1.15), "Paint", (0.2, 0.4, 0.75)),
        part("Window", "box", (0.0, 0.3, -0.6), (0.06, 0.4, 1.0), "Glass")]))
    append(child(car_obj, "DoorLock"), part("Lock", "box", (0.0, 0.0, 0.0), (0.06, 0.08, 0.14), "LampAmber"))
    append(child(car_obj, "DoorClosed"), part("Crease", "box", (0.05, -0.05, 0.35), (0.04, 0.5, 0.1), "DarkMetal",
                                               rot=(0.0, 0.0, 8.0)))
    append(child(car_obj, "DoorOpened"), part("CutLock", "box", (0.3, -0.76, 0.2), (0.08, 0.06, 0.16), "Metal"))


def ground_arrow(yaw):
    """A flat arrow painted on the ground, pointing along `yaw` (degrees)."""
    return _obj("Chevron", pos=(0.0, 0.12, 0.0), rot=(0.0, yaw, 0.0), children=[
        part("Shaft", "box", (0.0, 0.0, -1.1), (1.2, 0.04, 2.8), "Arrow", shadows=False),
        part("Head", "cone", (0.0, 0.0, 1.2), (3.4, 2.0, 0.06), "Arrow", rot=(90.0, 0.0, 0.0), shadows=False),
    ])


def _yaw(a, b):
    return round(math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])), 1)


def dress_level(i, level, animal_kind=None):
    """A level's casualty, the ground arrows of its guides and the looks of
    the props its steps switch."""
    patient = child(level, "Patient")
    append(patient, casualty_look(i))
    for way in ("WayToPick", "WaytoDrop"):
        guides = child(level, way).get("children", [])
        points = [tuple(g["position"].value) if "position" in g else (0.0, 0.0, 0.0) for g in guides]
        for k, guide in enumerate(guides):
            ahead = points[k + 1] if k + 1 < len(points) else None
            behind = points[k - 1] if k > 0 else None
            yaw = _yaw(points[k], ahead) if ahead else _yaw(behind, points[k])
            append(guide, ground_arrow(yaw))
    props = child(level, "GamePlayObject").get("children", [])
    for prop in props:
        names = [c["name"] for c in prop.get("children", [])]
        if "Flames" in names and "Smoke" in names:
            dress_fire(prop)
        elif prop["name"] == "CrashedCar":
            crashed_car(prop)
        elif prop["name"] == "SafetyCone":
            # The prop is scaled (0.35, 0.6, 0.35): its cone fills the unit.
            append(prop, part("Body", "cone", (0.0, 0.5, 0.0), (1.0, 1.0, 1.0), "Plastic", (1.0, 0.42, 0.02)),
                   part("Band", "cylinder", (0.0, 0.5, 0.0), (0.6, 0.14, 0.6), "SignWhite"),
                   part("Base", "box", (0.0, 0.03, 0.0), (1.5, 0.06, 1.5), "Tyre"))
        elif animal_kind:
            for member in prop.get("children", []):
                append(member, _obj("Look", children=animal(animal_kind, standing=True)))
    # Burnt-out vehicles under the car fire and the missile wreck.
    for prop in list(props):
        if prop["name"] in ("CarFire", "WreckFire"):
            at = prop["position"].value
            tint = (0.16, 0.15, 0.14) if prop["name"] == "CarFire" else (0.3, 0.34, 0.22)
            props.append(car("Burnt" + prop["name"], (at[0] + 1.0, 0.0, at[2] + 2.6), 75.0, tint, wrecked=True))
    return level


# ---------------------------------------------------------------------------
# Ambulances


LIVERY = {
    # body, stripe, cross
    "Ambulance0": ((0.96, 0.96, 0.96), (0.85, 0.08, 0.08), "RedCross"),
    "Ambulance1": ((0.98, 0.85, 0.1), (0.85, 0.08, 0.08), "RedCross"),
    "Ambulance2": ((0.82, 0.1, 0.08), (0.97, 0.97, 0.97), "SignWhite"),
    "Ambulance3": ((0.97, 0.97, 0.97), (0.98, 0.78, 0.05), "RedCross"),
    "FlyingAmbulance": ((0.96, 0.96, 0.96), (0.85, 0.08, 0.08), "RedCross"),
}

CAB = {"Ambulance0": 1.5, "Ambulance1": 0.0, "Ambulance2": 1.8, "Ambulance3": 2.2, "FlyingAmbulance": 1.5}
MODULE_BOTTOM = 0.7  # the body starts above the wheels


def _module_bottom(name):
    return 0.45 if CAB.get(name, 1.5) == 0.0 else MODULE_BOTTOM


def ambulance_model(name, scale):
    """The outside of a ground ambulance of outer size `scale` (width, height,
    length), facing +z with the rear doors at -z: a van or truck (a box with
    a cab) or, for the rapid response car, a car shape; wheels, windows,
    lamps, a stripe and the cross on both sides."""
    w, h, l = scale
    half = l / 2.0
    body, stripe, cross = LIVERY.get(name, LIVERY["Ambulance0"])
    cab = CAB.get(name, 1.5)
    kids = [part("Chassis", "box", (0.0, 0.55, 0.0), (w - 0.2, 0.35, l - 0.3), "DarkMetal")]
    if cab > 0.0:
        box_len = l - cab
        bz = -half + box_len / 2.0
        cz = half - cab / 2.0
        cab_h = h * 0.78
        kids += [
            part("Box", "box", (0.0, (MODULE_BOTTOM + h) / 2.0, bz), (w, h - MODULE_BOTTOM, box_len), "Paint", body),
            part("Cab", "box", (0.0, (MODULE_BOTTOM + cab_h) / 2.0, cz - 0.05), (w - 0.1, cab_h - MODULE_BOTTOM, cab - 0.1), "Paint", body),
            part("Windscreen", "box", (0.0, cab_h - 0.45, half - 0.12), (w - 0.3, 0.6, 0.08), "Glass", rot=(-12.0, 0.0, 0.0)),
            part("SideWindows", "box", (0.0, cab_h - 0.45, cz), (w - 0.04, 0.5, cab * 0.55), "Glass"),
            part("Stripe", "box", (0.0, MODULE_BOTTOM + 0.45, 0.0), (w + 0.03, 0.28, l - 0.4), "Paint", stripe),
            part("CrossBar", "box", (0.0, (MODULE_BOTTOM + h) / 2.0 + 0.25, bz), (w + 0.05, 0.32, 1.0), cross),
            part("CrossPost", "box", (0.0, (MODULE_BOTTOM + h) / 2.0 + 0.25, bz), (w + 0.05, 1.0, 0.32), cross),
            part("RoofCrossBar", "box", (0.0, h + 0.02, bz), (1.2, 0.03, 0.36), cross, shadows=False),
            part("RoofCrossPost", "box", (0.0, h + 0.02, bz), (0.36, 0.03, 1.2), cross, shadows=False),
        ]
        front_y = MODULE_BOTTOM + 0.25
    else:
        low = 1.05
        kids += [
            part("Box", "box", (0.0, (0.45 + low) / 2.0, 0.0), (w, low - 0.45, l), "Paint", body),
            part("Cabin", "box", (0.0, (low + h - 0.08) / 2.0, -0.3), (w - 0.2, h - 0.08 - low, l * 0.5), "Glass"),
            part("Top", "box", (0.0, h - 0.05, -0.3), (w - 0.16, 0.1, l * 0.46), "Paint", body),
            part("Stripe", "box", (0.0, 0.8, 0.0), (w + 0.03, 0.2, l - 0.2), "Paint", stripe),
            part("CrossBar", "box", (0.0, 0.8, -1.5), (w + 0.05, 0.18, 0.6), cross),
            part("CrossPost", "box", (0.0, 0.8, -1.5), (w + 0.05, 0.5, 0.2), cross),
        ]
        front_y = 0.8
    for k, x in enumerate((-w / 2.0 + 0.35, w / 2.0 - 0.35)):
        kids.append(part("Headlamp%d" % k, "box", (x, front_y, half + 0.01), (0.35, 0.18, 0.05), "LampWhite", shadows=False))
        kids.append(part("Taillamp%d" % k, "box", (x * 1.02, front_y, -half - 0.01), (0.2, 0.3, 0.05), "LampRed", shadows=False))
    wheelbase = l * 0.62
    axles = [wheelbase / 2.0, -wheelbase / 2.0] + ([-wheelbase / 2.0 + 1.05] if name == "Ambulance3" else [])
    radius = 0.42 if name != "Ambulance2" else 0.5
    for a, z in enumerate(axles):
        for s, x in enumerate((-w / 2.0 + 0.2, w / 2.0 - 0.2)):
            kids.append(part("Wheel%d%d" % (a, s), "cylinder", (x, radius, z), (radius * 2.0, 0.32, radius * 2.0), "Tyre",
                             rot=(0.0, 0.0, 90.0)))
            kids.append(part("Hub%d%d" % (a, s), "cylinder", (x * 1.03, radius, z), (radius, 0.34, radius), "Metal",
                             rot=(0.0, 0.0, 90.0)))
    if name == "Ambulance2":
        kids += [part("RoofRack", "box", (0.0, h + 0.1, -0.5), (w - 0.4, 0.12, l * 0.5), "DarkMetal"),
                 part("BullBar", "box", (0.0, 0.8, half + 0.15), (w - 0.2, 0.5, 0.12), "DarkMetal")]
    # The light bar's housing; the bright lamps are the `lights` object's.
    kids.append(part("LightBar", "box", (0.0, h + 0.08, half - 1.0 if cab == 0.0 else half - cab + 0.2),
                     (1.4, 0.14, 0.3), "DarkMetal"))
    return _obj("Model", children=kids)


def door_leaf(name, scale, left):
    """A rear door on its hinge: Flip/Hinge turns with the door clip. The right
    door's Flip is turned half a turn about z, so the same clip swings both
    doors outwards."""
    w, h, l = scale
    bottom = _module_bottom(name)
    top = h if CAB.get(name, 1.5) > 0.0 else 1.05
    door_h = top - bottom - 0.1
    centre = (bottom + top) / 2.0 - h / 2.0
    leaf_w = w / 2.0 - 0.03
    body, stripe, _ = LIVERY.get(name, LIVERY["Ambulance0"])
    up = 1.0 if left else -1.0  # the right door's Flip turns its up side down
    hinge = pivot("Hinge", (0.0, 0.0, 0.0), [
        part("Leaf", "box", (leaf_w / 2.0, 0.0, -0.04), (leaf_w, door_h, 0.07), "Paint", body),
        part("Window", "box", (leaf_w / 2.0, up * door_h * 0.22, -0.08), (leaf_w * 0.6, door_h * 0.25, 0.02), "Glass"),
        part("Band", "box", (leaf_w / 2.0, up * (MODULE_BOTTOM + 0.45 - (bottom + top) / 2.0), -0.08), (leaf_w, 0.28, 0.02),
             "Paint", stripe),
    ])
    x = -w / 4.0 if left else w / 4.0
    return pivot("Flip", (x, centre, 0.0), [hinge], rot=None if left else (0.0, 0.0, 180.0))


def stretcher_look():
    return pivot("Bed", (0.0, 0.0, 0.0), [
        part("Frame", "box", (0.0, 0.0, 0.0), (0.6, 0.08, 1.9), "Metal"),
        part("Mattress", "box", (0.0, 0.08, 0.0), (0.56, 0.1, 1.8), "Cloth", (0.2, 0.45, 0.8)),
        part("LegFront", "box", (0.0, -0.25, 0.7), (0.5, 0.45, 0.05), "Metal"),
        part("LegBack", "box", (0.0, -0.25, -0.7), (0.5, 0.45, 0.05), "Metal"),
    ])


def dress_parts(name, scale, parts):
    """Looks for the parts every ambulance shares (ambulance_parts): door
    leaves, the stretcher, the lamps, the arrow, the load and the patients."""
    by = {p["name"]: p for p in parts}
    doors = by["Doors"]
    append(child(doors, "DoorLeft"), door_leaf(name, scale, True))
    append(child(doors, "DoorRight"), door_leaf(name, scale, False))
    append(by["Straitcher"], stretcher_look())
    lights = by["lights"]
    append(child(lights, "LightLeft"), part("Lamp", "box", (0.0, 0.1, 0.0), (0.5, 0.18, 0.32), "LampBlue", shadows=False))
    append(child(lights, "LightRight"), part("Lamp", "box", (0.0, 0.1, 0.0), (0.5, 0.18, 0.32), "LampRed", shadows=False))
    append(by["Arrow"], arrow_visual(1.6, 40.0))
    for k, p in enumerate(by["Patients"].get("children", [])):
        append(p, casualty_look(k, carried=True))
    for p in by["AmbulanceObjects"].get("children", []):
        append(p, instrument(p["name"]))
    return parts


def flying_model(k, scale):
    """The four flying ambulances: a helicopter, a quad-rotor drone, a winged
    air ambulance and a tilt-fan jet. Returns (body children, rotor children)."""
    w, h, l = scale
    body, stripe, cross = LIVERY["FlyingAmbulance"]
    kids = [
        part("Cabin", "capsule", (0.0, h * 0.55, 0.0), (w, l * 0.9, h * 0.85), "Paint", body, rot=(90.0, 0.0, 0.0)),
        part("Windscreen", "sphere", (0.0, h * 0.65, l * 0.3), (w * 0.8, h * 0.5, l * 0.3), "Glass"),
        part("Stripe", "box", (0.0, h * 0.45, -0.2), (w + 0.04, 0.25, l * 0.55), "Paint", stripe),
        part("CrossBar", "box", (0.0, h * 0.72, -0.9), (w * 0.99, 0.25, 0.8), cross),
        part("CrossPost", "box", (0.0, h * 0.72, -0.9), (w * 0.99, 0.8, 0.25), cross),
    ]
    rotors = []
    if k == 0:
        kids += [part("TailBoom", "cylinder", (0.0, h * 0.92, -l * 0.62), (0.3, l * 0.5, 0.3), "Paint", body, rot=(90.0, 0.0, 0.0)),
                 part("Fin", "box", (0.0, h * 1.1, -l * 0.85), (0.08, 1.0, 0.6), "Paint", stripe),
                 part("SkidL", "box", (-w * 0.45, 0.06, 0.0), (0.1, 0.1, l * 0.8), "DarkMetal"),
                 part("SkidR", "box", (w * 0.45, 0.06, 0.0), (0.1, 0.1, l * 0.8), "DarkMetal")]
        rotors += [part("Hub", "cylinder", (0.0, 0.0, 0.0), (0.4, 0.3, 0.4), "DarkMetal"),
                   part("BladeA", "box", (0.0, 0.15, 0.0), (0.3, 0.05, 9.0), "DarkMetal"),
                   part("BladeB", "box", (0.0, 0.15, 0.0), (9.0, 0.05, 0.3), "DarkMetal")]
    elif k == 1:
        for n, (x, z) in enumerate(((-2.2, 2.2), (2.2, 2.2), (-2.2, -2.2), (2.2, -2.2))):
            kids.append(part("Boom%d" % n, "box", (x / 2.0, h * 0.75, z / 2.0), (abs(x) * 1.4, 0.15, 0.2), "DarkMetal",
                             rot=(0.0, 45.0 if x * z > 0 else -45.0, 0.0)))
            rotors.append(part("Rotor%d" % n, "cylinder", (x, -0.5, z), (2.4, 0.04, 2.4), "DarkMetal", (1.0, 1.0, 1.0, 0.75)))
        kids += [part("Legs", "box", (0.0, 0.1, 0.0), (w * 1.1, 0.15, l * 0.6), "DarkMetal")]
    elif k == 2:
        kids += [part("Wing", "box", (0.0, h * 0.8, 0.2), (11.0, 0.15, 1.4), "Paint", body),
                 part("Tail", "box", (0.0, h * 0.85, -l * 0.55), (3.2, 0.1, 0.8), "Paint", body),
                 part("Fin", "box", (0.0, h * 1.1, -l * 0.55), (0.1, 1.2, 0.8), "Paint", stripe)]
        for n, x in enumerate((-3.2, 3.2)):
            kids.append(part("Engine%d" % n, "cylinder", (x, h * 0.75, 0.9), (0.6, 1.4, 0.6), "Metal", rot=(90.0, 0.0, 0.0)))
            rotors.append(part("Prop%d" % n, "box", (x, h * 0.75 - 2.6, 1.65), (2.6, 0.2, 0.05), "DarkMetal"))
    else:
        kids += [part("Wing", "box", (0.0, h * 0.6, -0.6), (6.0, 0.12, 1.8), "Paint", stripe),
                 part("Fin", "box", (0.0, h * 1.0, -l * 0.45), (0.1, 1.3, 1.0), "Paint", body)]
        for n, x in enumerate((-3.2, 3.2)):
            rotors.append(part("Fan%d" % n, "cylinder", (x, h * 0.6 - 2.6, -0.6), (1.6, 0.35, 1.6), "DarkMetal"))
            rotors.append(part("FanGlow%d" % n, "cylinder", (x, h * 0.6 - 2.8, -0.6), (1.3, 0.05, 1.3), "LampBlue", shadows=False))
    return kids, rotors


def dress_flying(flying, scale):
    for k, craft in enumerate([c for c in flying.get("children", []) if c["name"].startswith("FlyingAmbulance")]):
        kids, rotors = flying_model(k, scale)
        append(child(craft, "Rotors"), *rotors)
        append(craft, _obj("Model", children=kids))
    return flying


# ---------------------------------------------------------------------------
# Zone markers (the hand-written stored colliders carry theirs): a glowing
# disc on the ground and a faint column of light seen from afar.


def marker_look(color):
    return [part("Disc", "cylinder", (0.0, 0.0, 0.0), (1.0, 0.02, 1.0), "Marker", color, shadows=False),
            part("Column", "cylinder", (0.0, 3.0, 0.0), (0.9, 6.0, 0.9), "Beam", color, shadows=False)]
