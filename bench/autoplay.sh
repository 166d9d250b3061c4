#!/usr/bin/env bash
# The autoplay bot playing whole rescue levels headless: for each level its
# last line (game seconds, wall seconds of the play after loading, speed),
# then the speed over all of them. The goal is at least 500x real time.
#
#   bench/autoplay.sh <path-to-rescuehero> [CONTENT_ROOT]
set -euo pipefail
BIN=${1:?usage: autoplay.sh <rescuehero> [content-dir]}
CONTENT=${2:-content}
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c 0); fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# mode, level: a car crash with the most on-foot steps, the longest level, an
# on-foot finish in the jungle.
game_total=0 wall_total=0
for case in "1 0" "1 9" "2 5" "2 9"; do
  set -- $case
  key=CurrentLevel
  [ "$1" = 2 ] && key=CurrentLevel2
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
