#!/usr/bin/env bash
# Every City level's cut scene in a window, at three moments of its story,
# compared with tests/reference/cutscenes/city_NN_K.png (tools/compare_png.py,
# as look_screenshots.sh does): the cut scene plays untouched (no skip, no
# call answered), in fixed 1/60 s frames at a small window size, so a moment
# comes at the same time on any machine; only the frames kept are drawn. The moments (real seconds; the
# scenes run at time scale 2, City 7 at 1) are chosen so that a viewer can
# tell what happened: the scene set, the incident, its aftermath.
#
#   bash cutscene_screenshots.sh <path-to-rescuehero> <content-dir>
#
# RH_UPDATE_REFERENCE=1 writes the references instead of comparing (look at
# the pictures before committing them); RH_KEEP_SHOTS=DIR keeps the shots.
set -u
BIN=${1:?usage: cutscene_screenshots.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: cutscene_screenshots.sh <rescuehero> <content-dir>}
HERE=$(cd "$(dirname "$0")" && pwd)
REFERENCE="$HERE/../reference/cutscenes"
COMPARE="$HERE/../../tools/compare_png.py"

source "$HERE/../support/e2e.sh"
skip_without xvfb-run python3
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
shots=${RH_KEEP_SHOTS:-$tmp/shots}
mkdir -p "$shots"

# level | three moments, real seconds
MOMENTS="0|3 8.5 17
1|4 14.5 21
2|6.5 18.5 30
3|13 18 24
4|19 27 33
5|0.6 1.2 2
6|4.5 6.5 14
7|3 9.3 11.6
8|2 6.1 7.5
9|2 8.5 10.5"

shoot() {  # level "t1 t2 t3" -> $shots/city_0L_K.png
  local level=$1 times=$2 args=() k=1 last
  for t in $times; do
    args+=(--screenshot "$shots/city_0${level}_$k.png" --at "$t")
    k=$((k + 1))
    last=$t
  done
  shots_in_window --content "$CONTENT" --scene KX_GamePlay --set Mode=1 --set "CurrentLevel=$level" \
    --data-dir "$tmp/data-$level" "${args[@]}" \
    --seconds "$(python3 -c "print($last + 0.3)")" >"$tmp/$level.stdout" 2>"$tmp/$level.stderr"
}
export -f shoot
export BIN CONTENT tmp shots

# Two at a time: one per core of the smallest machine.
printf '%s\n' "$MOMENTS" | tr '|' '\n' | paste - - | xargs -P 2 -L 1 bash -c 'shoot "$0" "$*"'

failures=0
while IFS='|' read -r level times; do
  for k in 1 2 3; do
    name="city_0${level}_$k"
    if [ ! -s "$shots/$name.png" ]; then
      echo "FAIL $name: no screenshot; $(grep -v -e XDG_RUNTIME_DIR -e ALSA "$tmp/$level.stderr" | tail -2)"
      failures=$((failures + 1))
      continue
    fi
    check_against_reference "$shots/$name.png" "$REFERENCE/$name.png" || failures=$((failures + 1))
  done
  if grep -q '^error' "$tmp/data-$level/log.txt" 2>/dev/null; then
    echo "FAIL City $level: errors in the log: $(grep -m2 '^error' "$tmp/data-$level/log.txt")"
    failures=$((failures + 1))
  fi
done <<<"$MOMENTS"

# The moments of one story must differ from each other: the story moves on.
if [ "${RH_UPDATE_REFERENCE:-0}" != 1 ] && [ -s "$shots/city_02_1.png" ] && [ -s "$shots/city_02_2.png" ]; then
  if result=$(python3 "$COMPARE" "$shots/city_02_1.png" "$shots/city_02_2.png"); then
    echo "FAIL the sparks and the blast look the same: $result"
    failures=$((failures + 1))
  fi
fi

[ "$failures" -eq 0 ] || { echo "FAIL: $failures case(s)"; exit 1; }
echo "PASS: every City cut scene matches its references at its three moments"
