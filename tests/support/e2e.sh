# Sourced by the end-to-end scripts (tests/e2e): a scratch folder `$tmp`
# removed on exit, and `fail MESSAGE`, which ends the test red.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}
