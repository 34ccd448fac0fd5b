#!/usr/bin/env bash
# The screenshots in dist/screenshots/ are what tools/screenshots.sh makes from its play with
# this build's runner: every picture the same pixels (exits 77, skipped, without ImageMagick).
#   tests/dist/screenshots_match_the_play.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 root=$2
command -v convert >/dev/null && command -v compare >/dev/null ||
  { echo "ImageMagick's convert and compare are not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/tools/screenshots.sh" "$build" "$work" >/dev/null || { echo "tools/screenshots.sh failed"; exit 1; }
failed=0
for shipped in "$root"/dist/screenshots/*.png; do
  name=$(basename "$shipped")
  differ=$(compare -metric AE "$shipped" "$work/$name" null: 2>&1)
  if [ "$differ" = 0 ]; then
    echo "ok: $name"
  else
    echo "FAIL: $name differs from what the play makes now ($differ pixels); run tools/screenshots.sh"
    failed=1
  fi
done
made=$(find "$work" -name '*.png' | wc -l) shipped=$(find "$root/dist/screenshots" -name '*.png' | wc -l)
[ "$made" -eq "$shipped" ] || { echo "FAIL: the play makes $made screenshots, the tree ships $shipped"; failed=1; }
exit "$failed"
