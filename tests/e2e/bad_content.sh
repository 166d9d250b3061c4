#!/usr/bin/env bash
# Bad content, one fault a case, in a copy of the shipped content: --check-data
# prints exactly that one problem (`file:line: message`) and exits 1; a start
# in the scene it breaks exits 2 with a last line on stderr that names the
# file and the reason, a fault that leaves the scene loadable does not stop
# the game; and nothing aborts or hangs (a FIFO is never waited on).
#
#   bash bad_content.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: bad_content.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: bad_content.sh <rescuehero> <content-dir>}

source "$(dirname "$0")/../support/e2e.sh"

failures=0
bad() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The breaks, run inside a fresh copy of the content (its folder is the
# working folder; ../outside is a folder beside it).
nested_children() {
  python3 -c "import sys; n=int(sys.argv[1]); print('objects: [' + ''.join('{name: N%d, children: [' % i for i in range(n)) + '{name: Leaf}' + ']}' * n + ']')" "$1"
}
gltf_with_buffer() {
  python3 - "$1" <<'PY'
import json, sys
model = json.load(open("models/traffic_cone.gltf"))
model["buffers"][0]["uri"] = sys.argv[1]
json.dump(model, open("models/traffic_cone.gltf", "w"))
PY
}

# case NAME BREAK PROBLEM START_ARGS STATUS LAST_LINE
#   PROBLEM: the one line --check-data prints (an extended regex);
#   START_ARGS: the headless start's own arguments; STATUS: its exit status;
#   LAST_LINE: a regex its last line on stderr matches ('' for any).
case_() {
  local name=$1 break=$2 problem=$3 start=$4 status=$5 last=$6
  local copy="$tmp/$name/content"
  mkdir -p "$copy" "$tmp/$name/outside"
  cp -R "$CONTENT/." "$copy"
  (cd "$copy" && eval "$break") || { bad "$name: the break failed"; return; }

  timeout 60 "$BIN" --check-data --content "$copy" >"$tmp/$name/check.out" 2>"$tmp/$name/check.err"
  local got=$?
  if [ "$got" -ne 1 ]; then
    bad "$name: --check-data exit $got, expected 1: $(head -3 "$tmp/$name/check.out" "$tmp/$name/check.err")"
  elif [ "$(wc -l <"$tmp/$name/check.out")" -ne 1 ] || ! grep -q -E -- "^$problem\$" "$tmp/$name/check.out"; then
    bad "$name: --check-data does not print the one line '$problem':
$(head -5 "$tmp/$name/check.out")"
  fi

  # shellcheck disable=SC2086  # START_ARGS is a list of arguments
  timeout 60 "$BIN" --headless --content "$copy" --data-dir "$tmp/$name/data" $start \
    >"$tmp/$name/start.out" 2>"$tmp/$name/start.err" </dev/null
  got=$?
  if [ "$got" -ne "$status" ]; then
    bad "$name: the start exits $got, expected $status: $(tail -n 3 "$tmp/$name/start.err")"
  elif [ -n "$last" ] && ! tail -n 1 "$tmp/$name/start.err" | grep -q -E -- "$last"; then
    bad "$name: the start's last line on stderr does not say '$last': $(tail -n 2 "$tmp/$name/start.err")"
  fi
}

list='content/scenes/scenes\.yaml'
gameplay='--scene KX_GamePlay --seconds 0.2'
splash='--scene Splash --seconds 0.1'
cannot_load="^rescuehero: scene 'KX_GamePlay' cannot be loaded: "

case_ scene-file-dot "sed -i 's/file: gameplay.yaml/file: \".\"/' scenes/scenes.yaml" \
  "$list:7: scene 'KX_GamePlay': content path '\.' is a folder, not a file" \
  "$gameplay" 2 "$cannot_load$list:7: .*'\.' is a folder, not a file\$"
case_ scene-file-dotdot "sed -i 's/file: gameplay.yaml/file: \"..\"/' scenes/scenes.yaml" \
  "$list:7: scene 'KX_GamePlay': content path '\.\.' is a folder, not a file" \
  "$gameplay" 2 "$cannot_load$list:7: .*'\.\.' is a folder, not a file\$"
case_ scene-file-map "sed -i 's/file: gameplay.yaml/file: {a: 1}/' scenes/scenes.yaml" \
  "$list:7: scene 'KX_GamePlay': the file is a path to a scene file, relative to scenes/" \
  "$gameplay" 2 "$cannot_load$list:7: "
case_ scene-list-scalar "printf 'garbage \\377\\376 more\\n' >scenes/scenes.yaml" \
  "$list:1: expected a 'scenes' list" \
  "--seconds 0.1" 2 "^rescuehero: no scenes could be loaded from .*: $list:1: expected a 'scenes' list\$"
case_ scene-file-fifo "rm scenes/gameplay.yaml && mkfifo scenes/gameplay.yaml" \
  "$list:7: scene 'KX_GamePlay': content path 'gameplay.yaml' is not a regular file" \
  "$gameplay" 2 "${cannot_load}.*'gameplay.yaml' is not a regular file\$"
case_ scene-file-missing "rm scenes/gameplay.yaml" \
  "$list:7: scene 'KX_GamePlay': no scene file 'gameplay.yaml'" \
  "$gameplay" 2 "${cannot_load}.*no scene file 'gameplay.yaml'\$"
case_ scene-file-out-of-the-root \
  "mv scenes/gameplay.yaml ../outside/ && sed -i 's|file: gameplay.yaml|file: ../../outside/gameplay.yaml|' scenes/scenes.yaml" \
  "$list:7: scene 'KX_GamePlay': content path '\.\./\.\./outside/gameplay\.yaml' leads out of the content root" \
  "$gameplay" 2 "${cannot_load}.*leads out of the content root\$"
case_ scene-does-not-parse "printf 'objects: [\\n' >scenes/gameplay.yaml" \
  "content/scenes/gameplay\.yaml:2: end of sequence flow not found" \
  "$gameplay" 2 "${cannot_load}content/scenes/gameplay\.yaml:2: end of sequence flow not found\$"
case_ five-hundred-nested-children "nested_children 500 >scenes/gameplay.yaml" \
  "content/scenes/gameplay\.yaml:1: nested too deeply: lists and maps more than 499 levels deep" \
  "$gameplay" 2 "${cannot_load}content/scenes/gameplay\.yaml:1: nested too deeply"
case_ sprite-out-of-the-root \
  "touch ../outside/picture.png && sed -i 's|soundOn: {file: \"../sprites/soundOn.png\"}|soundOn: {file: \"../../outside/picture.png\"}|' assets/assets.yaml" \
  "content/assets/assets\.yaml:[0-9]+: asset path '\.\./\.\./outside/picture\.png' leads out of the content root" \
  "$splash" 0 ""
case_ sprite-is-a-device "sed -i 's|soundOn: {file: \"../sprites/soundOn.png\"}|soundOn: {file: /dev/zero}|' assets/assets.yaml" \
  "content/assets/assets\.yaml:[0-9]+: asset path '/dev/zero' leads out of the content root" \
  "$splash" 0 ""
# The buffer is never opened: nothing about /etc/passwd (its size) is told.
case_ model-buffer-out-of-the-root "gltf_with_buffer ../../../../../../../../etc/passwd" \
  "content/assets/assets\.yaml:[0-9]+: model 'TrafficCone': '\.\./models/traffic_cone\.gltf': buffer or image '(\.\./)+etc/passwd' leads out of the content root" \
  "$splash" 0 ""
# A scene loaded later than the start: past the notice, the splash moves on
# to the menu, whose file does not parse.
printf -- '- {at: 0.5, tap: LoadSplash.MainMenu}\n' >"$tmp/continue.yaml"
case_ later-scene-does-not-parse "printf 'objects: [\\n' >scenes/main_menu.yaml" \
  "content/scenes/main_menu\.yaml:2: end of sequence flow not found" \
  "--scene Splash --input $tmp/continue.yaml --seconds 10" 2 \
  "^rescuehero: scene 'KX_MainMenu' cannot be loaded: content/scenes/main_menu\.yaml:2: end of sequence flow not found\$"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: each fault of content is one problem of --check-data (exit 1); a scene that cannot be read ends the start with status 2 naming the file; nothing hangs"
