#!/usr/bin/env bash
# A scripted input timeline on City level 4: tapping the skip button leaves
# the cut scene for the instruction panel, and tapping the panel's confirm
# button starts play: the ambulance is created, the level timer runs and the
# game runs at real speed.
#
#   bash input_timeline.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: input_timeline.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: input_timeline.sh <rescuehero> <content-dir>}

source "$(dirname "$0")/../support/e2e.sh"

cat >"$tmp/input.yaml" <<'EOF'
- {at: 0.5, tap: KX_GameManager.skip}
- {at: 1.0, tap: KX_GameManager.GamePlay}
EOF

data="$tmp/data"
"$BIN" --headless --content "$CONTENT" --data-dir "$data" --scene KX_GamePlay \
  --set Mode=1 --set CurrentLevel=4 --input "$tmp/input.yaml" --seconds 2 \
  --dump "$tmp/before.yaml" --at 0.25 --dump "$tmp/panel.yaml" --at 0.75 --dump "$tmp/play.yaml" --at 1.5 \
  >"$tmp/stdout" 2>"$tmp/stderr"
status=$?
[ "$status" -eq 0 ] || fail "rescuehero exited with $status: $(head -3 "$tmp/stderr")"
if grep -q '^error' "$data/log.txt"; then
  fail "errors in the log: $(grep -m3 '^error' "$data/log.txt")"
fi
for dump in before panel play; do
  [ -s "$tmp/$dump.yaml" ] || fail "the dump '$dump' was not written"
done

value() {  # DUMP KEY: the first `KEY: value` of the dump
  grep -m1 -E "^ *$2: " "$tmp/$1.yaml" | sed -E "s/^ *$2: //"
}
active() {  # DUMP OBJECT: active_in_scene of the object named OBJECT
  grep -A4 -E "^ *- name: $2\$" "$tmp/$1.yaml" | grep -m1 'active_in_scene:' | sed -E 's/^ *active_in_scene: //'
}
vehicles() {  # DUMP: number of objects tagged "Vehicle"
  grep -c -E '^ *tag: Vehicle$' "$tmp/$1.yaml"
}
expect() {  # DUMP WHAT GOT WANT
  [ "$3" = "$4" ] || fail "at the '$1' dump: $2 is '$3', expected '$4'"
}

# Before any tap: the cut scene plays at twice real speed, nothing is driven yet.
expect before "time_scale" "$(value before time_scale)" 2
expect before "InstructionPannel active" "$(active before InstructionPannel)" false
expect before "objects tagged Vehicle" "$(vehicles before)" 0
expect before "TimeCount" "$(value before TimeCount)" false

# After the skip: the instruction panel is up at real speed; play has not started.
expect panel "time_scale" "$(value panel time_scale)" 1
expect panel "InstructionPannel active" "$(active panel InstructionPannel)" true
expect panel "skipbutton active" "$(active panel skipbutton)" false
expect panel "objects tagged Vehicle" "$(vehicles panel)" 0
expect panel "TimeCount" "$(value panel TimeCount)" false

# After the confirm: play has started in the ambulance.
expect play "time_scale" "$(value play time_scale)" 1
expect play "InstructionPannel active" "$(active play InstructionPannel)" false
expect play "objects tagged Vehicle" "$(vehicles play)" 1
expect play "TimeCount" "$(value play TimeCount)" true
expect play "VehicleCanvas active" "$(active play VehicleCanvas)" true

echo "PASS: the input timeline skips the cut scene and starts play on City level 4"
