#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window on the committed data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build-play" -DCMAKE_BUILD_TYPE=Release -DGLIMMER_WITH_SDL=ON -DGLIMMER_TESTS=OFF -DGLIMMER_BENCH=OFF >/dev/null
cmake --build "$root/build-play" -j"$(nproc)" --target glimmerbrand
cd "$root/data"
exec "$root/build-play/glimmerbrand"
