#!/usr/bin/env bash
# The game in the browser.
#   tools/web.sh               installs emscripten if it is missing and builds the page into
#                              build-web/site/, a folder holding the page's own files only
#   tools/web.sh serve [PORT]  serves build-web/site/ on 127.0.0.1 (port 8080 unless given)
#   tools/web.sh install       installs what the browser build and its tests need (emscripten,
#                              chromium, python3-websocket), only what is missing
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-web"
site="$out/site"

# Installs the Debian packages given that are missing, as tools/install-deps.sh does.
install_missing() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  ((${#missing[@]} == 0)) && return 0
  echo "Installing: ${missing[*]}"
  local sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq && "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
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
    install_missing emscripten chromium python3-websocket
    ;;
  build)
    install_missing emscripten
    # Debian's emscripten runs on Debian's python and finds its node modules there.
    export EMSDK_PYTHON=/usr/bin/python3
    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
    # The page's icons are drawn by the native asset tool: GLIMMER_ASSETS_TOOL when given (the
    # test command's, from its normal build), else one built first beside the page.
    assets_tool=${GLIMMER_ASSETS_TOOL:-}
    if [ -z "$assets_tool" ]; then
      tools="$out/native-tools"
      cmake -S "$root" -B "$tools" -DCMAKE_BUILD_TYPE=Release -DGLIMMER_WITH_SDL=OFF \
        -DGLIMMER_TESTS=OFF -DGLIMMER_BENCH=OFF >/dev/null
      cmake --build "$tools" -j"${GLIMMER_JOBS:-8}" --target glimmerbrand-assets >/dev/null
      assets_tool=$tools/glimmerbrand-assets
    fi
    emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DGLIMMER_WITH_SDL=OFF \
      -DGLIMMER_TESTS=OFF -DGLIMMER_BENCH=OFF -DPython3_EXECUTABLE=/usr/bin/python3 \
      "-DGLIMMER_ASSETS_TOOL=$assets_tool" "-DCMAKE_CXX_FLAGS=-msimd128" >/dev/null
    cmake --build "$out" -j"${GLIMMER_JOBS:-8}"
    echo "Built $site/ ($(du -cb "$site"/* | tail -n 1 | cut -f 1) bytes); play it with: tools/web.sh serve"
    ;;
  *)
    echo "usage: tools/web.sh [serve [PORT] | install]" >&2
    exit 2
    ;;
esac
