#!/usr/bin/env bash
# The navigation mesh kept in the cache folder by the real binary on the
# gameplay scene: the first start builds it and writes it, the next loads it;
# the folder is --cache-dir, else $XDG_CACHE_HOME/rescuehero (absolute only),
# else ~/.cache/rescuehero; a damaged file is built anew and replaced; a
# folder that cannot be written still lets the game start. Never an error in
# the log.
#
#   bash nav_cache.sh <path-to-rescuehero> <content-dir>
set -u
BIN=${1:?usage: nav_cache.sh <rescuehero> <content-dir>}
CONTENT=${2:?usage: nav_cache.sh <rescuehero> <content-dir>}

source "$(dirname "$0")/../support/e2e.sh"

# start NAME ARGS...: a short headless start of the gameplay scene; its log in $tmp/NAME/log.txt.
start() {
  local name=$1
  shift
  mkdir -p "$tmp/$name"
  "$BIN" --headless --content "$CONTENT" --data-dir "$tmp/$name" --scene KX_GamePlay --seconds 0.1 "$@" \
    >"$tmp/$name/stdout" 2>"$tmp/$name/stderr"
  local status=$?
  [ "$status" -eq 0 ] || fail "$name: rescuehero exited with $status: $(head -3 "$tmp/$name/stderr")"
  if grep -q '^error' "$tmp/$name/log.txt"; then
    fail "$name: errors in the log: $(grep -m3 '^error' "$tmp/$name/log.txt")"
  fi
}
# logged NAME TEXT: the run's log has a line with TEXT.
logged() {
  grep -q -F -- "$2" "$tmp/$1/log.txt" || fail "$1: no '$2' in the log: $(grep -m2 'navigation mesh' "$tmp/$1/log.txt")"
}
# one_mesh_file DIR: DIR/navmesh holds exactly one mesh file; prints it.
one_mesh_file() {
  local files
  files=$(find "$1/navmesh" -maxdepth 1 -type f 2>/dev/null)
  [ "$(wc -l <<<"$files")" -eq 1 ] && [ -n "$files" ] || fail "not one file in $1/navmesh: '$files'"
  echo "$files"
}

cache="$tmp/given"
start cold --cache-dir "$cache"
logged cold "polygons (built)"
file=$(one_mesh_file "$cache") || exit 1
good=$(cksum <"$file")

start warm --cache-dir "$cache"
logged warm "polygons (from cache)"

# A file cut short: ignored, built again, written whole again.
head -c 1000 "$file" >"$file.cut" && mv "$file.cut" "$file"
start damaged --cache-dir "$cache"
logged damaged "ignoring the cache file"
logged damaged "polygons (built)"
[ "$(cksum <"$file")" = "$good" ] || fail "damaged: the file was not written anew"

# The default folders.
XDG_CACHE_HOME="$tmp/xdg" start xdg
logged xdg "polygons (built)"
one_mesh_file "$tmp/xdg/rescuehero" >/dev/null || exit 1
mkdir -p "$tmp/home"
XDG_CACHE_HOME=relative HOME="$tmp/home" start home
logged home "polygons (built)"
one_mesh_file "$tmp/home/.cache/rescuehero" >/dev/null || exit 1
[ ! -e relative ] || fail "a relative XDG_CACHE_HOME was used"

# A folder that cannot be made: below a file.
echo x >"$tmp/a-file"
start unwritable --cache-dir "$tmp/a-file/cache"
logged unwritable "polygons (built)"
logged unwritable "not kept in the cache"

echo "PASS: the navigation mesh is built once, then loaded from the cache folder"
