#!/usr/bin/env bash
# The Tiled export checked with the real Tiled: tmxrasterizer draws every exported map exactly as
# the asset tool draws that map's cells; Tiled turns each .tmx into a .tmj and that back into a
# .tmx, and into a .tmj carrying the tileset inside; importing each gives the map it came from,
# so a rebuild leaves data/ byte for byte.
#   tiled_round_trip.sh ASSET_TOOL SOURCE_DIR
# Exits 77 (skipped) when Tiled is not installed.
set -euo pipefail
tool=$1 source=$2
for program in tiled tmxrasterizer compare; do
  if ! command -v "$program" >/dev/null; then
    echo "skipped: $program is not installed"
    exit 77
  fi
done
export QT_QPA_PLATFORM=offscreen
scratch=$(mktemp -d "${TMPDIR:-/tmp}/glimmer-tiled-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp -r "$source/data" "$scratch/data"
cp -r "$source/assets" "$scratch/assets"
cd "$scratch"
"$tool" export-tiled data tiled
mkdir -p tiled/back tiled/embedded
failed=0
for map in gwendor castle1 castle2 town1; do
  tmxrasterizer --hide-layer markers "tiled/$map.tmx" "rendered-$map.png" 2>/dev/null
  "$tool" export-cells data "maps/$map.map" "own-$map.png"
  size=$(identify -format '%wx%h' "own-$map.png")
  if ! differing=$(compare -metric AE "rendered-$map.png" "own-$map.png" null: 2>&1) ||
    [ "$differing" != 0 ]; then
    echo "FAIL $map: tmxrasterizer's render differs from the tool's in $differing pixels"
    failed=1
  fi
  tiled --export-map "tiled/$map.tmx" "tiled/$map.tmj" 2>/dev/null
  tiled --export-map "tiled/$map.tmj" "tiled/back/$map.tmx" 2>/dev/null
  tiled --embed-tilesets --export-map "tiled/$map.tmx" "tiled/embedded/$map.tmj" 2>/dev/null
  for saved in "tiled/$map.tmj" "tiled/back/$map.tmx" "tiled/embedded/$map.tmj"; do
    "$tool" import-tiled "$saved" assets >/dev/null
    if ! cmp -s "assets/maps/$map.txt" "$source/assets/maps/$map.txt"; then
      echo "FAIL $map: importing $saved changed assets/maps/$map.txt:"
      diff "$source/assets/maps/$map.txt" "assets/maps/$map.txt" || true
      failed=1
      cp "$source/assets/maps/$map.txt" "assets/maps/$map.txt"
    fi
  done
  echo "$map: $size, tmxrasterizer render = tool render ($differing pixels differ); .tmx -> .tmj -> .tmx and a .tmj with the tileset embedded imported unchanged"
done
"$tool" build assets data >/dev/null
if ! diff -r "$source/data" data; then
  echo "FAIL: the rebuilt data/ differs from the committed one"
  failed=1
fi
exit "$failed"
