#!/usr/bin/env bash
# The game's look, compared with reference pictures: every screen of the
# front end and the gameplay scene in a window on a virtual X display (Xvfb,
# Mesa's software GL), one screenshot per case below, each compared with tests/reference/NAME.png by
# tools/compare_png.py (cells of 8x8 pixels, a tolerance for the small
# differences of a windowed run: timer digits, a frame more or less of
# motion). A missing world, a missing model or interface, a wrong camera or
# wrong colours differ by far more.
#
#   bash look_screenshots.sh <path-to-rescuehero> <content-dir> [K/N]
#
# With K/N only every N-th case from the K-th on is taken, so that N runs
# share the cases out over a machine's cores.
#
# RH_UPDATE_REFERENCE=1 writes the references instead of comparing (after a
# deliberate change of the look; look at the pictures before committing them).
set -u
BIN=${1:?usage: look_screenshots.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: look_screenshots.sh <rescuehero> <content-dir>}
PART=${3:-1/1}
part=${PART%/*} parts=${PART#*/}
HERE=$(cd "$(dirname "$0")" && pwd)
REFERENCE="$HERE/../reference"
COMPARE="$HERE/../../tools/compare_png.py"

source "$(dirname "$0")/../support/e2e.sh"
skip_without xvfb-run python3
failures=0

# Input timelines: one tap each.
timeline() { echo "- {at: 1.0, tap: $2}" >"$tmp/$1.yaml"; }
timeline settings Canvas/MenuPanel/SettingsButton
timeline exit Canvas/MenuPanel/ExitButton
timeline rate Canvas/MenuPanel/RateButton
timeline city CityMode
timeline jungle JungleMode
timeline stunt StuntMode
timeline next_vehicle KX_Cars_Selection.NextModleBtn
# Leave the cut scene and confirm the briefing: the level is in play at 1 s.
cat >"$tmp/start.yaml" <<'EOF'
- {at: 0.5, tap: KX_GameManager.skip}
- {at: 1.0, tap: KX_GameManager.GamePlay}
EOF

# names | scene | saved progress | input timeline, or @autoplay for the bot |
# screenshot times (s), one per name: a run can take several. "GM_FPS_D=1"
# opens the main menu without its timed loading overlay. The exit dialog's
# advert closes itself 2 s after the tap. Every run plays in fixed frames
# (--fixed-frames) in a 640x360 window, so a moment comes at the same time on
# any machine, and draws only the frames it keeps (--draw-shots-only): the showrooms' turn, the banner's pictures, and at 20 s the
# bot's hero holding the heart-pump button on City level 1. In Stunt mode:
# the diving intro's robot falling from the helicopter, the pick of three
# cars, and in one run the bot's car in the air over the mega ramp's jump
# with the hero spinning on the roof, then the finish's celebration.
CASES="
splash_privacy|Splash|||1.5
menu_loading|KX_MainMenu|||2
main_menu|KX_MainMenu|GM_FPS_D=1 Coins=5400||2
settings|KX_MainMenu|GM_FPS_D=1|settings|2
exit_dialog|KX_MainMenu|GM_FPS_D=1|exit|3.5
rate_us|KX_MainMenu|GM_FPS_D=1|rate|2
mode_choice|ModeLevelSelection|||0.8
city_levels|ModeLevelSelection|LevelLock=3|city|2
jungle_levels|ModeLevelSelection||jungle|2
stunt_levels|ModeLevelSelection||stunt|2
ambulance_shop|VehicleSelection|Mode=1 Coins=5000||3
ambulance_locked|VehicleSelection|Mode=1 Coins=5000|next_vehicle|3
stunt_car_shop|VehicleSelection|Mode=3 Coins=5000||3
city_cutscene|KX_GamePlay|Mode=1 CurrentLevel=4||3
city_drive|KX_GamePlay|Mode=1 CurrentLevel=4|start|4
city_on_foot|KX_GamePlay|Mode=1 CurrentLevel=1|start|6
jungle_drive|KX_GamePlay|Mode=2 CurrentLevel2=1|start|4
city_heart_pump|KX_GamePlay|Mode=1 CurrentLevel=1|@autoplay|20
stunt_diving|KX_GamePlay|Mode=3 CurrentLevel3=0||7
stunt_car_choice|KX_GamePlay|Mode=3 CurrentLevel3=1||1.5
stunt_jump stunt_finish|KX_GamePlay|Mode=3 CurrentLevel3=2|@autoplay|13.3 19
"

# The system GL and desktop-bus libraries keep allocations until exit; leaks
# of our own code are checked by every headless run.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"

shoot() {  # names, scene, settings, timeline, times -> $tmp/NAME.png for each name
  local names=($1) scene=$2 settings=$3 timeline=$4 times=($5) args=() i run=${1%% *}
  for kv in $settings; do args+=(--set "$kv"); done
  if [ "$timeline" = "@autoplay" ]; then
    args+=(--autoplay)
  elif [ -n "$timeline" ]; then
    args+=(--input "$tmp/$timeline.yaml")
  fi
  for i in "${!names[@]}"; do args+=(--screenshot "$tmp/${names[$i]}.png" --at "${times[$i]}"); done
  shots_in_window --content "$CONTENT" --scene "$scene" "${args[@]}" \
    --data-dir "$tmp/data-$run" --seconds "$(python3 -c "print(${times[-1]} + 0.5)")" \
    >"$tmp/$run.stdout" 2>"$tmp/$run.stderr"
  local status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL $1: rescuehero exited with $status: $(grep -v -e XDG_RUNTIME_DIR -e ALSA "$tmp/$run.stderr" | tail -3)"
    return 1
  fi
}

index=0
while IFS='|' read -r names scene settings timeline times; do
  [ -n "$names" ] || continue
  index=$((index + 1))
  [ $(((index - 1) % parts)) -eq $((part - 1)) ] || continue
  shoot "$names" "$scene" "$settings" "$timeline" "$times" || { failures=$((failures + 1)); continue; }
  for name in $names; do
    if [ ! -s "$tmp/$name.png" ]; then
      echo "FAIL $name: no screenshot"
      failures=$((failures + 1))
      continue
    fi
    check_against_reference "$tmp/$name.png" "$REFERENCE/$name.png" || failures=$((failures + 1))
  done
done <<<"$CASES"

# The comparison must tell different pictures apart: the city's cut scene is
# not the jungle in play.
if [ "${RH_UPDATE_REFERENCE:-0}" != 1 ] && [ -s "$tmp/city_cutscene.png" ] && [ -f "$REFERENCE/jungle_drive.png" ]; then
  if result=$(python3 "$COMPARE" "$tmp/city_cutscene.png" "$REFERENCE/jungle_drive.png"); then
    echo "FAIL the comparison does not tell the city from the jungle: $result"
    failures=$((failures + 1))
  fi
fi

[ "$failures" -eq 0 ] || { echo "FAIL: $failures case(s)"; exit 1; }
echo "PASS: every screenshot matches its reference"
