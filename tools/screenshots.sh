#!/usr/bin/env bash
# The screenshots the AppStream metainfo shows: the headless runner plays
# dist/screenshots/play.txt on the shipped data, and each snapshot named below is enlarged 4
# times with sharp pixels (1280x800, square pixels as --aspect square shows them) into
# OUT_DIR/NAME.png, without a time stamp, so that the same play makes the same pictures.
#   tools/screenshots.sh [BUILD_DIR [OUT_DIR]]   (default: build/ and dist/screenshots/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/dist/screenshots}
shots=(overworld king status)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/glimmerbrand-replay" --data "$root/data" --out "$work" "$root/dist/screenshots/play.txt" \
  >"$work/console.txt"
mkdir -p "$out"
for name in "${shots[@]}"; do
  convert "$work/$name.png" -filter point -resize 400% -strip \
    -define png:exclude-chunks=date,time "$out/$name.png"
done
printf '%s\n' "${shots[@]/#/$out/}" | sed 's/$/.png/'
