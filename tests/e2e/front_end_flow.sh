#!/usr/bin/env bash
# From a fresh install to a level, tapping only buttons the screens show
# (an --input timeline): the splash's privacy notice, continue, the main menu
# 4 s later (behind its loading overlay), Play, City, level 1 (level 0), the
# vehicle screen 3 s later, select, and the gameplay scene 5 s later with
# City level 0 started. The saved keys and the statistics events, in order,
# are the ones a player leaves. A second launch on the same data directory
# opens on the menu's way without the notice.
#
#   bash front_end_flow.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: front_end_flow.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: front_end_flow.sh <rescuehero> <content-dir>}
source "$(dirname "$0")/../support/e2e.sh"

data="$tmp/data"
cat >"$tmp/taps.yaml" <<'YAML'
- {at: 2.0, tap: LoadSplash.MainMenu}
- {at: 17.0, tap: KX_MainMenuHandler.MenuPlayBt}
- {at: 18.0, tap: CityMode}
- {at: 19.0, tap: CityLevel00}
- {at: 23.0, tap: KX_Cars_Selection.Cars_Selected}
YAML
dumps=()
for at in 1.0 5.9 6.2 17.5 21.9 22.2 27.9 28.2; do dumps+=(--dump "$tmp/at$at.yaml" --at "$at"); done
"$BIN" --headless --content "$CONTENT" --data-dir "$data" --input "$tmp/taps.yaml" --seconds 29 "${dumps[@]}" \
  >"$tmp/stdout" 2>"$tmp/stderr" || fail "rescuehero exited with $?: $(tail -3 "$tmp/stderr")"
if grep -q '^error' "$data/log.txt"; then fail "errors in the log: $(grep -m3 '^error' "$data/log.txt")"; fi

scene_at() { grep -m1 -E '^ *scene_index: ' "$tmp/at$1.yaml" | sed -E 's/^ *scene_index: //'; }
for pair in "1.0 0" "5.9 0" "6.2 1" "17.5 2" "21.9 2" "22.2 3" "27.9 3" "28.2 4"; do
  set -- $pair
  [ "$(scene_at "$1")" = "$2" ] || fail "at $1 s the scene is $(scene_at "$1"), expected $2"
done
grep -A4 -E '^ *- name: ConsentPanel$' "$tmp/at1.0.yaml" | grep -q 'active_in_scene: true' || fail "no privacy notice"

read_key() { sqlite3 "$data/progress.db" "SELECT value FROM prefs WHERE key = '$1';"; }
for kv in Consent=1 Mode=1 CurrentLevel=0 CurrentVehicle=0; do
  [ "$(read_key "${kv%=*}")" = "${kv#*=}" ] || fail "${kv%=*} is '$(read_key "${kv%=*}")', expected ${kv#*=}"
done
events=$(grep -o '"event":"[^"]*"' "$data/events.jsonl" | sed 's/"event":"//; s/"$//' | tr '\n' ' ')
expected="MainMenu_Started Menu_Play Selected_Mode1 Selected_Level0 Selected_Ambulance0 Start_CityModeLevel0 "
[ "$events" = "$expected" ] || fail "events: '$events', expected '$expected'"

# The next launch: no notice, the menu 4 s later.
"$BIN" --headless --content "$CONTENT" --data-dir "$data" --seconds 4.5 --dump "$tmp/again.yaml" --at 0.5 \
  --dump "$tmp/menu.yaml" --at 4.3 >/dev/null 2>&1 || fail "the second launch failed"
grep -A4 -E '^ *- name: ConsentPanel$' "$tmp/again.yaml" | grep -q 'active_in_scene: false' || fail "the notice showed again"
grep -q -E '^ *scene_index: 1$' "$tmp/menu.yaml" || fail "the second launch did not open the menu 4 s after the splash"
echo "PASS: from the notice to City level 0 through the screens' own buttons"
