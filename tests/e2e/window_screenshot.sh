#!/usr/bin/env bash
# The game in a window: a City level of the gameplay scene on a virtual X
# display (Xvfb, Mesa's software GL), a screenshot at 3 s, and the run ends at
# 3.5 s. The PNG must be the window's size and show a picture, not a blank.
#
#   bash window_screenshot.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: window_screenshot.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: window_screenshot.sh <rescuehero> <content-dir>}

if ! command -v xvfb-run >/dev/null; then
  echo "SKIP: xvfb-run is not installed (Debian package xvfb)"
  exit 0
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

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
  colours=$(python3 - "$shot" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
pos, idat, width, height = 8, b"", 0, 0
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
raw = zlib.decompress(idat)
channels = 3 if colour_type == 2 else 4
stride = width * channels
seen, previous, offset = set(), bytearray(stride), 0
for y in range(height):
    kind, row = raw[offset], bytearray(raw[offset + 1:offset + 1 + stride])
    offset += 1 + stride
    for i in range(stride):
        left = row[i - channels] if i >= channels else 0
        up, up_left = previous[i], previous[i - channels] if i >= channels else 0
        if kind == 1: row[i] = (row[i] + left) & 255
        elif kind == 2: row[i] = (row[i] + up) & 255
        elif kind == 3: row[i] = (row[i] + (left + up) // 2) & 255
        elif kind == 4:
            p = left + up - up_left
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
            row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 255
    previous = row
    if y % 8 == 0:
        for x in range(0, width, 8):
            seen.add(bytes(row[x * channels:x * channels + 3]))
print(len(seen))
PY
)
  [ "${colours:-0}" -ge 50 ] || fail "the screenshot looks blank: $colours colours"
else
  [ "$(stat -c %s "$shot")" -gt 20000 ] || fail "the screenshot looks blank: $(stat -c %s "$shot") bytes"
fi

echo "PASS: a window opened and its screenshot shows the level"
