#!/usr/bin/env bash
# Saved progress when the disk does not play along, with the real binary:
#   - a data folder that cannot be written: the saved level is still played,
#     and --set is refused with status 2 and a line naming the store;
#   - a store another process keeps locked for longer than a write waits: the
#     --set value is kept and saved once the lock goes, before the run ends;
#     when the lock outlasts the run, status 2 and a line naming the value;
#   - a store with damaged bytes in its key index page: the saved level is
#     still played, every value is carried into a fresh store, and the damaged
#     file is kept as progress.db.corrupt-1.
# As root, the runs that need permissions to hold are made as the user nobody.
#
#   bash saved_progress.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: saved_progress.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: saved_progress.sh <rescuehero> <content-dir>}

source "$(dirname "$0")/../support/e2e.sh"
command -v python3 >/dev/null || fail "python3 is needed to lock and damage the store"
chmod 755 "$tmp"

failures=0
bad() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# as_player CMD...: runs CMD where permission bits hold (as nobody when root).
as_player() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"
  else
    "$@"
  fi
}

# game DATA [ARGS...]: a short headless run of City level 4's scene; stdout,
# stderr and the status in $tmp/out, $tmp/err, $status.
game() {
  local data=$1
  shift
  "$BIN" --headless --content "$CONTENT" --data-dir "$data" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
  status=$?
}
game_as_player() {
  local data=$1
  shift
  as_player "$BIN" --headless --content "$CONTENT" --data-dir "$data" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
  status=$?
}

# level_played WHAT DUMP: the dump shows the rescue manager on level 4.
level_played() {
  grep -q -E '^ *LevelCount: 4$' "$2" || bad "$1: the saved level 4 was not played ($(grep -m1 LevelCount "$2"))"
}

# stored DB KEY: the value of KEY in the store, read by another program.
stored() {
  python3 - "$1" "$2" <<'EOF'
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
row = db.execute("SELECT value FROM prefs WHERE key = ?", (sys.argv[2],)).fetchone()
print(row[0] if row else "absent")
EOF
}

# A store with the saved level and some coins in it.
saved_store() {
  game "$1" --set Mode=1 --set CurrentLevel=4 --set Coins=5 --seconds 0
  [ "$status" -eq 0 ] || fail "the store could not be made: $(tail -2 "$tmp/err")"
}

# --- a data folder that cannot be written --------------------------------------
ro="$tmp/read-only"
saved_store "$ro"
mkdir -m 777 "$tmp/out-ro"
chmod 555 "$ro"
chmod 444 "$ro/progress.db"
game_as_player "$ro" --scene KX_GamePlay --seconds 0.1 --dump "$tmp/out-ro/world.yaml" --at 0.05
if [ "$status" -ne 0 ]; then
  bad "read-only folder: a run without --set exited $status: $(tail -2 "$tmp/err")"
else
  level_played "read-only folder" "$tmp/out-ro/world.yaml"
  grep -q "progress.db cannot be written" "$tmp/err" || bad "read-only folder: nothing says the store cannot be written"
fi
game_as_player "$ro" --scene KX_GamePlay --seconds 0.1 --set Coins=8
last=$(tail -n 1 "$tmp/err")
if [ "$status" -ne 2 ]; then
  bad "read-only folder: --set exited $status, expected 2"
elif ! echo "$last" | grep -q "^rescuehero: --set Coins=8 cannot be saved: .*$ro/progress.db is read-only$"; then
  bad "read-only folder: the last line does not name the store: $last"
fi
chmod 755 "$ro"
chmod 644 "$ro/progress.db"
[ "$(stored "$ro/progress.db" Coins)" = 5 ] || bad "read-only folder: the store changed"

# --- a store another process keeps locked ------------------------------------------
# hold_lock DB SECONDS: holds the write lock for SECONDS; prints "locked" once held.
hold_lock() {
  python3 - "$1" "$2" <<'EOF' &
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=10)
db.execute("BEGIN IMMEDIATE")
print("locked", flush=True)
time.sleep(float(sys.argv[2]))
db.execute("COMMIT")
EOF
  locker=$!
}
wait_for_lock() {  # FILE: waits until the locker said "locked"
  for _ in $(seq 1 100); do
    grep -q locked "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "the lock was not taken"
}

locked="$tmp/locked"
saved_store "$locked"
# Held for 4 s: the write waits 2 s, is kept, and is saved once the lock goes
# (by a later try in the run or at its end, which waits up to 5 s).
hold_lock "$locked/progress.db" 4 >"$tmp/lock1"
wait_for_lock "$tmp/lock1"
game "$locked" --set Coins=8 --seconds 3
wait "$locker"
if [ "$status" -ne 0 ]; then
  bad "lock for 4 s: exit $status, expected 0: $(tail -2 "$tmp/err")"
else
  grep -q "write 'Coins' = 8 waits: .*database is locked" "$tmp/err" ||
    bad "lock for 4 s: the waiting write was not reported: $(grep -m2 'progress store' "$tmp/err")"
  [ "$(stored "$locked/progress.db" Coins)" = 8 ] || bad "lock for 4 s: Coins is $(stored "$locked/progress.db" Coins), expected 8"
fi

# Held past the end of the run: status 2 and a line naming the value and the store.
hold_lock "$locked/progress.db" 12 >"$tmp/lock2"
wait_for_lock "$tmp/lock2"
game "$locked" --set Coins=9 --seconds 0.1
kill "$locker" 2>/dev/null
wait "$locker" 2>/dev/null
last=$(tail -n 1 "$tmp/err")
if [ "$status" -ne 2 ]; then
  bad "lock past the end: exit $status, expected 2"
elif ! echo "$last" | grep -q "^rescuehero: saved progress lost: 1 value could not be saved to $locked/progress.db (database is locked): 'Coins' = 9$"; then
  bad "lock past the end: the last line does not name the store and the value: $last"
fi
[ "$(stored "$locked/progress.db" Coins)" = 8 ] || bad "lock past the end: the store changed"

# --- damaged bytes in the key index page -------------------------------------------
damaged="$tmp/damaged"
saved_store "$damaged"
python3 - "$damaged/progress.db" <<'EOF' || fail "the store could not be damaged"
import sqlite3, sys
path = sys.argv[1]
db = sqlite3.connect(path)
page_size = db.execute("PRAGMA page_size").fetchone()[0]
page = db.execute("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'").fetchone()[0]
db.close()
with open(path, "r+b") as f:
    f.seek((page - 1) * page_size)
    f.write(b"\xff\xff\x00\x07\x13")
EOF
cp "$damaged/progress.db" "$tmp/damaged-copy.db"
game "$damaged" --scene KX_GamePlay --seconds 0.1 --dump "$tmp/damaged-world.yaml" --at 0.05
if [ "$status" -ne 0 ]; then
  bad "damaged index: exit $status: $(tail -2 "$tmp/err")"
else
  level_played "damaged index" "$tmp/damaged-world.yaml"
  grep -q "moved aside to $damaged/progress.db.corrupt-1, 3 values carried into a fresh store" "$tmp/err" ||
    bad "damaged index: no line says the values were carried over: $(grep -m2 'progress store' "$tmp/err")"
  cmp -s "$tmp/damaged-copy.db" "$damaged/progress.db.corrupt-1" || bad "damaged index: the damaged file was not kept as it was"
  [ "$(stored "$damaged/progress.db" Coins)" = 5 ] || bad "damaged index: Coins is $(stored "$damaged/progress.db" Coins), expected 5"
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS: saved progress is read from a store that cannot be written, waits out a lock, and survives a damaged index"
