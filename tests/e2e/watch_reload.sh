#!/usr/bin/env bash
# Live editing (--watch): City level 4 in a window on a virtual X display
# (Xvfb, Mesa's software GL), played from a copy of the content that this
# script edits while the game runs:
#   1. the city's streets (content/parts/world/city_streets.yaml, a part the
#      scene instances) are tinted red: the level loads again and the roads
#      that were grey show red;
#   2. the tint is written under a field name MeshRenderer does not have: the
#      problems show in a red panel across the top and in the log, and the
#      world with the red roads goes on, not loaded again;
#   3. the field is mended with a blue tint: the new world shows blue roads
#      and the panel is gone;
#   4. the Skip button's picture is replaced by the sound button's (blue):
#      the button shows it without a reload.
# Each edit waits for the game, not for a time: a reload or a refusal writes
# a log line, and --screenshot-on-reload a picture a moment later, named in
# the log once written. The run ends by SIGTERM, which the window takes as
# a close.
#
#   bash watch_reload.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: watch_reload.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: watch_reload.sh <rescuehero> <content-dir>}
TOOLS="$(cd "$(dirname "$0")/../../tools" && pwd)"  # compare_png.py reads the PNGs

if ! command -v xvfb-run >/dev/null || ! command -v python3 >/dev/null; then
  echo "SKIP: needs xvfb-run (Debian package xvfb) and python3"
  exit 0
fi

source "$(dirname "$0")/../support/e2e.sh"

game_pid=
runner=
# Ends the game this script started (SIGTERM: the window closes) and waits for xvfb-run.
stop_game() {
  [ -z "$game_pid" ] && [ -s "$tmp/pid" ] && game_pid=$(cat "$tmp/pid")
  [ -n "$game_pid" ] && kill -TERM "$game_pid" 2>/dev/null
  if [ -n "$runner" ]; then
    wait "$runner"
    status=$?
  fi
  runner=
  game_pid=
}
trap 'stop_game; rm -rf "$tmp"' EXIT

cp -r "$CONTENT" "$tmp/content"
streets="$tmp/content/parts/world/city_streets.yaml"
shots="$tmp/shots"
log="$tmp/data/log.txt"

export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"  # the GL driver's, see window_screenshot.sh
# The shell writes its own process id, then becomes the game.
xvfb-run -a -s "-screen 0 1280x720x24" \
  sh -c 'echo $$ >"$0"; exec "$@"' "$tmp/pid" \
  "$BIN" --content "$tmp/content" --watch --screenshot-on-reload "$shots" \
  --scene KX_GamePlay --set Mode=1 --set CurrentLevel=4 --data-dir "$tmp/data" \
  --screenshot "$tmp/before.png" --at 1 --seconds 300 >"$tmp/stdout" 2>"$tmp/stderr" &
runner=$!

# wait_for TEXT SECONDS: until the log holds TEXT; fails when the game ends first.
wait_for() {
  local text=$1 limit=$(($2 * 5)) i
  for ((i = 0; i < limit; i++)); do
    [ -z "$game_pid" ] && [ -s "$tmp/pid" ] && game_pid=$(cat "$tmp/pid")
    grep -qF -- "$text" "$log" 2>/dev/null && return 0
    if ! kill -0 "$runner" 2>/dev/null; then
      fail "the game ended before '$text': $(grep -v -e XDG_RUNTIME_DIR -e ALSA "$tmp/stderr" | tail -3)"
    fi
    sleep 0.2
  done
  fail "no '$text' in the log after $2 s: $(tail -3 "$log" 2>/dev/null)"
}

# shares FILE: "grey red blue" fractions of the road samples (mostly road in
# the level's opening view), the red fraction at the top of the screen,
# where the problems' panel goes, and the blue fraction of the Skip button;
# samples every 16 pixels (every 8 on the button).
shares() {
  python3 - "$TOOLS" "$1" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from compare_png import read_png
width, height, rows = read_png(sys.argv[2])
def kinds(r, g, b):
    grey = max(r, g, b) - min(r, g, b) < 24 and 30 < r < 150
    return grey, r > g + 60 and r > b + 60, b > r + 60 and b > g + 30
def fractions(x0, y0, x1, y1, step=16):
    samples = [kinds(*rows[y][x * 3:x * 3 + 3]) for y in range(y0, y1 + 1, step) for x in range(x0, x1 + 1, step)]
    return [sum(s[k] for s in samples) / len(samples) for k in range(3)]
road = fractions(0, 430, 1000, 650)
band = fractions(0, 8, 1279, 56)
skip = fractions(1115, 640, 1245, 680, 8)
print("%.2f %.2f %.2f %.2f %.2f" % (road[0], road[1], road[2], band[1], skip[2]))
PY
}
# at_least VALUE LIMIT / below VALUE LIMIT, for fractions.
at_least() { python3 -c "import sys; sys.exit(0 if $1 >= $2 else 1)"; }
below() { python3 -c "import sys; sys.exit(0 if $1 < $2 else 1)"; }

wait_for "screenshot: $tmp/before.png" 60
grep -qF "watch: watching" "$log" || fail "the watch did not start"
read -r grey _ _ _ _ < <(shares "$tmp/before.png")
at_least "$grey" 0.5 || fail "the roads are not grey before the edit ($grey of the samples)"

# 1. A part of the scene edited: red streets.
sed -i 's/material: Asphalt, cast_shadows: false/material: Asphalt, color: [1, 0.1, 0.1, 1], cast_shadows: false/' "$streets"
wait_for "screenshot: $shots/01-reloaded.png" 30
grep -qF "watch: content/parts/world/city_streets.yaml changed; KX_GamePlay loads again" "$log" ||
  fail "the reload does not name the changed file: $(grep 'watch:' "$log" | tail -2)"
grep -qF "watch: reloaded KX_GamePlay" "$log" || fail "no reload logged"
read -r _ red _ clear_band _ < <(shares "$shots/01-reloaded.png")
at_least "$red" 0.5 || fail "the roads are not red after the edit ($red of the samples)"

# 2. The same file broken: an unknown field on every street.
sed -i 's/color: \[1, 0.1, 0.1, 1\]/colour: [0.1, 0.2, 1, 1]/' "$streets"
wait_for "screenshot: $shots/02-refused.png" 30
grep -qE "^error: content/parts/world/city_streets.yaml:[0-9]+: unknown field 'colour' of MeshRenderer$" "$log" ||
  fail "the problem is not logged as file:line: message"
grep -qF "problems, KX_GamePlay goes on as it was" "$log" || fail "the refusal is not logged"
[ "$(grep -cF "watch: reloaded" "$log")" -eq 1 ] || fail "the broken content was loaded"
read -r _ red _ panel _ < <(shares "$shots/02-refused.png")
at_least "$panel" 0.6 || fail "no red panel over the top with the problems ($panel of the samples red, $clear_band before)"
below "$clear_band" 0.3 || fail "the top was red already before the problems ($clear_band)"
at_least "$red" 0.5 || fail "the running world did not stay: its roads are not red ($red)"

# 3. Mended: blue streets, the panel gone.
sed -i 's/colour: \[0.1, 0.2, 1, 1\]/color: [0.1, 0.2, 1, 1]/' "$streets"
wait_for "screenshot: $shots/03-reloaded.png" 30
[ "$(grep -cF "watch: reloaded" "$log")" -eq 2 ] || fail "the mended content was not loaded once"
read -r _ _ blue band grey_button < <(shares "$shots/03-reloaded.png")
at_least "$blue" 0.5 || fail "the new world does not show: the roads are not blue ($blue)"
below "$band" 0.3 || fail "the problems' panel is still shown ($band of the top red)"
# Every load started the level the saved progress names: the store was left alone.
[ "$(grep -cF "event Start_CityModeLevel4" "$log")" -eq 3 ] ||
  fail "City level 4 did not start once per load: $(grep -c "event Start_" "$log") level starts"

# 4. A picture replaced: the Skip button turns blue, with no reload.
cp "$tmp/content/sprites/soundOn.png" "$tmp/content/sprites/skipImg.png"
wait_for "screenshot: $shots/04-pictures.png" 30
grep -qF "watch: pictures changed: skipImg.png; 1 read again" "$log" ||
  fail "the changed picture was not read again: $(grep 'watch:' "$log" | tail -1)"
[ "$(grep -cF "watch: reloaded" "$log")" -eq 2 ] || fail "a changed picture loaded the scene again"
read -r _ _ _ _ blue_button < <(shares "$shots/04-pictures.png")
below "$grey_button" 0.2 || fail "the Skip button was blue already ($grey_button)"
at_least "$blue_button" 0.5 || fail "the Skip button does not show its new picture ($blue_button of it blue)"

status=1
stop_game
[ "$status" -eq 0 ] || fail "rescuehero exited with $status: $(grep -v -e XDG_RUNTIME_DIR -e ALSA "$tmp/stderr" | tail -3)"
echo "PASS: an edited part loads again, broken content shows its problems over the running world, mended content loads, a changed picture shows"
