#!/usr/bin/env bash
# One level played to the end by the autoplay bot in the real binary, with
# the real physics making every contact: it must end on the complete panel
# (exit 0), the saved progress must hold the reward and the unlock of the
# next level (the last level of the mode stays at the cap), and the level's
# success event must have been sent once, with its number.
#
# With `watch` the bot watches the cut scene instead of skipping it
# (--autoplay-watch): it never taps skip; it taps start once the briefing
# shows, after the scene has played for a while. A City scene that ends in
# the emergency call must have it answered ("call"); one that brings up the
# briefing itself must not ("nocall").
#
#   bash level.sh <path-to-rescuehero> <content-dir> <mode 1|2|3> <level> [watch [call|nocall]]
#
# Mode 1 (City) and 2 (Jungle) have levels 0..9, mode 3 (Stunt) 0..14.
set -u
BIN=${1:?usage: level.sh <rescuehero> <content-dir> <mode> <level>}
CONTENT=${2:?usage: level.sh <rescuehero> <content-dir> <mode> <level>}
MODE=${3:?usage: level.sh <rescuehero> <content-dir> <mode> <level>}
LEVEL=${4:?usage: level.sh <rescuehero> <content-dir> <mode> <level>}
WATCH=${5:-}
CALL=${6:-}

COINS_BEFORE=500
REWARD=1800
LIMIT_S=900  # simulated real seconds; the longest level needs about 170

case "$MODE" in
  1) level_key=CurrentLevel lock_key=LevelLock family=CityModeLevel last_level=9 ;;
  2) level_key=CurrentLevel2 lock_key=LevelLock2 family=JungleModeLevel last_level=9 ;;
  3) level_key=CurrentLevel3 lock_key=LevelLock3 family=StuntModeLevel last_level=14 ;;
  *) echo "FAIL: no mode $MODE"; exit 1 ;;
esac
name="mode $MODE level $LEVEL"
bot=--autoplay
if [ "$WATCH" = watch ]; then bot=--autoplay-watch name="$name, cut scene watched"; fi

source "$(dirname "$0")/../../support/e2e.sh"
fail() {
  echo "FAIL: $name: $*"
  tail -n 25 "$tmp/stdout"
  exit 1
}

# One cache folder for the levels run by the same build of the binary: they
# build the same navigation mesh, so the first level there writes it and the
# others load it (runs at the same time each replace the file whole). It is in
# the system's temporary folder, not the user's ~/.cache, and named after the
# binary's time and size, so a rebuilt engine never loads a mesh an older one
# made; the folders of builds not run for a day are removed.
cache_root="${TMPDIR:-/tmp}/rescuehero-e2e-cache-$(id -u)"
cache="$cache_root/$(stat -c '%Y-%s' "$BIN")"
if mkdir -p -m 700 "$cache_root" 2>/dev/null && [ -O "$cache_root" ] && [ ! -L "$cache_root" ]; then
  find "$cache_root" -mindepth 1 -maxdepth 1 -type d -mtime +0 -exec rm -rf {} + 2>/dev/null
else
  cache="$tmp/cache"  # not a folder of ours: this run keeps its own
fi

# The level just unlocked, so completing it opens the next one.
"$BIN" --headless "$bot" --content "$CONTENT" --data-dir "$tmp" --cache-dir "$cache" --scene KX_GamePlay \
  --seconds "$LIMIT_S" \
  --set Mode="$MODE" --set "$level_key=$LEVEL" --set "$lock_key=$LEVEL" --set Coins="$COINS_BEFORE" \
  >"$tmp/stdout" 2>"$tmp/stderr"
status=$?
[ "$status" -eq 0 ] || fail "rescuehero --autoplay exited with $status"
grep -q '^autoplay: completed in ' "$tmp/stdout" || fail "no completion line"
if [ "$WATCH" = watch ]; then
  grep -q ' tap skip$' "$tmp/stdout" && fail "the bot tapped skip"
  start=$(grep -m1 -E '^autoplay: t=[0-9.]+ .*: tap start$' "$tmp/stdout" | sed -E 's/^autoplay: t=([0-9.]+) .*/\1/')
  [ -n "$start" ] || fail "the briefing never showed"
  awk -v t="$start" 'BEGIN { exit !(t >= 1.0) }' || fail "the briefing showed at $start s, before the cut scene played"
  case "$CALL" in
    call) grep -q 'step 0: tap call' "$tmp/stdout" || fail "the call was never answered" ;;
    nocall) grep -q 'step 0: tap call' "$tmp/stdout" && fail "a call was answered in a scene without one" ;;
  esac
fi
if grep -q '^error' "$tmp/log.txt"; then
  fail "errors in the log: $(grep -m3 '^error' "$tmp/log.txt")"
fi

read_key() {
  sqlite3 "$tmp/progress.db" "SELECT value FROM prefs WHERE key = '$1';"
}
coins=$(read_key Coins)
[ "$coins" = $((COINS_BEFORE + REWARD)) ] || fail "Coins is '$coins', expected $((COINS_BEFORE + REWARD))"
want_lock=$((LEVEL + 1 > last_level ? last_level : LEVEL + 1))
lock=$(read_key "$lock_key")
[ "$lock" = "$want_lock" ] || fail "$lock_key is '$lock', expected $want_lock"
successes=$(grep -c "\"event\":\"Success_$family[0-9]*\"" "$tmp/events.jsonl")
[ "$successes" = 1 ] || fail "$successes success events, expected one: $(grep -o 'Success_[A-Za-z]*[0-9]*' "$tmp/events.jsonl")"
grep -q "\"event\":\"Success_$family$LEVEL\"" "$tmp/events.jsonl" ||
  fail "no Success_$family$LEVEL event: $(grep -o 'Success_[A-Za-z]*[0-9]*' "$tmp/events.jsonl")"

# A stunt course is driven through every one of its checkpoints.
if [ "$MODE" = 3 ]; then
  course="$CONTENT/resources/Level$LEVEL.yaml"
  checkpoints=$(grep -c 'instance: parts/stunt_course/checkpoint.yaml' "$course")
  passed=$(grep -c ' checkpoint .* passed' "$tmp/stdout")
  [ "$passed" = "$checkpoints" ] || fail "$passed of the course's $checkpoints checkpoints passed"
fi

echo "PASS: $name: $(tail -n 1 "$tmp/stdout")"
