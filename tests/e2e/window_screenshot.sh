#!/usr/bin/env bash
# The game in a window: a City level of the gameplay scene on a virtual X
# display (Xvfb, Mesa's software GL), a screenshot at 3 s, and the run ends at
# 3.5 s. The PNG must be the window's size and show a picture, not a blank.
#
#   bash window_screenshot.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: window_screenshot.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: window_screenshot.sh <rescuehero> <content-dir>}
TOOLS="$(cd "$(dirname "$0")/../../tools" && pwd)"  # compare_png.py reads the PNGs

source "$(dirname "$0")/../support/e2e.sh"
skip_without xvfb-run

shot="$tmp/shot.png"
# The system GL and desktop-bus libraries keep allocations until exit (some in
# driver modules unloaded before the leak check can name them); leaks of our
# own code are checked by every headless run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
xvfb-run -a -s "-screen 0 1280x720x24" \
  "$BIN" --content "$CONTENT" --scene KX_GamePlay --set Mode=1 --set CurrentLevel=4 --data-dir "$tmp/data" \
  --screenshot "$shot" --at 3 --seconds 3.5 >"$tmp/stdout" 2>"$tmp/stderr"
status=$?
[ "$status" -eq 0 ] || fail "rescuehero exited with $status: $(grep -v XDG_RUNTIME_DIR "$tmp/stderr" | head -3)"
[ -s "$shot" ] || fail "no screenshot written: $(grep -m3 -i screenshot "$tmp/stderr")"
grep -q "screenshot: $shot (1280x720)" "$tmp/data/log.txt" || fail "the log does not name the screenshot"

# The PNG's header: the signature, then IHDR with the width and height.
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"
size=$(od -An -tu1 -j16 -N8 "$shot" | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 5 0 0 0 2 208" ] || fail "the PNG is not 1280x720 (IHDR size bytes: $size)"

# Not blank: many different colours, read with Python's zlib when there is a Python.
if command -v python3 >/dev/null; then
  colours=$(python3 - "$TOOLS" "$shot" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from compare_png import read_png
width, height, rows = read_png(sys.argv[2])
print(len({rows[y][x * 3:x * 3 + 3] for y in range(0, height, 8) for x in range(0, width, 8)}))
PY
)
  [ "${colours:-0}" -ge 50 ] || fail "the screenshot looks blank: $colours colours"
else
  [ "$(stat -c %s "$shot")" -gt 20000 ] || fail "the screenshot looks blank: $(stat -c %s "$shot") bytes"
fi

echo "PASS: a window opened and its screenshot shows the level"
