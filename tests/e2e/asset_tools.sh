#!/usr/bin/env bash
# The pictures the asset tools draw are the ones shipped: tools/make_sprites.py
# writes every sprite and texture of content/ byte for byte (a picture edited
# by hand, or a drawing changed without running the tool, fails).
#
#   bash asset_tools.sh <path-to-rescuehero> <content-dir>
set -u
CONTENT=${2:?usage: asset_tools.sh <rescuehero> <content-dir>}
TOOLS="$(cd "$(dirname "$0")/../../tools" && pwd)"

if ! command -v python3 >/dev/null; then
  echo "SKIP: the check needs python3"
  exit 0
fi
source "$(dirname "$0")/../support/e2e.sh"

python3 "$TOOLS/make_sprites.py" "$tmp/content" || fail "the sprite tool failed"
count=0
for f in "$tmp"/content/sprites/*.png "$tmp"/content/textures/*.png; do
  rel=${f#"$tmp/content/"}
  cmp -s "$f" "$CONTENT/$rel" || fail "$rel is not what tools/make_sprites.py draws (run python3 tools/make_sprites.py)"
  count=$((count + 1))
done
for f in "$CONTENT"/sprites/*.png "$CONTENT"/textures/*.png; do
  rel=${f#"$CONTENT/"}
  [ -f "$tmp/content/$rel" ] || fail "$rel is shipped but no tool draws it"
done
[ "$count" -gt 30 ] || fail "only $count pictures drawn"
echo "PASS: the $count shipped pictures are the ones the tool draws"
