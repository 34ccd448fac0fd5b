#!/usr/bin/env bash
# The install and the Debian package, as a player or a distribution meets them: cmake --install
# of the normal build into a temporary prefix; the desktop entry, the AppStream metainfo and the
# man page checked by their own tools; the installed game started from an empty directory
# reaching its title page in a virtual X server; then cpack -G DEB and lintian on the package,
# which must find no error.
#   tools/package-test.sh [BUILD_DIR]     (default build/, configured and built here)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() {  # check WHAT COMMAND...: runs COMMAND, says ok or FAIL
  local what=$1
  shift
  if "$@" >"$work/log" 2>&1; then
    echo "ok: $what"
  else
    echo "FAIL: $what"
    sed 's/^/  /' "$work/log"
    failed=1
  fi
}

cmake -S "$root" -B "$build" >/dev/null && cmake --build "$build" -j8 >/dev/null ||
  { echo "FAIL: the build"; exit 1; }
prefix=$work/prefix
check "cmake --install into $prefix" cmake --install "$build" --prefix "$prefix"
app=io.github.glimmerbrand.Glimmerbrand
check "the desktop entry" desktop-file-validate "$prefix/share/applications/$app.desktop"
check "the AppStream metainfo" appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml"
for page in glimmerbrand glimmerbrand-replay glimmerbrand-assets; do
  check "the man page $page(6) renders without warnings" \
    bash -c "! man --warnings -E UTF-8 -l '$prefix/share/man/man6/$page.6.gz' 2>&1 >/dev/null | grep ."
done
for size in 64 256; do
  check "the ${size}x$size icon" bash -c \
    "[ \"\$(identify -format %wx%h '$prefix/share/icons/hicolor/${size}x$size/apps/$app.png')\" = ${size}x$size ]"
done
check "--version of the installed program" \
  bash -c "'$prefix/games/glimmerbrand' --version | grep -qx 'glimmerbrand [0-9.]*'"

mkdir -p "$work/elsewhere"
check "the installed game from another directory reaches its title page" \
  bash -c "cd '$work/elsewhere' && bash '$root/tests/window/run_case.sh' installed_title \
           '$prefix/games/glimmerbrand' '$work/shots'"

check "cpack -G DEB" cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake"
deb=$(ls "$work"/package/*.deb 2>/dev/null | head -n 1)
if [ -n "$deb" ]; then
  check "lintian finds no error in $(basename "$deb")" lintian --fail-on error "$deb"
  lintian "$deb" 2>/dev/null | sed 's/^/  lintian: /'
fi
((failed == 0))
