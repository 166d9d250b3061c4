# Sourced by the end-to-end scripts (tests/e2e): a scratch folder `$tmp`
# removed on exit, the game's default cache folder inside it, `fail
# MESSAGE`, which ends the test red, and `skip_without COMMAND...`, which
# ends it as skipped where a command it needs is not installed (the window
# tests' xvfb-run, Debian package xvfb; python3 for the picture checks).
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The game keeps its cache (navigation meshes) in $XDG_CACHE_HOME/rescuehero
# when no --cache-dir is given: runs of the tests keep it in their scratch
# folder, never in the user's ~/.cache.
export XDG_CACHE_HOME="$tmp/cache"

fail() {
  echo "FAIL: $*"
  exit 1
}

skip_without() {
  local command
  for command in "$@"; do
    command -v "$command" >/dev/null || { echo "SKIP: $command is not installed"; exit 0; }
  done
}

# The game ($BIN) taking its --screenshot pictures in a 640x360 window on a
# virtual display (Xvfb, Mesa's software GL), in fixed frames so a moment is
# the same on any machine, drawing only the frames it keeps; the arguments go
# to the game. Exported for the scripts' runs side by side (xargs bash -c).
shots_in_window() {
  xvfb-run -a -s "-screen 0 1280x720x24" \
    "$BIN" --fixed-frames --draw-shots-only --window-size 640x360 "$@"
}
export -f shots_in_window

# The screenshot $1 against its reference picture $2 (tools/compare_png.py):
# an "ok" or "FAIL" line, status 1 on a mismatch or a missing reference.
# With RH_UPDATE_REFERENCE=1 the shot becomes the reference instead.
e2e_compare="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools" && pwd)/compare_png.py"
check_against_reference() {
  local shot=$1 reference=$2 name result
  name=$(basename "$reference" .png)
  if [ "${RH_UPDATE_REFERENCE:-0}" = 1 ]; then
    mkdir -p "$(dirname "$reference")"
    cp "$shot" "$reference"
    echo "wrote $reference"
  elif [ ! -f "$reference" ]; then
    echo "FAIL $name: no reference picture $reference"
    return 1
  elif result=$(python3 "$e2e_compare" "$shot" "$reference"); then
    echo "ok $name: $result"
  else
    echo "FAIL $name: $result"
    return 1
  fi
}
