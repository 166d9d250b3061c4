#!/usr/bin/env bash
# Starting a rescue level in the gameplay scene from the saved progress:
# the mode and level chosen in the store pick the level record, its music,
# the cut-scene time scale and the level-start statistics event.
#
#   bash start_rescue_level.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: start_rescue_level.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: start_rescue_level.sh <rescuehero> <content-dir>}

source "$(dirname "$0")/../support/e2e.sh"

# run NAME ARGS...: one headless run of the gameplay scene, its world dumped at 1 s.
run() {
  local name=$1
  shift
  local dir="$tmp/$name"
  mkdir -p "$dir"
  "$BIN" --headless --content "$CONTENT" --data-dir "$dir" --scene KX_GamePlay --seconds 2 \
    --dump "$dir/world.yaml" --at 1 "$@" >"$dir/stdout" 2>"$dir/stderr"
  local status=$?
  [ "$status" -eq 0 ] || fail "$name: rescuehero exited with $status: $(head -3 "$dir/stderr")"
  [ -s "$dir/world.yaml" ] || fail "$name: no dump written at 1 s"
  if grep -q '^error' "$dir/log.txt"; then
    fail "$name: errors in the log: $(grep -m3 '^error' "$dir/log.txt")"
  fi
}

# value NAME KEY: the first `KEY: value` of the run's dump.
value() {
  grep -m1 -E "^ *$2: " "$tmp/$1/world.yaml" | sed -E "s/^ *$2: //"
}

# active NAME OBJECT: active_in_scene of the object named OBJECT in the run's dump.
active() {
  grep -A4 -E "^ *- name: $2\$" "$tmp/$1/world.yaml" | grep -m1 'active_in_scene:' | sed -E 's/^ *active_in_scene: //'
}

expect() {  # NAME WHAT GOT WANT
  [ "$3" = "$4" ] || fail "$1: $2 is '$3', expected '$4'"
}

events() {  # NAME: the event names the run sent
  local file="$tmp/$1/events.jsonl"
  [ -f "$file" ] || return 0
  sed -nE 's/.*"event":"([^"]*)".*/\1/p' "$file"
}

# --- Jungle level 3: catalogue entry 13, cut scene at twice real speed, its own music.
run jungle3 --set Mode=2 --set CurrentLevel2=3
expect jungle3 "LevelCount" "$(value jungle3 LevelCount)" 13
expect jungle3 "time_scale" "$(value jungle3 time_scale)" 2
expect jungle3 "Music13 active" "$(active jungle3 Music13)" true
expect jungle3 "Music03 active" "$(active jungle3 Music03)" false
expect jungle3 "Level13 cut scene active" \
  "$(grep -A400 -E '^ *- name: Level13$' "$tmp/jungle3/world.yaml" | grep -A4 -m1 -E '^ *- name: CutScene$' | grep -m1 'active_in_scene:' | sed -E 's/^ *active_in_scene: //')" true
music_on=$(grep -A4 -E '^ *- name: Music[0-9][0-9]$' "$tmp/jungle3/world.yaml" | grep -c 'active_in_scene: true')
expect jungle3 "number of music objects playing" "$music_on" 1
expect jungle3 "events sent" "$(events jungle3 | tr '\n' ' ')" "Start_JungleModeLevel3 "

# --- The same offline: the level starts the same way and sends nothing.
run jungle3_offline --set Mode=2 --set CurrentLevel2=3 --offline
if [ -s "$tmp/jungle3_offline/events.jsonl" ]; then
  fail "jungle3_offline: events were sent offline: $(head -3 "$tmp/jungle3_offline/events.jsonl")"
fi
expect jungle3_offline "LevelCount" "$(value jungle3_offline LevelCount)" 13
expect jungle3_offline "time_scale" "$(value jungle3_offline time_scale)" 2
expect jungle3_offline "Music13 active" "$(active jungle3_offline Music13)" true

# --- City level 7: its cut scene runs at real speed.
run city7 --set Mode=1 --set CurrentLevel=7
expect city7 "LevelCount" "$(value city7 LevelCount)" 7
expect city7 "time_scale" "$(value city7 time_scale)" 1
expect city7 "Music07 active" "$(active city7 Music07)" true
expect city7 "events sent" "$(events city7 | tr '\n' ' ')" "Start_CityModeLevel7 "

# --- City level 0: the event carries the digit 0; its music waits for play to start.
run city0 --set Mode=1 --set CurrentLevel=0
expect city0 "LevelCount" "$(value city0 LevelCount)" 0
expect city0 "time_scale" "$(value city0 time_scale)" 2
expect city0 "Music00 active" "$(active city0 Music00)" false
expect city0 "events sent" "$(events city0 | tr '\n' ' ')" "Start_CityModeLevel0 "

echo "PASS: rescue levels start from the saved progress"
