#!/usr/bin/env bash
# The game in the browser.
#   tools/web.sh               installs emscripten if it is missing and builds the page into
#                              build-web/site/, a folder holding the page's own files only; it
#                              prints one progress line and the files' sizes, and keeps the
#                              build's whole output in build-web/build.log, named on failure
#   tools/web.sh serve [PORT]  serves build-web/site/ on 127.0.0.1 (port 8080 unless given)
#   tools/web.sh install       installs what the browser build and its tests need (the web set
#                              of tools/install-deps.sh: emscripten, chromium, python3-websocket),
#                              only what is missing
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-web"
site="$out/site"
log="$out/build.log"

# The native asset tool (it draws the page's icons), then the page. The tool is
# GLIMMER_ASSETS_TOOL when given (the test command's, from its normal build), else built first
# beside the page. GCC 12 warns of a memcpy overlap inside std::string's operator+ that cannot
# happen (its -Wrestrict false positive at -O3, GCC bug 105329), so the tool's optimised build
# leaves that one check off.
build_page() {
  # Debian's emscripten runs on Debian's python and finds its node modules there.
  export EMSDK_PYTHON=/usr/bin/python3
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  local tools="$out/native-tools" jobs=${GLIMMER_JOBS:-8} assets_tool=${GLIMMER_ASSETS_TOOL:-}
  if [ -z "$assets_tool" ]; then
    cmake -S "$root" -B "$tools" -DCMAKE_BUILD_TYPE=Release -DGLIMMER_WITH_SDL=OFF \
      -DGLIMMER_TESTS=OFF -DGLIMMER_BENCH=OFF "-DCMAKE_CXX_FLAGS=-Wno-restrict"
    cmake --build "$tools" -j"$jobs" --target glimmerbrand-assets
    assets_tool=$tools/glimmerbrand-assets
  fi
  emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DGLIMMER_WITH_SDL=OFF \
    -DGLIMMER_TESTS=OFF -DGLIMMER_BENCH=OFF -DPython3_EXECUTABLE=/usr/bin/python3 \
    "-DGLIMMER_ASSETS_TOOL=$assets_tool" "-DCMAKE_CXX_FLAGS=-msimd128"
  cmake --build "$out" -j"$jobs"
}

# Each file of the page with its size, and the total, also compressed as a host would send it.
print_sizes() {
  local path total=0 packed=0 size
  for path in "$site"/*; do
    size=$(stat -c %s "$path")
    printf '  %-22s %7d bytes\n' "$(basename "$path")" "$size"
    total=$((total + size))
    packed=$((packed + $(gzip -9c "$path" | wc -c)))
  done
  printf '  %-22s %7d bytes, %d gzip-compressed\n' "all" "$total" "$packed"
}

case "${1:-build}" in
  serve)
    port=${2:-8080}
    if [ ! -f "$site/index.html" ]; then
      echo "tools/web.sh: $out has no page yet; build it with tools/web.sh" >&2
      exit 1
    fi
    echo "Glimmerbrand: http://127.0.0.1:$port/"
    exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
    ;;
  install)
    "$root/tools/install-deps.sh" --web
    ;;
  build)
    "$root/tools/install-deps.sh" emscripten
    mkdir -p "$out"
    echo "Building the page into $site/ (log: $log)"
    if ! build_page >"$log" 2>&1; then
      echo "tools/web.sh: the build failed; its whole output is in $log, which ends:" >&2
      tail -n 20 "$log" >&2
      exit 1
    fi
    warnings=$(grep -c 'warning:' "$log" || true)
    if ((warnings > 0)); then
      echo "tools/web.sh: the build gave $warnings compiler warnings; they are in $log" >&2
    fi
    print_sizes
    echo "Play it with: tools/web.sh serve"
    ;;
  *)
    echo "usage: tools/web.sh [serve [PORT] | install]" >&2
    exit 2
    ;;
esac
