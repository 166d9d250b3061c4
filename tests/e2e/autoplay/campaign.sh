#!/usr/bin/env bash
# A whole campaign played like a player from a fresh install: the bot starts
# at the splash, passes the privacy notice, the main menu, the mode and the
# level selection and the vehicle screen, plays level 0, and presses Next on
# each complete panel until the mode's last level is done (--autoplay-levels
# 10). It must end at the level selection with every level unlocked, the
# reward of ten levels, and one success event per level, in order.
#
#   bash campaign.sh <path-to-rescuehero> <content-dir> <mode 1|2>
set -u
BIN=${1:?usage: campaign.sh <rescuehero> <content-dir> <mode>}
CONTENT=${2:?usage: campaign.sh <rescuehero> <content-dir> <mode>}
MODE=${3:?usage: campaign.sh <rescuehero> <content-dir> <mode>}
source "$(dirname "$0")/../../support/e2e.sh"

if [ "$MODE" = 1 ]; then lock_key=LevelLock level_key=CurrentLevel events=CityModeLevel
else lock_key=LevelLock2 level_key=CurrentLevel2 events=JungleModeLevel; fi
sets=()
[ "$MODE" = 1 ] || sets=(--set Mode="$MODE")  # a fresh install plays City; the Jungle player chose it once

"$BIN" --headless --autoplay-levels 10 --content "$CONTENT" --data-dir "$tmp/data" "${sets[@]}" \
  --dump "$tmp/end.yaml" --at 1000000 >"$tmp/stdout" 2>"$tmp/stderr"
status=$?
[ "$status" -eq 0 ] || fail "mode $MODE: exit $status: $(tail -3 "$tmp/stdout")"
grep -q '^autoplay: completed .*10 of 10 levels' "$tmp/stdout" || fail "no completion line: $(tail -2 "$tmp/stdout")"
for screen in "tap continue" "tap Play" "tap mode $MODE" "tap level 0" "tap the ambulance"; do
  grep -q "menu: $screen" "$tmp/stdout" || fail "the bot did not $screen"
done

read_key() { sqlite3 "$tmp/data/progress.db" "SELECT value FROM prefs WHERE key = '$1';"; }
[ "$(read_key "$lock_key")" = 9 ] || fail "$lock_key is '$(read_key "$lock_key")', expected 9"
[ "$(read_key "$level_key")" = 9 ] || fail "$level_key is '$(read_key "$level_key")', expected 9"
[ "$(read_key Coins)" = 18000 ] || fail "Coins is '$(read_key Coins)', expected 18000"
[ "$(read_key Consent)" = 1 ] || fail "the privacy notice was not marked shown"
grep -q -E '^ *scene_index: 2$' "$tmp/end.yaml" || fail "the run did not end at the level selection: $(grep -m1 scene_index "$tmp/end.yaml")"

successes=$(grep -o "\"Success_${events}[0-9]*\"" "$tmp/data/events.jsonl" | tr -d '"' | tr '\n' ' ')
expected=""
for n in 0 1 2 3 4 5 6 7 8 9; do expected+="Success_${events}$n "; done
[ "$successes" = "$expected" ] || fail "success events: '$successes', expected '$expected'"
if grep -q '^error' "$tmp/data/log.txt"; then fail "errors in the log: $(grep -m3 '^error' "$tmp/data/log.txt")"; fi
echo "PASS: mode $MODE campaign: $(tail -1 "$tmp/stdout")"
