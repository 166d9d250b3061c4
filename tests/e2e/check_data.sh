#!/usr/bin/env bash
# `rescuehero --check-data`: the shipped content has no problems; a copy of it
# broken in several places reports each problem once, as `file:line: message`,
# at the file and line of the fault, inside the parts a scene instances too.
#
#   bash check_data.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: check_data.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: check_data.sh <rescuehero> <content-dir>}

source "$(dirname "$0")/../support/e2e.sh"

# --- The shipped content.
"$BIN" --check-data --content "$CONTENT" >"$tmp/shipped.out" 2>"$tmp/shipped.err"
status=$?
[ "$status" -eq 0 ] || fail "shipped content: exit $status, problems: $(head -5 "$tmp/shipped.out")"
[ ! -s "$tmp/shipped.out" ] || fail "shipped content: problems printed: $(head -5 "$tmp/shipped.out")"

# --- A broken copy.
copy="$tmp/content"
cp -R "$CONTENT/." "$copy" || fail "cannot copy $CONTENT"
manager="parts/gameplay/rescue_manager.yaml"
level="levels/city_04.yaml"

# line_of FILE REGEX: number of the first line of FILE (in the copy) matching REGEX.
line_of() {
  local n
  n=$(grep -n -m1 -E "$2" "$copy/$1" | cut -d: -f1)
  [ -n "$n" ] || fail "$1 has no line matching '$2' to break"
  echo "$n"
}

# 1. An unknown field in a component (the rescue manager's music counter misspelt),
#    in a part the gameplay scene instances.
unknown_line=$(line_of "$manager" '^ +soundCounter: ')
sed -i -E "${unknown_line}s/soundCounter:/soundCountre:/" "$copy/$manager"
# 2. A reference to an object that does not exist.
ref_line=$(line_of "$manager" '^ +Player: Hero$')
sed -i -E "${ref_line}s/Player: Hero\$/Player: NoSuchHero/" "$copy/$manager"
# 3. A value of the wrong type: a level's time limit that is not a number.
type_line=$(line_of "$level" '^ +Timer: ')
sed -i -E "${type_line}s/Timer: .*/Timer: abc/" "$copy/$level"

# 4. A list shorter than the game indexes it: an ambulance with 19 casualty places, not 20.
ambulance="$copy/stored/Ambulance2.yaml"
grep -q -E '^ +- Ambulance2/Patients/Patient19$' "$ambulance" || fail "Ambulance2 has no Patient19 entry to drop"
sed -i -E '/^ +- Ambulance2\/Patients\/Patient19$/d' "$ambulance"

# 5. Models of the asset catalogue: a file that is not glTF, and one that is not there.
assets="$copy/assets/assets.yaml"
mkdir -p "$copy/models"
echo 'not a model' >"$copy/models/broken.gltf"
grep -q -E '^model:' "$assets" || printf 'model:\n' >>"$assets"
sed -i -E '/^model:/a\  BrokenModel: {file: ../models/broken.gltf}\n  GoneModel: {file: ../models/gone.gltf}' "$assets"
broken_model_line=$(grep -n -m1 'BrokenModel:' "$assets" | cut -d: -f1)
gone_model_line=$(grep -n -m1 'GoneModel:' "$assets" | cut -d: -f1)

# 6. Instances: a part instanced twice with a misspelt field inside it (one problem, in
#    the part), an override of a field its component does not have, a part that is not there.
part="$copy/parts/e2e/bench.yaml"
mkdir -p "$(dirname "$part")"
cat >"$part" <<'PART'
object:
  name: Bench
  components:
    - type: MeshRenderer
      mesh: box
      material: Grass
      cast_shadow: false
PART
part_line=$(grep -n -m1 'cast_shadow:' "$part" | cut -d: -f1)
cat >>"$copy/scenes/gameplay.yaml" <<'ENTRIES'
  - {instance: parts/e2e/bench.yaml, name: BenchA}
  - instance: parts/e2e/bench.yaml
    name: BenchB
    overrides:
      - components: [{type: MeshRenderer, shine: 2}]
  - instance: parts/e2e/gone.yaml
ENTRIES
override_line=$(line_of scenes/gameplay.yaml 'shine: 2')
gone_line=$(line_of scenes/gameplay.yaml 'instance: parts/e2e/gone.yaml')

"$BIN" --check-data --content "$copy" >"$tmp/broken.out" 2>"$tmp/broken.err"
status=$?
[ "$status" -ne 0 ] || fail "broken content: exit 0, expected non-zero"

# Every line printed is a problem `file:line: message`.
while IFS= read -r line; do
  echo "$line" | grep -q -E '^[^:]+:[0-9]+: .+' || fail "not a 'file:line: message' line: '$line'"
done <"$tmp/broken.out"

# expect_problem FILE LINE WORD WHAT: exactly one problem at FILE:LINE naming WORD.
expect_problem() {
  local found
  found=$(grep -E "(^|/)${1//./\\.}:$2: " "$tmp/broken.out" | grep -c -F "$3")
  [ "$found" -eq 1 ] || fail "$4: expected one problem at $1:$2 naming '$3', found $found; output:
$(cat "$tmp/broken.out")"
}
expect_problem "$manager" "$unknown_line" "soundCountre" "unknown field"
expect_problem "$manager" "$ref_line" "NoSuchHero" "missing object"
expect_problem "$level" "$type_line" "abc" "wrong value type"
expect_problem parts/e2e/bench.yaml "$part_line" "unknown field 'cast_shadow' of MeshRenderer" "field in an instanced part"
expect_problem scenes/gameplay.yaml "$override_line" "unknown field 'shine' of MeshRenderer" "override of a missing field"
expect_problem scenes/gameplay.yaml "$gone_line" "no content file 'parts/e2e/gone.yaml'" "instance of a missing part"
short=$(grep -c -E "(^|/)stored/Ambulance2\.yaml:[0-9]+: .*'Patients'.*needs at least 20 entries, has 19" "$tmp/broken.out")
[ "$short" -eq 1 ] || fail "short list: expected one problem in stored/Ambulance2.yaml naming 'Patients'; output:
$(cat "$tmp/broken.out")"

for model in "$broken_model_line: model 'BrokenModel': '../models/broken.gltf': " \
             "$gone_model_line: no asset file '../models/gone.gltf'"; do
  found=$(grep -c -F "assets/assets.yaml:$model" "$tmp/broken.out")
  [ "$found" -eq 1 ] || fail "expected one problem 'assets/assets.yaml:$model', found $found; output:
$(cat "$tmp/broken.out")"
done

count=$(grep -c . "$tmp/broken.out")
[ "$count" -eq 9 ] || fail "expected 9 problems, got $count:
$(cat "$tmp/broken.out")"

echo "PASS: check-data accepts the shipped content and locates each fault"
