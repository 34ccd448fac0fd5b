#!/usr/bin/env bash
# Installs the Debian packages Glimmerbrand needs, and only those that are missing, so it is quick
# when everything is there. Prints one line per missing package; apt's own output goes to a log
# file named in that line.
#   tools/install-deps.sh                 every set: the player's, the developers', the web and the Windows one
#   tools/install-deps.sh --player        the player's set only: what tools/play.sh needs
#   tools/install-deps.sh --web           the web set only: what tools/web.sh and its tests need
#   tools/install-deps.sh --windows       the Windows set only: what tools/windows.sh needs
#   tools/install-deps.sh --list [--player | --web | --windows]  print the packages of those sets, one a line
#   tools/install-deps.sh PACKAGE...      only the packages named
set -uo pipefail

# What a player needs to build the game, its runner and the asset tool, and play: a compiler
# (build-essential brings dpkg-dev, whose dpkg-buildflags the Release build's hardening comes
# from), CMake, SDL2 and Xlib for the window, libpng, CLI11, and libxml2 and nlohmann-json for
# the asset tool and the runner's snapshots, libspeechd for the window's --speak, toml++ for its
# settings file, zlib for play links and giflib for the runner's clips.
player=(
  build-essential dpkg-dev cmake pkg-config
  libsdl2-dev libx11-dev libpng-dev libcli11-dev libxml2-dev nlohmann-json3-dev
  libspeechd-dev libtomlplusplus-dev zlib1g-dev libgif-dev
)
# What the tests, the sanitizer and fuzz builds, the Tiled checks, the package checks, the
# format, clang-tidy, shell and Python checks, the speech test's private speech-dispatcher and
# the clip test's Pillow add, and ccache, through which the test command builds its trees.
developer=(
  clang libclang-rt-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils libglib2.0-bin imagemagick tiled
  desktop-file-utils appstream lintian man-db clang-format clang-tidy shellcheck flake8 ccache
  speech-dispatcher python3-pil
)
# What the browser build (emscripten) and its tests (Chromium, driven over its DevTools
# protocol from Python) add.
web=(emscripten chromium python3-websocket)
# What the Windows cross-build (tools/windows.sh) and its test stage need besides: mingw-w64's
# compiler and zlib, wine to run the programs, zip for the player's archive (unzip and
# ImageMagick to check it and the window, icoutils its resources), dpkg-dev for the source
# packages, GoogleTest's sources, and Xvfb and xdotool for the window under wine.
windows=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 zip unzip imagemagick icoutils
  cmake dpkg-dev googletest libcli11-dev nlohmann-json3-dev libtomlplusplus-dev xvfb xauth xdotool
)
packages=("${player[@]}" "${developer[@]}" "${web[@]}" "${windows[@]}")
list=0
if [ "${1:-}" = "--list" ]; then list=1; shift; fi
case "${1:-}" in
  --player) packages=("${player[@]}"); shift ;;
  --web) packages=("${web[@]}"); shift ;;
  --windows) packages=("${windows[@]}"); shift ;;
esac
(($# == 0)) || packages=("$@")
if ((list)); then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# One dpkg-query for all of them: the installed ones, then the rest are missing.
present=" $(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null |
            sed -n 's/^installed //p' | tr '\n' ' ') "
missing=()
for p in "${packages[@]}"; do
  [[ $present == *" $p "* ]] || missing+=("$p")
done
((${#missing[@]} > 0)) || exit 0

log=$(mktemp "${TMPDIR:-/tmp}/glimmerbrand-apt-XXXXXX.log")
for p in "${missing[@]}"; do
  echo "install-deps: installing missing package $p (apt log: $log)"
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
{
  "${sudo_cmd[@]}" apt-get update -q &&
    "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
} >"$log" 2>&1 </dev/null

status=0
for p in "${missing[@]}"; do
  if ! installed "$p"; then
    echo "install-deps: $p is still missing (apt log: $log)" >&2
    status=1
  fi
done
exit "$status"
