#!/usr/bin/env bash
# The Jungle incidents as a player sees them: each Jungle level's cut scene in
# a window on a virtual X display (Xvfb, Mesa's software GL), in fixed frames
# (--fixed-frames) so a moment is the same on any machine, drawing only the
# frames it keeps (--draw-shots-only), three screenshots
# a level (the animal before, during and after what happens to it), each
# compared with tests/reference/jungle_incident_<level>_<n>.png by
# tools/compare_png.py. A missing animal, a camera that looks away or an
# incident that no longer happens differ by far more than its tolerance.
#
#   bash jungle_incident_screenshots.sh <path-to-rescuehero> <content-dir>
#
# RH_UPDATE_REFERENCE=1 writes the references instead of comparing (after a
# deliberate change of a scene; look at the pictures before committing them).
set -u
BIN=${1:?usage: jungle_incident_screenshots.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: jungle_incident_screenshots.sh <rescuehero> <content-dir>}
HERE=$(cd "$(dirname "$0")" && pwd)
REFERENCE="$HERE/../reference"
COMPARE="$HERE/../../tools/compare_png.py"

source "$HERE/../support/e2e.sh"
skip_without xvfb-run python3
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"

# level: the three moments (seconds of real time from the level start)
MOMENTS="0 1.0 2.6 3.5
1 3.0 9.8 11.5
2 2.0 2.9 3.6
3 2.0 4.6 5.6
4 5.5 11.0 17.5
5 1.5 2.9 4.6
6 1.5 4.2 7.3
7 1.5 5.1 6.1
8 1.5 2.15 2.9
9 0.5 1.6 2.0"

shoot() {  # level t1 t2 t3 -> $tmp/jungle_incident_<level>_<1..3>.png
  local level=$1 args=() n=0 last=0
  shift
  for at in "$@"; do
    n=$((n + 1))
    args+=(--screenshot "$tmp/jungle_incident_${level}_$n.png" --at "$at")
    last=$at
  done
  shots_in_window --content "$CONTENT" --scene KX_GamePlay --set Mode=2 --set "CurrentLevel2=$level" \
    --data-dir "$tmp/data-$level" --cache-dir "$tmp/cache" "${args[@]}" \
    --seconds "$(python3 -c "print($last + 0.3)")" >"$tmp/$level.stdout" 2>"$tmp/$level.stderr"
  echo $? >"$tmp/$level.status"
}
export -f shoot
export BIN CONTENT tmp

# Two at a time: one per core of the smallest machine. The first level
# builds the navigation mesh into the shared cache first.
shoot 0 1.0 2.6 3.5
printf '%s\n' "$MOMENTS" | tail -n +2 | xargs -P 2 -L 1 bash -c 'shoot "$0" "$1" "$2" "$3"'

failures=0
while read -r level _; do
  status=$(cat "$tmp/$level.status")
  if [ "$status" -ne 0 ]; then
    echo "FAIL level $level: rescuehero exited with $status: $(grep -v -e XDG_RUNTIME_DIR -e ALSA "$tmp/$level.stderr" | tail -3)"
    failures=$((failures + 1))
    continue
  fi
  for n in 1 2 3; do
    name="jungle_incident_${level}_$n"
    if [ ! -s "$tmp/$name.png" ]; then
      echo "FAIL $name: no screenshot"
      failures=$((failures + 1))
    elif ! check_against_reference "$tmp/$name.png" "$REFERENCE/$name.png"; then
      failures=$((failures + 1))
    fi
  done
done <<<"$MOMENTS"

# The comparison must tell the moments apart: the bear walking is not the
# bear lying on the verge.
if [ "${RH_UPDATE_REFERENCE:-0}" != 1 ] && [ -s "$tmp/jungle_incident_0_1.png" ]; then
  if result=$(python3 "$COMPARE" "$tmp/jungle_incident_0_1.png" "$REFERENCE/jungle_incident_0_3.png"); then
    echo "FAIL the comparison does not tell the bear walking from the bear lying: $result"
    failures=$((failures + 1))
  fi
fi

[ "$failures" -eq 0 ] || { echo "FAIL: $failures case(s)"; exit 1; }
echo "PASS: every incident's screenshots match their references"
