#!/usr/bin/env python3
"""Writes a traffic cone as a glTF 2.0 model, its buffer embedded (base64).

    python3 tools/make_gltf_sample.py [OUT]     (default content/models/traffic_cone.gltf)

The cone stands on the origin, 0.7 m tall, its base 0.4 m square: an orange
body with a white band, on a black base. glTF's frame: y up, metres,
triangles counter-clockwise seen from outside. The base is a unit box scaled
and lifted by its node, so the file uses node transforms too.
Python's standard library only.
"""

import base64
import json
import math
import os
import struct
import sys

OUT = os.path.join("content", "models", "traffic_cone.gltf")
SEGMENTS = 24
HEIGHT = 0.7
BASE_SIDE = 0.4
BASE_HEIGHT = 0.03
BOTTOM_RADIUS = 0.16
TOP_RADIUS = 0.03
BAND = (0.3, 0.42)  # metres up the cone the white band runs

MATERIALS = [
    ("Orange", [1.0, 0.42, 0.02, 1.0]),
    ("White", [0.95, 0.95, 0.95, 1.0]),
    ("Black", [0.08, 0.08, 0.08, 1.0]),
]


class Part:
    """One primitive's vertices and triangles."""

    def __init__(self, material):
        self.material = material
        self.positions, self.normals, self.uvs, self.indices = [], [], [], []

    def vertex(self, p, n, uv):
        self.positions.append(p)
        self.normals.append(n)
        self.uvs.append(uv)
        return len(self.positions) - 1

    def triangle(self, a, b, c):
        self.indices += [a, b, c]


def radius_at(y):
    return BOTTOM_RADIUS + (TOP_RADIUS - BOTTOM_RADIUS) * (y - BASE_HEIGHT) / (HEIGHT - BASE_HEIGHT)


def cone_band(material, y0, y1, cap=False):
    """The cone's side from y0 to y1; with `cap`, the flat top closing it."""
    part = Part(material)
    r0, r1 = radius_at(y0), radius_at(y1)
    slope = (BOTTOM_RADIUS - TOP_RADIUS) / (HEIGHT - BASE_HEIGHT)
    length = math.hypot(1.0, slope)
    for j in range(SEGMENTS + 1):
        u = j / SEGMENTS
        a = u * 2.0 * math.pi
        out = (math.sin(a), 0.0, math.cos(a))  # around y, from +z toward +x
        n = (out[0] / length, slope / length, out[2] / length)
        part.vertex((out[0] * r0, y0, out[2] * r0), n, (u, 1.0))
        part.vertex((out[0] * r1, y1, out[2] * r1), n, (u, 0.0))
    for j in range(SEGMENTS):
        a, d, b, c = 2 * j, 2 * j + 1, 2 * j + 2, 2 * j + 3  # a b below, d c above
        part.triangle(a, b, c)
        part.triangle(a, c, d)
    if cap:
        centre = part.vertex((0.0, y1, 0.0), (0.0, 1.0, 0.0), (0.5, 0.5))
        first = len(part.positions)
        for j in range(SEGMENTS + 1):
            a = j / SEGMENTS * 2.0 * math.pi
            part.vertex((math.sin(a) * r1, y1, math.cos(a) * r1), (0.0, 1.0, 0.0),
                        (0.5 + 0.5 * math.sin(a), 0.5 + 0.5 * math.cos(a)))
        for j in range(SEGMENTS):
            part.triangle(centre, first + j, first + j + 1)
    return part


def unit_box(material):
    """A 1 m cube on the origin; each face's corners run counter-clockwise seen from outside."""
    part = Part(material)
    faces = [  # normal, u, v with u x v = normal
        ((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
        ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
        ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (0, 1, 0), (1, 0, 0)),
    ]
    for n, u, v in faces:
        first = len(part.positions)
        for su, sv, uv in ((-1, -1, (0, 1)), (1, -1, (1, 1)), (1, 1, (1, 0)), (-1, 1, (0, 0))):
            p = tuple(0.5 * (n[k] + su * u[k] + sv * v[k]) for k in range(3))
            part.vertex(p, n, uv)
        part.triangle(first, first + 1, first + 2)
        part.triangle(first, first + 2, first + 3)
    return part


class Writer:
    """Packs arrays into one buffer and describes them as accessors."""

    def __init__(self):
        self.buffer = bytearray()
        self.views, self.accessors = [], []

    def add(self, values, fmt, component, kind, width, target, bounds=False):
        while len(self.buffer) % 4:
            self.buffer.append(0)
        offset = len(self.buffer)
        flat = [x for v in values for x in (v if width > 1 else (v,))]
        self.buffer += struct.pack("<%d%s" % (len(flat), fmt), *flat)
        self.views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(self.buffer) - offset, "target": target})
        accessor = {"bufferView": len(self.views) - 1, "componentType": component, "count": len(values), "type": kind}
        if bounds:  # required for positions
            accessor["min"] = [min(v[k] for v in values) for k in range(width)]
            accessor["max"] = [max(v[k] for v in values) for k in range(width)]
        self.accessors.append(accessor)
        return len(self.accessors) - 1

    def primitive(self, part):
        return {
            "attributes": {
                "POSITION": self.add(part.positions, "f", 5126, "VEC3", 3, 34962, bounds=True),
                "NORMAL": self.add(part.normals, "f", 5126, "VEC3", 3, 34962),
                "TEXCOORD_0": self.add(part.uvs, "f", 5126, "VEC2", 2, 34962),
            },
            "indices": self.add(part.indices, "H", 5123, "SCALAR", 1, 34963),
            "material": part.material,
        }


def document():
    w = Writer()
    lower, upper = BAND
    body = [w.primitive(cone_band(0, BASE_HEIGHT, lower)),
            w.primitive(cone_band(1, lower, upper)),
            w.primitive(cone_band(0, upper, HEIGHT, cap=True))]
    base = [w.primitive(unit_box(2))]
    return {
        "asset": {"version": "2.0", "generator": "tools/make_gltf_sample.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [
            {"name": "TrafficCone", "mesh": 0, "children": [1]},
            {"name": "Base", "mesh": 1, "translation": [0.0, BASE_HEIGHT / 2, 0.0],
             "scale": [BASE_SIDE, BASE_HEIGHT, BASE_SIDE]},
        ],
        "meshes": [{"name": "Body", "primitives": body}, {"name": "Base", "primitives": base}],
        "materials": [{"name": name, "pbrMetallicRoughness": {"baseColorFactor": color, "metallicFactor": 0.0,
                                                               "roughnessFactor": 0.8}}
                      for name, color in MATERIALS],
        "buffers": [{"byteLength": len(w.buffer),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(w.buffer)).decode()}],
        "bufferViews": w.views,
        "accessors": w.accessors,
    }


def main(argv):
    out = argv[1] if len(argv) > 1 else OUT
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    with open(out, "w") as f:
        json.dump(document(), f, separators=(",", ":"))
        f.write("\n")
    print("wrote " + out)


if __name__ == "__main__":
    main(sys.argv)
