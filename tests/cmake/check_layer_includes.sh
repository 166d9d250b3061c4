#!/usr/bin/env bash
# The engine's layer check (cmake/check_layer_includes.cmake) over made-up
# files: each case writes one file into a scratch engine/ and runs the check
# for its layer, which must pass, or fail naming the file, the line and the
# include that goes against the order.
#
#   bash check_layer_includes.sh <cmake> <check_layer_includes.cmake>
set -u
CMAKE=${1:?usage: check_layer_includes.sh <cmake> <check_layer_includes.cmake>}
CHECK=${2:?usage: check_layer_includes.sh <cmake> <check_layer_includes.cmake>}

source "$(dirname "$0")/../support/e2e.sh"

# check NAME LAYER PUBLIC PRIVATE FILE TEXT EXPECTED
#   FILE is relative to the scratch root, TEXT its lines (printf %b);
#   EXPECTED is "pass", or the text the failure must print.
check() {
  local name=$1 layer=$2 public=$3 private=$4 file=$5 text=$6 expected=$7
  local root="$tmp/$name"
  mkdir -p "$root/$(dirname "$file")"
  printf '%b' "$text" >"$root/$file"
  local out status=0
  out=$("$CMAKE" -DROOT="$root" -DLAYER="$layer" -DPUBLIC="$public" -DPRIVATE="$private" \
    -DSTAMP="$root/checked" -P "$CHECK" 2>&1) || status=$?
  if [ "$expected" = pass ]; then
    [ "$status" -eq 0 ] || fail "$name: expected to pass, exit $status: $out"
    [ -f "$root/checked" ] || fail "$name: passed without touching the stamp"
  else
    [ "$status" -ne 0 ] || fail "$name: expected to fail with '$expected', passed"
    [ ! -f "$root/checked" ] || fail "$name: failed but touched the stamp"
    case "$out" in
      *"$expected"*) ;;
      *) fail "$name: expected '$expected' in: $out" ;;
    esac
  fi
}

check own_layer ui core "" engine/ui/a.cpp \
  '#include "engine/ui/a.h"\n\n#include "engine/ui/b.h"\n' pass
check public_layer render core,scene,ui "" engine/render/a.h \
  '#pragma once\n#include "engine/ui/draw_list.h"\n' pass
check private_layer_in_a_source nav core physics engine/nav/a.cpp \
  '#include "engine/nav/a.h"\n#include "engine/physics/collider.h"\n' pass
check private_layer_in_a_header nav core physics engine/nav/a.h \
  '#pragma once\n#include "engine/core/world.h"\n#include "engine/physics/collider.h"\n' \
  'engine/nav/a.h:3: error: "engine/physics/collider.h": engine/nav links physics privately'
check layer_above ui core "" engine/ui/a.cpp \
  '#include "engine/ui/a.h"\n\n#include "engine/render/camera.h"\n' \
  'engine/ui/a.cpp:3: error: "engine/render/camera.h": engine/ui may include only core'
check layer_beside physics core "" engine/physics/a.cpp \
  '#include "engine/ui/touch_controls.h"\n' \
  'engine/physics/a.cpp:1: error: "engine/ui/touch_controls.h"'
check nested_folder control core,physics,ui anim engine/control/cars/a.cpp \
  '#include "engine/render/camera.h"\n' \
  'engine/control/cars/a.cpp:1: error: "engine/render/camera.h"'
check angle_brackets_and_spaces ui core "" engine/ui/a.cpp \
  '  #  include <engine/render/camera.h>\n' \
  'engine/ui/a.cpp:1: error: "engine/render/camera.h"'
check the_game ui core "" engine/ui/a.h \
  '#include "game/rescue/kx_game_manager.h"\n' \
  'engine/ui/a.h:1: error: "game/rescue/kx_game_manager.h": engine/ never includes game/'
check the_umbrella ui core "" engine/ui/a.cpp \
  '#include "engine/register_types.h"\n' \
  'engine/ui/a.cpp:1: error: "engine/register_types.h"'
check commented_out ui core "" engine/ui/a.cpp \
  '// #include "engine/render/camera.h"\n' pass
check umbrella_sees_every_layer engine core,render,platform "" engine/register_types.cpp \
  '#include "engine/register_types.h"\n#include "engine/platform/window.h"\n#include "engine/render/camera.h"\n' pass
check umbrella_never_the_game engine core "" engine/register_types.cpp \
  '#include "app/game_app.h"\n' \
  'engine/register_types.cpp:1: error: "app/game_app.h": engine/ never includes app/'
