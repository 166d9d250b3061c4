# Sourced by the end-to-end scripts (tests/e2e): a scratch folder `$tmp`
# removed on exit, the game's default cache folder inside it, and
# `fail MESSAGE`, which ends the test red.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The game keeps its cache (navigation meshes) in $XDG_CACHE_HOME/rescuehero
# when no --cache-dir is given: runs of the tests keep it in their scratch
# folder, never in the user's ~/.cache.
export XDG_CACHE_HOME="$tmp/cache"

fail() {
  echo "FAIL: $*"
  exit 1
}
