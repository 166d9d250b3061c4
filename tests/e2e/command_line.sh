#!/usr/bin/env bash
# The command line: each bad argument ends the run with status 2 and exactly
# one line on standard error; --help prints the usage and succeeds.
#
#   bash command_line.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: command_line.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: command_line.sh <rescuehero> <content-dir>}

source "$(dirname "$0")/../support/e2e.sh"

failures=0
bad() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# rejects WHAT ARGS...: the run must exit 2 with exactly one line on stderr.
rejects() {
  local what=$1
  shift
  "$BIN" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
  local status=$?
  local lines
  lines=$(wc -l <"$tmp/err")
  if [ "$status" -ne 2 ]; then
    bad "$what: exit $status, expected 2 (rescuehero $*)"
  elif [ "$lines" -ne 1 ] || [ ! -s "$tmp/err" ]; then
    bad "$what: $lines lines on stderr, expected exactly 1 (rescuehero $*):
$(cat "$tmp/err")"
  fi
}

data="$tmp/data"
rejects "unknown option" --bogus
rejects "seconds that are not a number" --headless --data-dir "$data" --seconds x
rejects "--set without a value" --headless --data-dir "$data" --set Coins
rejects "--cache-dir without a value" --headless --data-dir "$data" --cache-dir
rejects "--dump without --at" --headless --data-dir "$data" --dump "$tmp/world.yaml"
rejects "--frame-stats without a window" --headless --data-dir "$data" --frame-stats
rejects "--fixed-frames without a window" --headless --data-dir "$data" --fixed-frames
rejects "--watch without a window" --headless --data-dir "$data" --watch
rejects "--screenshot-on-reload without --watch" --data-dir "$data" --screenshot-on-reload "$tmp/shots"
rejects "an input file that does not exist" --headless --content "$CONTENT" --data-dir "$data" \
  --scene KX_GamePlay --seconds 1 --input /nonexistent.yaml

# --help: status 0 and the usage on stdout.
"$BIN" --help >"$tmp/out" 2>"$tmp/err"
status=$?
if [ "$status" -ne 0 ]; then
  bad "--help: exit $status, expected 0"
elif ! grep -q -- '--check-data' "$tmp/out" || ! grep -q -- '--frame-stats' "$tmp/out" ||
  ! grep -q -- '--cache-dir' "$tmp/out" || ! grep -q -- '--watch' "$tmp/out"; then
  bad "--help: the usage on stdout does not list the options: $(head -3 "$tmp/out")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS: bad arguments are refused with one line and status 2; --help succeeds"
