#!/usr/bin/env bash
# The main menu ends the game: after its loading overlay, Exit asks (with the
# exit interstitial), No goes back, Exit asks again and Yes quits. The run
# ends there with status 0, long before --seconds, and the statistics events
# are the menu's, in order.
#
#   bash menu_quit.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: menu_quit.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: menu_quit.sh <rescuehero> <content-dir>}

source "$(dirname "$0")/../support/e2e.sh"

cat >"$tmp/input.yaml" <<'YAML'
- {at: 10.5, tap: KX_MainMenuHandler.ExitBt}
- {at: 11.0, tap: KX_MainMenuHandler.ExitNo}
- {at: 11.5, tap: KX_MainMenuHandler.ExitBt}
- {at: 12.0, tap: KX_MainMenuHandler.Quit}
YAML

data="$tmp/data"
"$BIN" --headless --content "$CONTENT" --data-dir "$data" --scene KX_MainMenu --input "$tmp/input.yaml" \
  --seconds 60 --dump "$tmp/asking.yaml" --at 11.2 --dump "$tmp/end.yaml" --at 59 >"$tmp/stdout" 2>"$tmp/stderr"
status=$?
[ "$status" -eq 0 ] || fail "rescuehero exited with $status: $(head -3 "$tmp/stderr")"
if grep -q '^error' "$data/log.txt"; then
  fail "errors in the log: $(grep -m3 '^error' "$data/log.txt")"
fi
grep -q 'device: quit requested' "$data/log.txt" || fail "Yes did not ask the device to quit"

# The run ended at the quit, not at --seconds (the last dump holds the final state).
ended=$(grep -m1 -E '^ *real_time: ' "$tmp/end.yaml" | sed -E 's/^ *real_time: //')
awk -v t="$ended" 'BEGIN { exit !(t >= 12.0 && t < 12.5) }' || fail "the run ended at $ended s, not at the quit (12 s)"

active() {  # DUMP OBJECT: active_in_scene of the object named OBJECT
  grep -A4 -E "^ *- name: $2\$" "$tmp/$1.yaml" | grep -m1 'active_in_scene:' | sed -E 's/^ *active_in_scene: //'
}
[ "$(active asking ExitPanel)" = false ] || fail "No left the exit panel up"
[ "$(active asking MenuPanel)" = true ] || fail "the menu is not shown after its loading overlay"

asked=$(grep -c 'advert: exit interstitial' "$data/log.txt")
[ "$asked" -eq 2 ] || fail "$asked exit interstitials, expected one per asking (2)"

events=$(grep -o '"event":"[^"]*"' "$data/events.jsonl" | sed -E 's/"event":"(.*)"/\1/' | tr '\n' ' ')
[ "$events" = "MainMenu_Started Exit Exit_No Exit Exit_Yes " ] || fail "events sent: '$events'"

echo "PASS: Exit asks, No goes back, Yes ends the run with status 0 at 12 s"
