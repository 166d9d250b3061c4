#!/usr/bin/env bash
# Every stunt car, each with its own handling, driven by the autoplay bot
# over the two longest courses (the grand tour of level 14, with the mega
# ramp, the loop, the big jump and the narrow bridge, and the two loops of
# level 12) in the real binary with the real physics: each run must reach
# the complete panel without a respawn.
#
#   bash stunt_cars.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: stunt_cars.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: stunt_cars.sh <rescuehero> <content-dir>}
source "$(dirname "$0")/../../support/e2e.sh"

failures=0
for level in 14 12; do
  for car in 0 1 2 3 4 5 6 7 8 9 10 11; do
    out="$tmp/l$level-c$car"
    "$BIN" --headless --autoplay --content "$CONTENT" --data-dir "$out" --cache-dir "$tmp/cache" --scene KX_GamePlay \
      --seconds 300 --set Mode=3 --set "CurrentLevel3=$level" --set "CurrentStuntCar=$car" --set "StuntCar$car=1" \
      >"$out.stdout" 2>"$out.stderr"
    status=$?
    if [ "$status" -ne 0 ] || ! grep -q '^autoplay: completed ' "$out.stdout"; then
      echo "FAIL level $level car $car: exit $status: $(tail -n 3 "$out.stdout")"
      failures=$((failures + 1))
    elif grep -q 'tap respawn' "$out.stdout"; then
      echo "FAIL level $level car $car: respawned: $(grep -m2 'tap respawn' "$out.stdout")"
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ] || fail "$failures run(s)"
echo "PASS: every stunt car drives levels 14 and 12 to the finish"
