#!/usr/bin/env bash
# One rescue level played to the end by the autoplay bot in the real binary,
# with the real physics making every contact: it must end on the complete
# panel (exit 0), and the saved progress must hold the reward and the
# unlock of the next level.
#
#   bash level.sh <path-to-rescuehero> <content-dir> <mode 1|2> <level 0..9>
set -u
BIN=${1:?usage: level.sh <rescuehero> <content-dir> <mode> <level>}
CONTENT=${2:?usage: level.sh <rescuehero> <content-dir> <mode> <level>}
MODE=${3:?usage: level.sh <rescuehero> <content-dir> <mode> <level>}
LEVEL=${4:?usage: level.sh <rescuehero> <content-dir> <mode> <level>}

COINS_BEFORE=500
REWARD=1800
LAST_LEVEL=9
LIMIT_S=900  # simulated real seconds; the longest level needs about 170

if [ "$MODE" = 1 ]; then level_key=CurrentLevel lock_key=LevelLock; else level_key=CurrentLevel2 lock_key=LevelLock2; fi
name="mode $MODE level $LEVEL"

source "$(dirname "$0")/../../support/e2e.sh"
fail() {
  echo "FAIL: $name: $*"
  tail -n 25 "$tmp/stdout"
  exit 1
}

# The level just unlocked, so completing it opens the next one.
"$BIN" --headless --autoplay --content "$CONTENT" --data-dir "$tmp" --scene KX_GamePlay --seconds "$LIMIT_S" \
  --set Mode="$MODE" --set "$level_key=$LEVEL" --set "$lock_key=$LEVEL" --set Coins="$COINS_BEFORE" \
  >"$tmp/stdout" 2>"$tmp/stderr"
status=$?
[ "$status" -eq 0 ] || fail "rescuehero --autoplay exited with $status"
grep -q '^autoplay: completed in ' "$tmp/stdout" || fail "no completion line"
if grep -q '^error' "$tmp/log.txt"; then
  fail "errors in the log: $(grep -m3 '^error' "$tmp/log.txt")"
fi

read_key() {
  sqlite3 "$tmp/progress.db" "SELECT value FROM prefs WHERE key = '$1';"
}
coins=$(read_key Coins)
[ "$coins" = $((COINS_BEFORE + REWARD)) ] || fail "Coins is '$coins', expected $((COINS_BEFORE + REWARD))"
want_lock=$((LEVEL + 1 > LAST_LEVEL ? LAST_LEVEL : LEVEL + 1))
lock=$(read_key "$lock_key")
[ "$lock" = "$want_lock" ] || fail "$lock_key is '$lock', expected $want_lock"

echo "PASS: $name: $(tail -n 1 "$tmp/stdout")"
