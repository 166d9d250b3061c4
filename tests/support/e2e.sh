# Sourced by the end-to-end scripts (tests/e2e): a scratch folder `$tmp`
# removed on exit, the game's default cache folder inside it, `fail
# MESSAGE`, which ends the test red, and `skip_without COMMAND...`, which
# ends it as skipped where a command it needs is not installed (the window
# tests' xvfb-run, Debian package xvfb; python3 for the picture checks).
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

skip_without() {
  local command
  for command in "$@"; do
    command -v "$command" >/dev/null || { echo "SKIP: $command is not installed"; exit 0; }
  done
}
