#!/usr/bin/env bash
# Soak of the saved progress store (not part of ./test; a few minutes).
#
#   tests/soak/store_soak.sh [ROUNDS] [BUILD_DIR]    (default 200, build/dev)
#
# Each round starts a process that writes K1..K40 = ROUND to one store, in
# order, and kills it with kill -9 at a random moment of those writes:
#   - even rounds: the real game, headless, with 40 --set options;
#   - odd rounds: rh_store_writer (tests/soak/store_writer.cpp), which says
#     after each write whether it returned saved.
# Then the store must open (no file moved aside), pass SQLite's integrity
# check, and have lost nothing: every write the writer said was saved is
# there, and for the game, whose writes follow one another, the keys that
# hold the round form a prefix K1..Kj (a later write can only have started
# once the earlier ones returned).
# Some rounds first give the store a harder time, as a player's disk might:
#   - round % 50 == 10: damaged bytes in the key index page (salvaged: every
#     value of the round before must survive, the damaged file kept aside);
#   - round % 50 == 20: another process holds the lock through the round
#     (writes are kept in memory, none may claim to be saved and be missing);
#   - round % 50 == 30: the folder and the file cannot be written (as the
#     user nobody when root): the saved values are read, nothing changes.
# The last line is the summary: `N rounds, L lost, C corrupt`.
set -u
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
rounds=${1:-200}
build=${2:-build/dev}
game=$build/app/rescuehero
writer=$build/tests/rh_store_writer
keys=40
[ -x "$game" ] && [ -x "$writer" ] || {
  echo "store_soak: build $build first (cmake --build --preset dev)" >&2
  exit 2
}
command -v python3 >/dev/null || {
  echo "store_soak: python3 is needed to check, lock and damage the store" >&2
  exit 2
}

tmp=$(mktemp -d)
chmod 755 "$tmp"
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
export XDG_CACHE_HOME="$tmp/cache"
data=$tmp/data
mkdir -p "$data"
lost=0
corrupt=0
killed_mid_write=0

as_player() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; else "$@"; fi
}

# check.py DB: "ok" and every key's value, or what is wrong with the file.
cat >"$tmp/check.py" <<'EOF'
import sqlite3, sys
try:
    db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
    verdict = db.execute("PRAGMA integrity_check").fetchall()
    if verdict != [("ok",)]:
        print("damaged", verdict[:3]); sys.exit(0)
    print("ok")
    for key, value in db.execute("SELECT key, value FROM prefs"):
        print(key, value)
except Exception as e:
    print("unreadable", e)
EOF
cat >"$tmp/lock.py" <<'EOF'
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=10)
db.execute("BEGIN IMMEDIATE")
print("locked", flush=True)
time.sleep(float(sys.argv[2]))
db.execute("COMMIT")
EOF
cat >"$tmp/damage.py" <<'EOF'
import sqlite3, sys
path = sys.argv[1]
db = sqlite3.connect(path)
db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
page_size = db.execute("PRAGMA page_size").fetchone()[0]
page = db.execute("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'").fetchone()[0]
db.close()
with open(path, "r+b") as f:
    f.seek((page - 1) * page_size)
    f.write(b"\xff\xff\x00\x07\x13")
EOF

# values: K<i> -> value of the store after the last round, from check.py.
declare -A before after
read_store() {  # fills `after` from the store; false when it is not ok
  after=()
  local verdict key value
  {
    read -r verdict
    while read -r key value; do after[$key]=$value; done
  } < <(python3 "$tmp/check.py" "$data/progress.db")
  [ "$verdict" = ok ]
}
asides() { ls "$data" | grep -cE 'corrupt-[0-9]+$' ; }

problem() {  # KIND MESSAGE
  echo "round $round: $2" >&2
  if [ "$1" = lost ]; then lost=$((lost + 1)); else corrupt=$((corrupt + 1)); fi
}

# A first round the soak starts from: every key at 0.
"$writer" write "$data" 0 "$keys" >/dev/null 2>&1
read_store || {
  echo "store_soak: the first store could not be made" >&2
  exit 1
}
for k in "${!after[@]}"; do before[$k]=${after[$k]}; done

for ((round = 1; round <= rounds; round++)); do
  setup=plain
  case $((round % 50)) in
  10) setup=damaged ;;
  20) setup=locked ;;
  30) setup=read-only ;;
  esac
  asides_before=$(asides)
  locker=
  if [ "$setup" = damaged ]; then
    python3 "$tmp/damage.py" "$data/progress.db" || problem corrupt "the store could not be damaged"
  elif [ "$setup" = locked ]; then
    python3 "$tmp/lock.py" "$data/progress.db" 3 >"$tmp/lock.out" &
    locker=$!
    for _ in $(seq 1 100); do grep -q locked "$tmp/lock.out" && break; sleep 0.05; done
  elif [ "$setup" = read-only ]; then
    chmod 555 "$data"
    chmod 444 "$data/progress.db"
  fi

  # The writes, killed at a random moment (0 to 0.3 s: about where they end).
  delay=$(printf "0.%03d" $((RANDOM % 300)))
  : >"$tmp/said"
  if ((round % 2 == 0)); then
    sets=()
    for ((i = 1; i <= keys; i++)); do sets+=(--set "K$i=$round"); done
    if [ "$setup" = read-only ]; then
      as_player "$game" --headless --data-dir "$data" --seconds 0 "${sets[@]}" >/dev/null 2>&1 </dev/null &
    else
      "$game" --headless --data-dir "$data" --seconds 0 "${sets[@]}" >/dev/null 2>&1 </dev/null &
    fi
  else
    if [ "$setup" = read-only ]; then
      as_player "$writer" write "$data" "$round" "$keys" >"$tmp/said" 2>/dev/null </dev/null &
    else
      "$writer" write "$data" "$round" "$keys" >"$tmp/said" 2>/dev/null </dev/null &
    fi
  fi
  pid=$!
  sleep "$delay"
  kill -9 "$pid" 2>/dev/null && killed=1 || killed=0
  wait "$pid" 2>/dev/null
  if [ -n "$locker" ]; then
    kill "$locker" 2>/dev/null
    wait "$locker" 2>/dev/null
  fi
  if [ "$setup" = read-only ]; then
    chmod 755 "$data"
    chmod 644 "$data/progress.db"
  fi

  # The store opens for the game as it is, with nothing moved aside...
  opened=$("$writer" read "$data" 2>"$tmp/read.err" | head -1)
  [ "$opened" = open ] || problem corrupt "the store does not open: $(head -2 "$tmp/read.err")"
  expected_asides=$asides_before
  [ "$setup" = damaged ] && expected_asides=$((asides_before + 1))
  [ "$(asides)" -eq "$expected_asides" ] ||
    problem corrupt "a store was moved aside ($(ls "$data" | tr '\n' ' ')): $(head -2 "$tmp/read.err")"
  # ... and is whole.
  if ! read_store; then
    problem corrupt "the store fails its integrity check"
    continue
  fi

  # Nothing that returned is lost.
  prefix_ended=0
  mid=0
  for ((i = 1; i <= keys; i++)); do
    k=K$i
    now=${after[$k]:-absent}
    if [ "$now" != "$round" ] && [ "$now" != "${before[$k]}" ]; then
      problem lost "$k is $now, neither this round's $round nor the earlier ${before[$k]}"
    fi
    if grep -qx "saved $k" "$tmp/said" && [ "$now" != "$round" ]; then
      problem lost "$k returned saved as $round but the store holds $now"
    fi
    if ((round % 2 == 0)); then  # the game: the keys of this round form a prefix
      if [ "$now" = "$round" ] && ((prefix_ended)) && [ "${before[$k]}" != "$round" ]; then
        problem lost "K$i holds this round's value after an earlier key that does not"
      fi
      [ "$now" != "$round" ] && prefix_ended=1
    fi
    [ "$now" = "$round" ] || mid=1
  done
  if [ "$setup" = read-only ]; then
    for ((i = 1; i <= keys; i++)); do
      [ "${after[K$i]:-absent}" = "${before[K$i]}" ] || problem corrupt "K$i changed in a store that cannot be written"
    done
  fi
  ((killed && mid)) && [ "$setup" = plain ] && killed_mid_write=$((killed_mid_write + 1))
  for k in "${!after[@]}"; do before[$k]=${after[$k]}; done
done

echo "store_soak: $killed_mid_write of $rounds rounds killed in the middle of their writes" >&2
echo "$rounds rounds, $lost lost, $corrupt corrupt"
[ "$lost" -eq 0 ] && [ "$corrupt" -eq 0 ]
