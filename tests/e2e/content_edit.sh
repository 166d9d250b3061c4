#!/usr/bin/env bash
# The content is the source: a designer edits a level's own file and the game
# plays the change with no build step. On a copy of the content, City level 1
# gets its first working point moved and its first step's hint reworded in
# content/levels/city_01.yaml; the game shows both at the start of play, and
# the bot still plays the level to the complete panel.
#
#   bash content_edit.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: content_edit.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: content_edit.sh <rescuehero> <content-dir>}
source "$(dirname "$0")/../support/e2e.sh"

copy="$tmp/content"
cp -R "$CONTENT/." "$copy" || fail "cannot copy $CONTENT"
level="$copy/levels/city_01.yaml"
grep -q -E '^ +- \{name: WP0, position: \[-1.2, 0, 0\]' "$level" || fail "no WP0 line to move in city_01.yaml"
grep -q -E '^ +- Walk to the patient and check him$' "$level" || fail "no hint line to reword in city_01.yaml"
sed -i -E 's/(- \{name: WP0, position: )\[-1.2, 0, 0\]/\1[-3, 0, 2]/' "$level"
sed -i -E 's/^( +- )Walk to the patient and check him$/\1Kneel beside the man and check his breathing/' "$level"

cat >"$tmp/input.yaml" <<'YAML'
- {at: 0.5, tap: KX_GameManager.skip}
- {at: 1.0, tap: KX_GameManager.GamePlay}
YAML
"$BIN" --headless --content "$copy" --data-dir "$tmp/data" --scene KX_GamePlay --set Mode=1 --set CurrentLevel=1 \
  --input "$tmp/input.yaml" --seconds 1.6 --dump "$tmp/play.yaml" --at 1.5 >"$tmp/stdout" 2>"$tmp/stderr" ||
  fail "rescuehero exited with $?: $(head -3 "$tmp/stderr")"

python3 - "$tmp/play.yaml" <<'PY' || exit 1
import sys
def load(path):
    # The dump is YAML; the few facts needed are read without a YAML library.
    return open(path).read().splitlines()
lines = load(sys.argv[1])
def block_of(tag_or_name, key):
    for i, l in enumerate(lines):
        if l.strip() == key + ": " + tag_or_name:
            return i
    return -1
# The working point: the object tagged WorkingCollider, its position.
i = block_of("WorkingCollider", "tag")
if i < 0:
    sys.exit("FAIL: no working point in play")
pos = next(l for l in lines[i:i + 6] if l.strip().startswith("position:"))
x, y, z = [float(v) for v in pos.split("[")[1].split("]")[0].split(",")]
# Level 1 stands at (-40, 0, 70); WP0 now 3 m west and 2 m north of its casualty.
if abs(x - -43.0) > 1e-3 or abs(z - 72.0) > 1e-3:
    sys.exit("FAIL: the working point stands at %.3f, %.3f, not at the moved WP0 (-43, 72)" % (x, z))
if not any("text: Kneel beside the man and check his breathing" in l for l in lines):
    sys.exit("FAIL: the reworded hint is not on screen")
PY

"$BIN" --headless --autoplay --content "$copy" --data-dir "$tmp/data2" --scene KX_GamePlay --set Mode=1 \
  --set CurrentLevel=1 --seconds 600 >"$tmp/auto.out" 2>"$tmp/auto.err" ||
  fail "the edited level was not completed: $(tail -2 "$tmp/auto.out")"
echo "PASS: the edited level file plays as edited"
