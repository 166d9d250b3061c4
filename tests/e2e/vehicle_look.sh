#!/usr/bin/env bash
# The look bought on the vehicle selection screen is the one the hero wears
# in the next level, in a window (Xvfb, Mesa's software GL): with the coins
# for ambulance 1 the timeline pages to it, buys it and selects it; 5 s later
# City level 1 (on foot) loads, the cut scene is skipped and play starts.
# The hero's part of the screenshot must be in ambulance 1's yellow, which the
# hero of ambulance 0 (the default look, a run of its own) is not.
#
#   bash vehicle_look.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: vehicle_look.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: vehicle_look.sh <rescuehero> <content-dir>}
TOOLS="$(cd "$(dirname "$0")/../../tools" && pwd)"

source "$(dirname "$0")/../support/e2e.sh"
skip_without xvfb-run python3
# The system GL libraries keep allocations until exit; headless runs check ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"

cat >"$tmp/shop.yaml" <<'EOF2'
- {at: 0.5, tap: KX_Cars_Selection.NextModleBtn}
- {at: 1.0, tap: KX_Cars_Selection.buy_Cars}
- {at: 1.5, tap: KX_Cars_Selection.Cars_Selected}
- {at: 8.0, tap: KX_GameManager.skip}
- {at: 8.5, tap: KX_GameManager.GamePlay}
EOF2
cat >"$tmp/play.yaml" <<'EOF2'
- {at: 0.5, tap: KX_GameManager.skip}
- {at: 1.0, tap: KX_GameManager.GamePlay}
EOF2

run() {  # name, at, args... -> $tmp/name.png
  local name=$1 at=$2
  shift 2
  xvfb-run -a -s "-screen 0 1280x720x24" "$BIN" --content "$CONTENT" --data-dir "$tmp/data-$name" "$@" \
    --screenshot "$tmp/$name.png" --at "$at" --seconds "$(python3 -c "print($at + 0.2)")" \
    >"$tmp/$name.stdout" 2>"$tmp/$name.stderr"
  local status=$?
  [ "$status" -eq 0 ] && [ -s "$tmp/$name.png" ] ||
    fail "$name: rescuehero exited with $status: $(grep -v -e XDG_RUNTIME_DIR -e ALSA "$tmp/$name.stderr" | tail -3)"
}

run bought 10.5 --scene 3 --set Mode=1 --set CurrentLevel=1 --set Coins=2500 --input "$tmp/shop.yaml"
run default 3 --scene KX_GamePlay --set Mode=1 --set CurrentLevel=1 --input "$tmp/play.yaml"
grep -q "^error" "$tmp/data-bought/log.txt" && fail "errors in the log: $(grep -m3 '^error' "$tmp/data-bought/log.txt")"

# Yellow pixels of the hero, who stands in the middle of the lower half (his
# guide arrow, also yellow, is above the box).
count() {
  python3 - "$TOOLS" "$1" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from compare_png import read_png
width, height, rows = read_png(sys.argv[2])
x0, x1, y0, y1 = width * 45 // 100, width * 55 // 100, height * 47 // 100, height * 78 // 100
print(sum(1 for y in range(y0, y1) for x in range(x0, x1)
          if rows[y][3 * x] > 150 and rows[y][3 * x + 1] > 120 and rows[y][3 * x + 2] < 90))
PY
}
bought=$(count "$tmp/bought.png")
default=$(count "$tmp/default.png")
[ "${bought:-0}" -ge 200 ] || fail "the hero of the bought ambulance is not in its yellow: $bought yellow pixels"
[ "${default:-0}" -lt 100 ] || fail "the hero of ambulance 0 shows yellow too ($default pixels): the check cannot tell"
echo "PASS: the hero wears the bought ambulance's look ($bought yellow pixels, $default with ambulance 0's)"
