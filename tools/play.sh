#!/usr/bin/env bash
# Installs what is missing, builds the game, the headless runner and the asset tool into
# build-play/, rebuilds data/ from assets/ when a source is newer than the data and changes it
# (and says so; a refused source stops here with the tool's reason),
# and starts the game in a window. The game reads its data from the directory it starts in, so
# the script starts it there.
#   tools/play.sh             play data/, rebuilt from assets/ first when a source is newer
#   tools/play.sh --data DIR  play the data files in DIR as they are (a mod kept elsewhere)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data="$root/data"
rebuild=1
if [ "${1:-}" = "--data" ]; then
  if [ -z "${2:-}" ] || [ ! -d "$2" ]; then
    echo "tools/play.sh: --data needs a directory of data files, not \"${2:-}\"" >&2
    exit 2
  fi
  data=$(cd "$2" && pwd)
  rebuild=0
elif [ -n "${1:-}" ]; then
  echo "usage: tools/play.sh [--data DIR]" >&2
  exit 2
fi

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build-play" -DCMAKE_BUILD_TYPE=Release -DGLIMMER_WITH_SDL=ON \
  -DGLIMMER_TESTS=OFF -DGLIMMER_BENCH=OFF >/dev/null
cmake --build "$root/build-play" -j"$(nproc)" --target glimmerbrand glimmerbrand-replay \
  glimmerbrand-assets

if ((rebuild)); then
  # The newest data file; any source newer than it may have changed what the game reads.
  newest=$(find "$data" -type f -printf '%T@ %p\n' | sort -n | tail -n 1 | cut -d' ' -f2-)
  newer=$(find "$root/assets" -type f ${newest:+-newer "$newest"} | head -n 1)
  tool="$root/build-play/glimmerbrand-assets"
  if [ -n "$newer" ] && ! "$tool" check "$root/assets" "$data" >/dev/null 2>&1; then
    echo "tools/play.sh: ${newer#"$root"/} is newer than data/; rebuilding data/ from assets/"
    "$tool" build "$root/assets" "$data"
  fi
fi

cd "$data"
exec "$root/build-play/glimmerbrand"
