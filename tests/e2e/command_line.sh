#!/usr/bin/env bash
# The command line: each bad argument, and each input timeline that cannot be
# played, ends the run with status 2 and exactly one line on standard error; a
# dump that cannot be written ends it with status 2; --help prints the usage
# and succeeds.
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
rejects "--draw-shots-only without --fixed-frames" --data-dir "$data" --draw-shots-only \
  --screenshot "$tmp/shot.png" --at 1
rejects "--draw-shots-only without a screenshot" --data-dir "$data" --fixed-frames --draw-shots-only
rejects "--watch without a window" --headless --data-dir "$data" --watch
rejects "--screenshot-on-reload without --watch" --data-dir "$data" --screenshot-on-reload "$tmp/shots"
rejects "an input file that does not exist" --headless --content "$CONTENT" --data-dir "$data" \
  --scene KX_GamePlay --seconds 1 --input /nonexistent.yaml

# Input timelines that cannot be played: refused before the game starts, with
# a line that says why (and where, when a line of the file is at fault).
mkdir -p "$tmp/a-folder.yaml"
printf -- '- {at: 0.5, tap: KX_GameManager.skip}\n- {at: .nan, tap: KX_GameManager.skip}\n' >"$tmp/nan.yaml"
printf -- '- {at: .inf, key: space, for: 1}\n' >"$tmp/inf.yaml"
printf -- '- {at: -0.5, key: space, for: 1}\n' >"$tmp/negative.yaml"
printf -- '- {at: 1, key: space, for: .nan}\n' >"$tmp/nan-for.yaml"
printf -- '- {at: 1, joystick: [.nan, 0], for: 1}\n' >"$tmp/nan-stick.yaml"
head -c 100000 /dev/zero | tr '\0' '[' >"$tmp/deep-flow.yaml"
for i in $(seq 0 600); do printf '%*s- \n' "$i" ''; done >"$tmp/deep-block.yaml"
# timeline_refused WHAT FILE PATTERN: refused (one line, status 2) with a line matching PATTERN.
timeline_refused() {
  rejects "$1" --headless --data-dir "$data" --seconds 1 --input "$2"
  grep -q -E -- "$3" "$tmp/err" || bad "$1: the message does not say '$3': $(cat "$tmp/err")"
}
timeline_refused "an input file that is a folder" "$tmp/a-folder.yaml" "a-folder.yaml' is a directory"
timeline_refused "an event at .nan" "$tmp/nan.yaml" "nan.yaml:2: 'at' must be a finite number"
timeline_refused "an event at .inf" "$tmp/inf.yaml" "inf.yaml:1: 'at' must be a finite number"
timeline_refused "an event before the start" "$tmp/negative.yaml" "negative.yaml:1: 'at' must be .* >= 0"
timeline_refused "a hold for .nan" "$tmp/nan-for.yaml" "nan-for.yaml:1: 'for' must be a finite number"
timeline_refused "a joystick at .nan" "$tmp/nan-stick.yaml" "nan-stick.yaml:1: 'joystick' needs finite numbers"
timeline_refused "brackets nested 100000 deep" "$tmp/deep-flow.yaml" "deep-flow.yaml:1: too deeply nested"
timeline_refused "lists nested 600 deep" "$tmp/deep-block.yaml" "deep-block.yaml:[0-9]+: too deeply nested"

# A dump that cannot be written ends the run with status 2 and a last line
# naming the file and the reason.
"$BIN" --headless --content "$CONTENT" --data-dir "$data" --seconds 0.5 --dump /dev/full --at 0.1 \
  >"$tmp/out" 2>"$tmp/err" </dev/null
status=$?
if [ "$status" -ne 2 ]; then
  bad "a dump to /dev/full: exit $status, expected 2"
elif ! tail -n 1 "$tmp/err" | grep -q "^rescuehero: cannot write the dump '/dev/full': No space left on device$"; then
  bad "a dump to /dev/full: the last line on stderr does not name the file and the reason: $(tail -n 2 "$tmp/err")"
fi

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
echo "PASS: bad arguments, input files that cannot be played and dumps that cannot be written are refused with status 2; --help succeeds"
