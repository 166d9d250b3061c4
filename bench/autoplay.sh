#!/usr/bin/env bash
# The autoplay bot playing whole levels headless, rescue levels and stunt
# courses: for each level its last line (game seconds, wall seconds of the
# play after loading, speed), then the speed over all of them. The goal is
# at least 500x real time.
#
#   bench/autoplay.sh <path-to-rescuehero> [CONTENT_ROOT]
set -euo pipefail
BIN=${1:?usage: autoplay.sh <rescuehero> [content-dir]}
CONTENT=${2:-content}
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c 0); fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A stunt course's navigation mesh is built when the course is created, in
# play; a short run first keeps it in the cache folder, as it is for a
# player's second run of the course.
for level in 0 1 2; do
  "${pin[@]}" "$BIN" --headless --content "$CONTENT" --data-dir "$tmp/warm" --cache-dir "$tmp/cache" \
    --scene KX_GamePlay --set Mode=3 --set CurrentLevel3=$level --seconds 0.5 >/dev/null 2>&1
  rm -rf "$tmp/warm"
done

# mode, level: a car crash with the most on-foot steps, the longest level, an
# on-foot finish in the jungle; a stunt course of each kind: the diving intro
# into the first course, the pick of three cars, the mega ramp.
game_total=0 wall_total=0
for case in "1 0" "1 9" "2 5" "2 9" "3 0" "3 1" "3 2"; do
  set -- $case
  key=CurrentLevel
  [ "$1" = 2 ] && key=CurrentLevel2
  [ "$1" = 3 ] && key=CurrentLevel3
  rm -rf "$tmp/data"
  line=$("${pin[@]}" "$BIN" --headless --autoplay --content "$CONTENT" --data-dir "$tmp/data" --cache-dir "$tmp/cache" \
    --scene KX_GamePlay \
    --set Mode="$1" --set "$key=$2" 2>/dev/null | tail -n 1)
  echo "autoplay mode $1 level $2: ${line#autoplay: }"
  game=$(sed -nE 's/.* in ([0-9.]+) game s, ([0-9.]+) wall s.*/\1/p' <<<"$line")
  wall=$(sed -nE 's/.* in ([0-9.]+) game s, ([0-9.]+) wall s.*/\2/p' <<<"$line")
  game_total=$(awk -v a="$game_total" -v b="${game:-0}" 'BEGIN { print a + b }')
  wall_total=$(awk -v a="$wall_total" -v b="${wall:-0}" 'BEGIN { print a + b }')
done
awk -v g="$game_total" -v w="$wall_total" \
  'BEGIN { printf "autoplay: %.1f game s in %.2f wall s, %.0fx real time (goal 500x)\n", g, w, g / (w > 0 ? w : 1e-6) }'
