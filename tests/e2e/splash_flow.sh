#!/usr/bin/env bash
# The first launches on a fresh data directory: the splash shows the privacy
# notice; continue is pressed and the main menu opens 4 s later. A player who
# leaves on the notice is not asked again: the next launch on the same data
# directory skips the notice and opens the menu 4 s after the splash.
#
#   bash splash_flow.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: splash_flow.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: splash_flow.sh <rescuehero> <content-dir>}

source "$(dirname "$0")/../support/e2e.sh"

value() {  # DUMP KEY: the first `KEY: value` of the dump
  grep -m1 -E "^ *$2: " "$tmp/$1.yaml" | sed -E "s/^ *$2: //"
}
active() {  # DUMP OBJECT: active_in_scene of the object named OBJECT
  grep -A4 -E "^ *- name: $2\$" "$tmp/$1.yaml" | grep -m1 'active_in_scene:' | sed -E 's/^ *active_in_scene: //'
}
expect() {  # DUMP WHAT GOT WANT
  [ "$3" = "$4" ] || fail "at the '$1' dump: $2 is '$3', expected '$4'"
}
run() {  # DATA-DIR LABEL ARGS...: a headless run from the splash screen
  local data=$1 label=$2
  shift 2
  "$BIN" --headless --content "$CONTENT" --data-dir "$data" "$@" >"$tmp/$label.out" 2>"$tmp/$label.err"
  local status=$?
  [ "$status" -eq 0 ] || fail "$label: rescuehero exited with $status: $(head -3 "$tmp/$label.err")"
  if grep -q '^error' "$data/log.txt"; then
    fail "$label: errors in the log: $(grep -m3 '^error' "$data/log.txt")"
  fi
}

# A fresh install: the notice, continue at 2 s, the menu at 6 s.
cat >"$tmp/continue.yaml" <<'YAML'
- {at: 2.0, tap: LoadSplash.MainMenu}
YAML
run "$tmp/fresh" fresh --input "$tmp/continue.yaml" --seconds 7 \
  --dump "$tmp/notice.yaml" --at 1 --dump "$tmp/pressed.yaml" --at 5.8 --dump "$tmp/menu.yaml" --at 6.2
expect notice "scene_index" "$(value notice scene_index)" 0
expect notice "ConsentPanel active" "$(active notice ConsentPanel)" true
expect pressed "scene_index" "$(value pressed scene_index)" 0
expect pressed "ConsentPanel active" "$(active pressed ConsentPanel)" false
expect menu "scene_index" "$(value menu scene_index)" 1
expect menu "scene_name" "$(value menu scene_name)" KX_MainMenu
grep -q 'statistics: event MainMenu_Started' "$tmp/fresh/log.txt" || fail "the main menu did not open"

# Another fresh install, left on the notice after half a second...
data="$tmp/left"
run "$data" left --seconds 0.5 --dump "$tmp/left.yaml" --at 0.4
expect left "ConsentPanel active" "$(active left ConsentPanel)" true
# ...and launched again: no notice, the menu 4 s after the splash opens.
run "$data" again --seconds 5 \
  --dump "$tmp/again.yaml" --at 0.2 --dump "$tmp/waiting.yaml" --at 3.8 --dump "$tmp/opened.yaml" --at 4.2
expect again "scene_index" "$(value again scene_index)" 0
expect again "ConsentPanel active" "$(active again ConsentPanel)" false
expect waiting "scene_index" "$(value waiting scene_index)" 0
expect opened "scene_index" "$(value opened scene_index)" 1

echo "PASS: the notice on the first launch only; the menu 4 s after continue, or after the splash"
