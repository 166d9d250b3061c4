#!/usr/bin/env bash
# The mode and level selection played by taps on the real binary: from the
# mode panel to a Jungle level and a Stunt level, each followed 3 s later by
# the vehicle selection with the chosen level stored; a locked level tapped
# on the way does nothing; the mode panel's back button goes to the main
# menu. Read from the world dumps, the saved progress and the events sent.
#
#   bash level_selection.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: level_selection.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: level_selection.sh <rescuehero> <content-dir>}

source "$(dirname "$0")/../support/e2e.sh"

if ! command -v sqlite3 >/dev/null; then
  echo "SKIP: the saved progress is read with sqlite3 (Debian package sqlite3)"
  exit 0
fi

# run NAME SECONDS TIMELINE ARGS...: a headless run of scene 2 playing the timeline.
run() {
  local name=$1 seconds=$2 timeline=$3
  shift 3
  mkdir -p "$tmp/$name"
  printf '%s\n' "$timeline" >"$tmp/$name/input.yaml"
  "$BIN" --headless --content "$CONTENT" --data-dir "$tmp/$name/data" --scene 2 \
    --input "$tmp/$name/input.yaml" --seconds "$seconds" "$@" >"$tmp/$name/stdout" 2>"$tmp/$name/stderr"
  local status=$?
  [ "$status" -eq 0 ] || fail "$name: rescuehero exited with $status: $(head -3 "$tmp/$name/stderr")"
  if grep -q '^error' "$tmp/$name/data/log.txt"; then
    fail "$name: errors in the log: $(grep -m3 '^error' "$tmp/$name/data/log.txt")"
  fi
}
dump() {  # NAME AT: the dump file of the run at that time
  echo "$tmp/$1/at$2.yaml"
}
value() {  # FILE KEY: the first `KEY: value` of the dump
  grep -m1 -E "^ *$2: " "$1" | sed -E "s/^ *$2: //"
}
active() {  # FILE OBJECT: active_in_scene of the object named OBJECT
  grep -A4 -E "^ *- name: $2\$" "$1" | grep -m1 'active_in_scene:' | sed -E 's/^ *active_in_scene: //'
}
child_active() {  # FILE PARENT CHILD: the own active flag of the first CHILD below the object named PARENT
  awk -v p="$2" -v c="$3" '$0 ~ "- name: "p"$" {f=1} f && $0 ~ "- name: "c"$" {g=1} g && /active:/ {print $2; exit}' "$1"
}
stored() {  # NAME KEY: the saved value, empty when absent
  sqlite3 "$tmp/$1/data/progress.db" "SELECT value FROM prefs WHERE key = '$2';"
}
events() {  # NAME: the events the run sent, space separated
  local file="$tmp/$1/data/events.jsonl"
  [ -f "$file" ] || return 0
  sed -nE 's/.*"event":"([^"]*)".*/\1/p' "$file" | tr '\n' ' '
}
expect() {  # WHERE WHAT GOT WANT
  [ "$3" = "$4" ] || fail "$1: $2 is '$3', expected '$4'"
}

# --- Jungle: the mode card, a locked level (7), then level 5.
run jungle 5.5 '- {at: 0.5, tap: JungleMode}
- {at: 1.0, tap: JungleLevel07}
- {at: 1.5, tap: JungleLevel05}' \
  --set LevelLock2=6 --set CurrentLevel2=2 --set Coins=3600 \
  --dump "$(dump jungle 0.25)" --at 0.25 --dump "$(dump jungle 1.25)" --at 1.25 \
  --dump "$(dump jungle 2)" --at 2 --dump "$(dump jungle 4.4)" --at 4.4 --dump "$(dump jungle 4.6)" --at 4.6

d=$(dump jungle 0.25)
expect "jungle at 0.25 s" "scene_index" "$(value "$d" scene_index)" 2
expect "jungle at 0.25 s" "ModePanel active" "$(active "$d" ModePanel)" true
expect "jungle at 0.25 s" "LevelLists active" "$(active "$d" LevelLists)" false
expect "jungle at 0.25 s" "the coin balance" "$(grep -A20 -E '^ *- name: CoinsText$' "$d" | value /dev/stdin text)" 3600
d=$(dump jungle 1.25)
expect "jungle at 1.25 s" "ModePanel active" "$(active "$d" ModePanel)" false
expect "jungle at 1.25 s" "JungleLevels active" "$(active "$d" JungleLevels)" true
expect "jungle at 1.25 s" "CityLevels active" "$(active "$d" CityLevels)" false
expect "jungle at 1.25 s" "JungleLevel06's lock" "$(child_active "$d" JungleLevel06 Lock)" false
expect "jungle at 1.25 s" "JungleLevel07's lock" "$(child_active "$d" JungleLevel07 Lock)" true
expect "jungle at 1.25 s (the locked level tapped)" "Loading active" "$(active "$d" Loading)" false
d=$(dump jungle 2)
expect "jungle at 2 s" "Loading active" "$(active "$d" Loading)" true
expect "jungle at 2 s" "JungleLevel05's chosen marker" "$(child_active "$d" JungleLevel05 Chosen)" true
expect "jungle at 4.4 s" "scene_index" "$(value "$(dump jungle 4.4)" scene_index)" 2
expect "jungle at 4.6 s" "scene_index" "$(value "$(dump jungle 4.6)" scene_index)" 3
expect "jungle" "Mode" "$(stored jungle Mode)" 2
expect "jungle" "CurrentLevel2" "$(stored jungle CurrentLevel2)" 5
expect "jungle" "CurrentLevel" "$(stored jungle CurrentLevel)" ""
expect "jungle" "events" "$(events jungle)" "Selected_Mode2 Selected_Level15 "

# --- Stunt (its gameplay comes later): level 12 is stored and the vehicle scene follows.
run stunt 5 '- {at: 0.5, tap: StuntMode}
- {at: 1.0, tap: StuntLevel12}' \
  --set LevelLock3=14 --dump "$(dump stunt 4.5)" --at 4.5
expect "stunt at 4.5 s" "scene_index" "$(value "$(dump stunt 4.5)" scene_index)" 3
expect "stunt" "Mode" "$(stored stunt Mode)" 3
expect "stunt" "CurrentLevel3" "$(stored stunt CurrentLevel3)" 12
expect "stunt" "events" "$(events stunt)" "Selected_Mode3 Selected_Level32 "

# --- A fresh installation leaves by the mode panel's back button.
run back 1.5 '- {at: 0.5, tap: Canvas/ModePanel/BackButton}' --dump "$(dump back 1)" --at 1
expect "back at 1 s" "scene_index" "$(value "$(dump back 1)" scene_index)" 1
expect "back at 1 s" "scene_name" "$(value "$(dump back 1)" scene_name)" KX_MainMenu
expect "back" "Mode" "$(stored back Mode)" 1
expect "back" "events" "$(events back)" "ModeSelection_Back MainMenu_Started "

echo "PASS: taps lead from the mode panel to the vehicle scene with the level stored, and back to the menu"
