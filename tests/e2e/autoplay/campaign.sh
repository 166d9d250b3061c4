#!/usr/bin/env bash
# A whole campaign played like a player from a fresh install: the bot starts
# at the splash, passes the privacy notice, the main menu, the mode and the
# level selection and the vehicle screen, plays level 0, and presses Next on
# each complete panel until the mode's last level is done (--autoplay-levels
# 10, or 15 in Stunt mode). It must end at the level selection with every
# level unlocked, the reward of every level, and one success event per
# level, in order.
#
#   bash campaign.sh <path-to-rescuehero> <content-dir> <mode 1|2|3>
set -u
BIN=${1:?usage: campaign.sh <rescuehero> <content-dir> <mode>}
CONTENT=${2:?usage: campaign.sh <rescuehero> <content-dir> <mode>}
MODE=${3:?usage: campaign.sh <rescuehero> <content-dir> <mode>}
source "$(dirname "$0")/../../support/e2e.sh"

vehicle="the ambulance"
case "$MODE" in
  1) lock_key=LevelLock level_key=CurrentLevel events=CityModeLevel levels=10 ;;
  2) lock_key=LevelLock2 level_key=CurrentLevel2 events=JungleModeLevel levels=10 ;;
  3) lock_key=LevelLock3 level_key=CurrentLevel3 events=StuntModeLevel levels=15 vehicle="the car" ;;
  *) fail "no mode $MODE" ;;
esac
last=$((levels - 1))
sets=()
[ "$MODE" = 1 ] || sets=(--set Mode="$MODE")  # a fresh install plays City; this player chose the mode once

"$BIN" --headless --autoplay-levels "$levels" --content "$CONTENT" --data-dir "$tmp/data" "${sets[@]}" \
  --dump "$tmp/end.yaml" --at 1000000 >"$tmp/stdout" 2>"$tmp/stderr"
status=$?
[ "$status" -eq 0 ] || fail "mode $MODE: exit $status: $(tail -3 "$tmp/stdout")"
grep -q "^autoplay: completed .*$levels of $levels levels" "$tmp/stdout" ||
  fail "no completion line: $(tail -2 "$tmp/stdout")"
for screen in "tap continue" "tap Play" "tap mode $MODE" "tap level 0" "tap $vehicle"; do
  grep -q "menu: $screen" "$tmp/stdout" || fail "the bot did not $screen"
done

read_key() { sqlite3 "$tmp/data/progress.db" "SELECT value FROM prefs WHERE key = '$1';"; }
[ "$(read_key "$lock_key")" = $last ] || fail "$lock_key is '$(read_key "$lock_key")', expected $last"
[ "$(read_key "$level_key")" = $last ] || fail "$level_key is '$(read_key "$level_key")', expected $last"
[ "$(read_key Coins)" = $((1800 * levels)) ] || fail "Coins is '$(read_key Coins)', expected $((1800 * levels))"
[ "$(read_key Consent)" = 1 ] || fail "the privacy notice was not marked shown"
grep -q -E '^ *scene_index: 2$' "$tmp/end.yaml" || fail "the run did not end at the level selection: $(grep -m1 scene_index "$tmp/end.yaml")"

successes=$(grep -o "\"Success_${events}[0-9]*\"" "$tmp/data/events.jsonl" | tr -d '"' | tr '\n' ' ')
expected=""
for n in $(seq 0 $last); do expected+="Success_${events}$n "; done
[ "$successes" = "$expected" ] || fail "success events: '$successes', expected '$expected'"
if grep -q '^error' "$tmp/data/log.txt"; then fail "errors in the log: $(grep -m3 '^error' "$tmp/data/log.txt")"; fi
echo "PASS: mode $MODE campaign: $(tail -1 "$tmp/stdout")"
