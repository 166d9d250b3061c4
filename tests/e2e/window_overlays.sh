#!/usr/bin/env bash
# The window's own pictures over the game, read off screenshots of City
# level 4 on a virtual X display (Xvfb, Mesa's software GL):
#   - in play, the mini-map's frame shows the ground seen from above inside
#     it, not the frame's plain white;
#   - the pause button asks for an advert: the screen dims under a light
#     card in the middle, and 2 s later the overlay is gone.
#
#   bash window_overlays.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: window_overlays.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: window_overlays.sh <rescuehero> <content-dir>}
TOOLS="$(cd "$(dirname "$0")/../../tools" && pwd)"  # compare_png.py reads the PNGs

if ! command -v xvfb-run >/dev/null || ! command -v python3 >/dev/null; then
  echo "SKIP: needs xvfb-run (Debian package xvfb) and python3"
  exit 0
fi

source "$(dirname "$0")/../support/e2e.sh"

cat >"$tmp/input.yaml" <<'YAML'
- {at: 0.5, tap: KX_GameManager.skip}
- {at: 1.0, tap: KX_GameManager.GamePlay}
- {at: 2.0, tap: KX_Ui_Handler.GamePause}
YAML
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"  # the GL driver's, see window_screenshot.sh
xvfb-run -a -s "-screen 0 1280x720x24" \
  "$BIN" --content "$CONTENT" --scene KX_GamePlay --set Mode=1 --set CurrentLevel=4 --data-dir "$tmp/data" \
  --input "$tmp/input.yaml" --seconds 5.5 \
  --screenshot "$tmp/play.png" --at 1.8 --screenshot "$tmp/advert.png" --at 2.6 --screenshot "$tmp/after.png" --at 5.0 \
  >"$tmp/stdout" 2>"$tmp/stderr"
status=$?
[ "$status" -eq 0 ] || fail "rescuehero exited with $status: $(grep -v XDG_RUNTIME_DIR "$tmp/stderr" | head -3)"
for shot in play advert after; do [ -s "$tmp/$shot.png" ] || fail "no screenshot $shot.png"; done
grep -q "advert: pause interstitial" "$tmp/data/log.txt" || fail "the pause asked for no advert"

# pixels FILE X0 Y0 X1 Y1: "R G B" of the pixels every 8 from (X0, Y0) to
# (X1, Y1), x from the left and y from the top, one line each.
pixels() {
  python3 - "$TOOLS" "$@" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from compare_png import read_png
path = sys.argv[2]
x0, y0, x1, y1 = (int(v) for v in sys.argv[3:7])
width, height, rows = read_png(path)
for y in range(y0, y1 + 1, 8):
    for x in range(x0, x1 + 1, 8):
        print(*rows[y][x * 3:x * 3 + 3])
PY
}
pixel() { pixels "$1" "$2" "$3" "$2" "$3"; }
brightness() { echo $(( ($1 + $2 + $3) / 3 )); }

# The mini-map: 1030..1260 x 20..250 from the top-left. Inside its frame, a
# picture of the ground: mostly not the frame's white, in several colours.
pixels "$tmp/play.png" 1045 35 1245 235 >"$tmp/map.txt"
white=$(awk '$1 > 240 && $2 > 240 && $3 > 240' "$tmp/map.txt" | wc -l)
total=$(wc -l <"$tmp/map.txt")
colours=$(sort -u "$tmp/map.txt" | wc -l)
[ "$white" -lt $((total / 2)) ] || fail "the mini-map shows only its white frame ($white of $total samples white)"
[ "$colours" -ge 4 ] || fail "the mini-map shows no picture ($colours colours)"
read -r r g b < <(pixel "$tmp/play.png" 1032 22)
[ "$(brightness "$r" "$g" "$b")" -gt 230 ] || fail "the mini-map's frame is not around it ($r $g $b)"

# The advert: a light card in the middle, the corners dimmed; gone 2 s later.
read -r r g b < <(pixel "$tmp/advert.png" 640 360)
[ "$(brightness "$r" "$g" "$b")" -gt 220 ] || fail "no light card in the middle of the advert ($r $g $b)"
read -r r g b < <(pixel "$tmp/advert.png" 5 300)
dimmed=$(brightness "$r" "$g" "$b")
read -r r g b < <(pixel "$tmp/after.png" 5 300)
after=$(brightness "$r" "$g" "$b")
[ "$dimmed" -lt $((after * 6 / 10)) ] || fail "the advert does not dim the game (edge $dimmed under it, $after after)"
read -r r g b < <(pixel "$tmp/after.png" 640 360)
[ "$(brightness "$r" "$g" "$b")" -lt 200 ] || fail "the advert card is still shown after 2 s ($r $g $b)"

echo "PASS: the mini-map shows the ground and the advert overlay dims the game for its moment"
