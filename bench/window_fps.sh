#!/usr/bin/env bash
# Frame rate of the real game in a window: City level 4 and Jungle level 4 of
# the gameplay scene at 1280x720 on a virtual X display (Xvfb) with Mesa's
# software renderer, each for 10 s of real time: the cut scene is skipped and the ambulance driven
# (so the in-play interface and its mini-map are on screen); then a stretch
# late in City level 4, after the stand-up, played by the bot, and a stunt
# course driven by the bot. The game
# prints its --frame-stats line: frame time percentiles (shown frame to shown
# frame, and the work up to the end of the buffer swap) after a 2 s warm-up
# (reported apart with its slowest frame: shaders compile and pictures go up
# as they first show) and the peak resident memory.
#
#   bench/window_fps.sh [RESCUEHERO [CONTENT_DIR]]
#
# The figures depend on the cores the software renderer gets: compare runs
# made on the same machine with nothing else busy.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/app/rescuehero}
content=${2:-content}
if ! command -v xvfb-run >/dev/null; then
  echo "window_fps: SKIP: xvfb-run is not installed (Debian package xvfb)"
  exit 0
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/input.yaml" <<'YAML'
- {at: 0.5, tap: KX_GameManager.skip}
- {at: 1.0, tap: KX_GameManager.GamePlay}
- {at: 1.5, key: w, for: 6.0}
- {at: 4.0, key: d, for: 1.5}
YAML
report() {  # label, then the run's arguments
  local label=$1 status=0
  shift
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$bin" --content "$content" --data-dir "$tmp/data-$RANDOM" --cache-dir "$tmp/cache" --scene KX_GamePlay "$@" \
    --frame-stats \
    >"$tmp/stdout" 2>"$tmp/stderr" || status=$?
  line=$(grep -m1 '^frame-stats:' "$tmp/stdout" || true)
  if [ "$status" -ne 0 ] || [ -z "$line" ]; then
    echo "window_fps: the run failed (status $status): $(grep -v -e XDG_RUNTIME_DIR -e '^ALSA' "$tmp/stderr" | tail -3)" >&2
    exit 1
  fi
  echo "window_fps 1280x720 software GL, KX_GamePlay $label: ${line#frame-stats: }"
}
report "City level 4" --set Mode=1 --set CurrentLevel=4 --input "$tmp/input.yaml" --seconds 10
report "Jungle level 4" --set Mode=2 --set CurrentLevel2=4 --input "$tmp/input.yaml" --seconds 10
# Later in a level: the bot plays City level 4 in fixed frames; from just
# after the stand-up (28.6 s) through the door, the stretcher and the drive
# back, the hero carrying the casualty and then the ambulance on its way.
report "City level 4 after the stand-up (bot)" --set Mode=1 --set CurrentLevel=4 --autoplay \
  --frame-stats-from 29 --seconds 60
# A stunt course: the bot drives the grand tour of Stunt level 14 (the mega
# ramp, the loop, the big jump, the turns, the half-pipe and the finish).
report "Stunt level 14 (bot)" --set Mode=3 --set CurrentLevel3=14 --autoplay --seconds 40
