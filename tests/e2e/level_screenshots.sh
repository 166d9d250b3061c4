#!/usr/bin/env bash
# Every level, the rescue levels and the stunt courses, played by the bot in
# a window, looked at the way a player sees it: a screenshot after each step
# the bot begins (a stunt course's steps: on foot, at the wheel, each
# checkpoint and each stunt spot) and at the outcome panel (--screenshot-steps, the frames between neither drawn nor
# paced, at a small window size so the whole table takes a few minutes).
# Each picture must show a scene, not a nearly uniform view
# (tools/picture_variety.py), and some of the level's own objects must be in
# the camera's view (the game's screenshot line counts them).
#
#   bash level_screenshots.sh <path-to-rescuehero> <content-dir>
#
# RH_KEEP_SHOTS=DIR keeps the pictures there (one folder per level) to look at.
set -u
BIN=${1:?usage: level_screenshots.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: level_screenshots.sh <rescuehero> <content-dir>}
HERE=$(cd "$(dirname "$0")" && pwd)
VARIETY="$HERE/../../tools/picture_variety.py"

source "$HERE/../support/e2e.sh"
skip_without xvfb-run
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
shots_root=${RH_KEEP_SHOTS:-$tmp/shots}

# mode level: City 0..9, Jungle 0..9, Stunt 0..14
LEVELS="1 0
1 1
1 2
1 3
1 4
1 5
1 6
1 7
1 8
1 9
2 0
2 1
2 2
2 3
2 4
2 5
2 6
2 7
2 8
2 9
3 0
3 1
3 2
3 3
3 4
3 5
3 6
3 7
3 8
3 9
3 10
3 11
3 12
3 13
3 14"

play() {  # mode level -> pictures in $shots_root/mMlL, the run's lines in $tmp/mMlL.*
  local mode=$1 level=$2 name="m$1l$2" key=CurrentLevel
  [ "$mode" = 2 ] && key=CurrentLevel2
  [ "$mode" = 3 ] && key=CurrentLevel3
  mkdir -p "$shots_root/$name"
  xvfb-run -a -s "-screen 0 1280x720x24" \
    "$BIN" --content "$CONTENT" --scene KX_GamePlay --autoplay --set Mode="$mode" --set "$key=$level" \
    --data-dir "$tmp/data-$name" --cache-dir "$tmp/cache" --screenshot-steps "$shots_root/$name" \
    --window-size 640x360 --seconds 900 >"$tmp/$name.stdout" 2>"$tmp/$name.stderr"
}
export -f play
export BIN CONTENT tmp shots_root

# Two at a time: one per core of the smallest machine.
printf '%s\n' "$LEVELS" | xargs -P 2 -L 1 bash -c 'play "$0" "$1"'

failures=0
while read -r mode level; do
  name="m${mode}l${level}"
  lines=$(grep -h '^screenshot: ' "$tmp/$name.stderr")
  if ! grep -q -- '-outcome.png' <<<"$lines"; then
    echo "FAIL mode $mode level $level: no outcome screenshot; $(grep -v -e XDG_RUNTIME_DIR -e ALSA "$tmp/$name.stderr" | tail -2)"
    failures=$((failures + 1))
    continue
  fi
  if ! grep -q '^autoplay: completed' "$tmp/$name.stdout"; then
    echo "FAIL mode $mode level $level: the bot did not complete the level: $(tail -1 "$tmp/$name.stdout")"
    failures=$((failures + 1))
  fi
  empty=$(grep -E ', 0 draws of the level in view' <<<"$lines" | sed 's/^screenshot: //; s/ (.*//')
  if [ -n "$empty" ]; then
    echo "FAIL mode $mode level $level: none of the level's objects in view in: $empty"
    failures=$((failures + 1))
  fi
  if ! verdict=$(python3 "$VARIETY" "$shots_root/$name"/*.png); then
    echo "FAIL mode $mode level $level: $(grep -v ': ok ' <<<"$verdict" | head -3)"
    failures=$((failures + 1))
  fi
  echo "ok mode $mode level $level: $(wc -l <<<"$lines") screenshots"
done <<<"$LEVELS"

[ "$failures" -eq 0 ] || { echo "FAIL: $failures level(s)"; exit 1; }
echo "PASS: every step of every level shows its scene"
