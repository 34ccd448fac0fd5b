#!/usr/bin/env bash
# Installs the Debian packages Glimmerbrand needs to build, play and test, and only those that
# are missing, so it is quick when everything is there. Prints one line per missing package;
# apt's own output goes to a log file named in that line.
#   tools/install-deps.sh              the packages listed below
#   tools/install-deps.sh PACKAGE...   only the packages named
set -uo pipefail

packages=(
  build-essential cmake pkg-config clang libclang-rt-dev
  libsdl2-dev libx11-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick
  libxml2-dev nlohmann-json3-dev tiled
  libcli11-dev desktop-file-utils appstream lintian dpkg-dev man-db
)
(($# == 0)) || packages=("$@")

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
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
