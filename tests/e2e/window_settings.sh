#!/usr/bin/env bash
# The player's settings in a window: saved ones (here written with --set)
# are applied at the first frame, and the 3D view drawn at half the window's
# size still fills a full-size screenshot. On a virtual X display (Xvfb,
# Mesa's software GL).
#
#   bash window_settings.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: window_settings.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: window_settings.sh <rescuehero> <content-dir>}
TOOLS="$(cd "$(dirname "$0")/../../tools" && pwd)"  # compare_png.py reads the PNGs

if ! command -v xvfb-run >/dev/null || ! command -v python3 >/dev/null; then
  echo "SKIP: needs xvfb-run (Debian package xvfb) and python3"
  exit 0
fi

source "$(dirname "$0")/../support/e2e.sh"

shot="$tmp/shot.png"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"  # the GL driver's, see window_screenshot.sh
xvfb-run -a -s "-screen 0 1280x720x24" \
  "$BIN" --content "$CONTENT" --scene KX_GamePlay --set Mode=1 --set CurrentLevel=4 --data-dir "$tmp/data" \
  --set Settings_RenderScale=50 --set Settings_Shadows=0 --set Settings_MusicVolume=30 \
  --screenshot "$shot" --at 2 --seconds 2.5 >"$tmp/stdout" 2>"$tmp/stderr"
status=$?
[ "$status" -eq 0 ] || fail "rescuehero exited with $status: $(grep -v XDG_RUNTIME_DIR "$tmp/stderr" | head -3)"
log="$tmp/data/log.txt"
grep -q "settings: music 30%, effects 100%, shadows off, render scale 50%, a window" "$log" ||
  fail "the saved settings were not applied: $(grep -m1 'settings:' "$log")"
grep -q "offscreen targets are not supported" "$log" && fail "the view was drawn at full size: $(grep -m1 offscreen "$log")"
grep -q "screenshot: $shot (1280x720)" "$log" || fail "no full-size screenshot: $(grep -m1 screenshot "$log")"

colours=$(python3 - "$TOOLS" "$shot" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from compare_png import read_png
width, height, rows = read_png(sys.argv[2])
print(len({rows[y][x * 3:x * 3 + 3] for y in range(0, height, 8) for x in range(0, width, 8)}))
PY
)
[ "${colours:-0}" -ge 50 ] || fail "the screenshot looks blank: $colours colours"

echo "PASS: the saved settings apply at start and the half-size view fills the window"
