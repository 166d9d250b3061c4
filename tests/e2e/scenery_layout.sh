#!/usr/bin/env bash
# The generated world keeps the levels playable and is up to date:
#   - the shipped scene, stored ambulances, catalogue, sprites and textures
#     are what tools/make_gameplay_scene.py and tools/make_sprites.py write
#     (content edited by hand, or tables changed without regenerating, fail);
#   - no solid scenery (buildings, walls, trunks, barriers) stands on a
#     level's straight way from its VehiclePoint to its PatientPoint, from
#     the casualty to its HospitalPoint, or within 8 m of a site, its points
#     or a drop zone: the ambulance can drive there and the hero walk.
#
#   bash scenery_layout.sh <path-to-rescuehero> <content-dir>
set -u
CONTENT=${2:?usage: scenery_layout.sh <rescuehero> <content-dir>}
TOOLS="$(cd "$(dirname "$0")/../../tools" && pwd)"

if ! command -v python3 >/dev/null; then
  echo "SKIP: the check needs python3"
  exit 0
fi

source "$(dirname "$0")/../support/e2e.sh"

mkdir -p "$tmp/content"
python3 "$TOOLS/make_gameplay_scene.py" "$tmp/content" || fail "the scene generator failed"
python3 "$TOOLS/make_sprites.py" "$tmp/content" || fail "the sprite tool failed"
for f in scenes/gameplay.yaml assets/assets.yaml stored/Ambulance0.yaml stored/Ambulance1.yaml \
  stored/Ambulance2.yaml stored/Ambulance3.yaml; do
  cmp -s "$tmp/content/$f" "$CONTENT/$f" || fail "$f is not what the generator writes (run python3 tools/make_gameplay_scene.py)"
done
for f in "$tmp"/content/sprites/*.png "$tmp"/content/textures/*.png; do
  rel=${f#"$tmp/content/"}
  cmp -s "$f" "$CONTENT/$rel" || fail "$rel is not what tools/make_sprites.py draws"
done

python3 - "$TOOLS" <<'PY' || exit 1
import math, sys
sys.path.insert(0, sys.argv[1])
import make_gameplay_scene as g
import scenery

scene = g.build()
by_name = {o["name"]: o for o in scene["objects"]}
levels = by_name["Levels"]["children"]

def vec(o, key, default):
    v = o.get(key)
    return list(v.value) if v is not None else list(default)

# Straight ways (half width 4 m: an ambulance and a margin) and keep-clear places.
ways, places = [], []
for level in levels:
    p, props = scenery.level_places(level)
    ways += [(level["name"], p["VehiclePoint"], p["PatientPoint"]), (level["name"], p["Patient"], p["HospitalPoint"])]
    for n in ("Patient", "PatientPoint", "HospitalPoint", "VehiclePoint"):
        places.append((level["name"] + "/" + n, p[n]))
for bay in (g.CITY_AMBULANCE_BAY, g.JUNGLE_AMBULANCE_BAY):
    places.append(("ambulance bay", bay))

def rect_distance(px, pz, rect):
    cx, cz, hw, hd = rect
    return math.hypot(max(abs(px - cx) - hw, 0.0), max(abs(pz - cz) - hd, 0.0))

def solids(o, at, scale, path):
    """World footprints (x, z, half sizes) of the solid box colliders; the
    scenery's solid objects are not turned about y."""
    pos, s = vec(o, "position", (0, 0, 0)), vec(o, "scale", (1, 1, 1))
    rot = vec(o, "rotation", (0, 0, 0))
    here = [at[i] + pos[i] * scale[i] for i in range(3)]
    size = [scale[i] * s[i] for i in range(3)]
    for c in o.get("components", []):
        if c["type"] == "BoxCollider" and not c.get("is_trigger"):
            if abs(rot[1]) > 1e-6:
                raise SystemExit("FAIL: %s: a solid scenery collider turned about y" % path)
            box, centre = c["size"].value, c["center"].value
            yield path, (here[0] + centre[0] * size[0], here[2] + centre[2] * size[2],
                         box[0] * size[0] / 2.0, box[2] * size[2] / 2.0)
    for ch in o.get("children", []):
        yield from solids(ch, here, size, path + "/" + ch["name"])

problems, count = [], 0
for path, rect in solids(by_name["Scenery"], [0, 0, 0], [1, 1, 1], "Scenery"):
    count += 1
    for name, a, b in ways:
        steps = max(1, int(math.hypot(b[0] - a[0], b[2] - a[2]) / 1.0))
        if any(rect_distance(a[0] + (b[0] - a[0]) * k / steps, a[2] + (b[2] - a[2]) * k / steps, rect) < 4.0
               for k in range(steps + 1)):
            problems.append("%s stands on the way of %s" % (path, name))
    for name, p in places:
        if rect_distance(p[0], p[2], rect) < 8.0:
            problems.append("%s is within 8 m of %s" % (path, name))
if count < 100:
    problems.append("only %d solid scenery objects: the city and the jungle are missing" % count)
for p in problems[:20]:
    print("FAIL:", p)
sys.exit(1 if problems else 0)
PY
echo "PASS: the generated content is up to date and the levels' ways are clear"
