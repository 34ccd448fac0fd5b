#!/usr/bin/env bash
# The install and the Debian package, as a player or a distribution meets them: cmake --install
# of the normal build into a temporary prefix; the desktop entry, the AppStream metainfo and the
# man page checked by their own tools, the licence fields, the icons at every size; the
# installed game started from an empty directory reaching its title page in a virtual X server;
# the user install of tools/play.sh --install (into a temporary home) started from its desktop
# entry (by its command, and by gio launch) and from a shell; then cpack -G DEB and lintian on the package, which must find no error
# and no hardening tag. Everything it runs keeps its scratch in a TMPDIR of the stage's own,
# checked empty at the end, so the caller's TMPDIR is left as it was.
#   tools/package-test.sh [BUILD_DIR]     (default build/, configured and built here)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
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

# The checks, each a command of its own for `check`; every path is an argument, never part of
# a command string.
man_page_clean() {  # the page renders without a warning
  local warnings
  warnings=$(man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$warnings"; return 1; }
}
icon_sizes() {  # PREFIX: an icon of each size, that size, with an alpha channel
  local size file shape
  for size in 16 32 48 64 128 256; do
    file=$1/share/icons/hicolor/${size}x$size/apps/$app.png
    shape=$(identify -format '%wx%h %[channels]' "$file") || return 1
    echo "$file: $shape"
    [[ $shape == "${size}x$size srgba" || $shape == "${size}x$size rgba" ]] || return 1
  done
}
licence_text() {  # COPYRIGHT NAME: the text of its stand-alone NAME paragraph, unindented
  awk -v name="$2" '$0 == "License: " name { inside = 1; next }
                    inside && /^ / { print; found = 1; next }
                    { if (found) exit; inside = 0 }' "$1" | sed -e 's/^ //' -e 's/^\.$//'
}
licence_fields() {  # PREFIX: the copyright file and the metainfo name both licences
  local copyright=$1/share/doc/glimmerbrand/copyright
  grep -qx 'Files: \*' "$copyright" && grep -qx 'License: Expat' "$copyright" &&
    grep -qx 'Files: assets/\* data/\* .*' "$copyright" &&
    grep -qx 'License: CC-BY-4.0' "$copyright" &&
    grep -q 'Attribution 4.0 International Public License' "$copyright" &&
    grep -q '<project_license>MIT AND CC-BY-4.0</project_license>' \
      "$1/share/metainfo/$app.metainfo.xml" &&
    grep -q '<developer_name>Glimmerbrand developers</developer_name>' \
      "$1/share/metainfo/$app.metainfo.xml" &&
    grep -qx 'Files: assets/fonts/rom8x8.txt assets/fonts/rom8x14.txt src/platform/rom_font_data.cpp' \
      "$copyright" && grep -qx 'License: public-domain' "$copyright" &&
    grep -q 'standard PC character ROM shapes' "$copyright" &&
    cmp <(sed -n '/^Permission is hereby granted/,$p' "$root/LICENSE") \
      <(licence_text "$copyright" Expat) &&
    cmp <(sed -n '/^Attribution 4.0 International$/,$p' "$root/LICENSE-content") \
      <(licence_text "$copyright" CC-BY-4.0)
}
version_is() {  # PROGRAM: prints "glimmerbrand N.N.N"
  "$@" --version | grep -qx 'glimmerbrand [0-9.]*'
}
desktop_exec() {  # DESKTOP_FILE: the program its Exec line names, unquoted
  sed -e '/^Exec=/!d' -e 's/^Exec=//' -e 's/^"\(.*\)"$/\1/' -e 's/\\\\\(.\)/\1/g' -e 's/%%/%/g' "$1"
}
wm_class_matches() {  # DESKTOP_FILE: StartupWMClass is the window's class
  grep -qx 'StartupWMClass=glimmerbrand' "$1"
}
title_from() {  # DIRECTORY PROGRAM [CASE]: the game started in DIRECTORY reaches its title page
  (cd "$1" && bash "$root/tests/window/run_case.sh" "${3:-installed_title}" "$2" "$work/shots")
}
shell_finds() {  # HOME: a login-like shell with HOME's ~/.local/bin on PATH finds the game
  (cd "$work/elsewhere" && HOME=$1 PATH=$1/.local/bin:/usr/bin:/bin &&
     export HOME PATH && [ "$(command -v glimmerbrand)" = "$1/.local/bin/glimmerbrand" ] &&
     version_is glimmerbrand)
}
play_passes_arguments() {  # tools/play.sh gives its arguments to the game, and says nothing more
  local out status
  out=$("$root/tools/play.sh" --version 2>&1) || return 1
  echo "--version: $out"
  [[ $out =~ ^glimmerbrand\ [0-9.]+$ ]] || return 1
  out=$("$root/tools/play.sh" --aspect 16:10 2>&1)
  status=$?
  echo "--aspect 16:10: status $status, $(head -n 1 <<<"$out")"
  [ "$status" -eq 2 ] && [ "$(head -n 1 <<<"$out")" = "glimmerbrand: --aspect: 16:10 not in {4:3,square}" ]
}
release_dated_as_changelog() {  # METAINFO: its release is the changelog's version, on its day
  local version day
  version=$(sed -n '1s/^glimmerbrand (\(.*\)) .*/\1/p' "$build/dist/changelog")
  day=$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$build/dist/changelog" | head -n 1)" +%F)
  echo "changelog: $version on $day"
  grep -q "<release version=\"$version\" date=\"$day\">" "$1"
}
screenshots_shipped() {  # METAINFO: every screenshot it names is in dist/, of the size it says
  local line file size count=0
  while IFS= read -r line; do
    file=$root/dist/${line#*/main/dist/}
    file=${file%%<*}
    size=$(sed -n 's/.*width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/p' <<<"$line")
    echo "$file: $(identify -format '%wx%h' "$file") (the metainfo says $size)"
    [ "$(identify -format '%wx%h' "$file")" = "$size" ] || return 1
    count=$((count + 1))
  done < <(grep '<image type="source"' "$1")
  ((count > 0))
}
scratch_empty() {  # DIR: nothing left in the stage's TMPDIR
  local left
  left=$(find "$1" -mindepth 1 | head -n 20)
  [ -z "$left" ] || { echo "left behind:"; echo "$left"; return 1; }
}
no_hardening_tags() {  # LINTIAN_OUTPUT: names no hardening-* tag
  cat "$1"
  ! grep -q 'hardening-' "$1"
}

cmake -S "$root" -B "$build" >/dev/null && cmake --build "$build" -j8 >/dev/null ||
  { echo "FAIL: the build"; exit 1; }
prefix=$work/prefix
check "cmake --install into $prefix" cmake --install "$build" --prefix "$prefix"
app=io.github.glimmerbrand.Glimmerbrand
desktop=$prefix/share/applications/$app.desktop
check "the desktop entry" desktop-file-validate "$desktop"
check "the desktop entry's StartupWMClass is the window's class" wm_class_matches "$desktop"
check "the desktop entry runs the installed program by its path" \
  test "$(desktop_exec "$desktop")" = "$prefix/games/glimmerbrand"
metainfo=$prefix/share/metainfo/$app.metainfo.xml
check "the AppStream metainfo, strictly" appstreamcli validate --strict --no-net "$metainfo"
check "the metainfo's release is the changelog's, on its day" release_dated_as_changelog "$metainfo"
check "the metainfo's screenshots ship in dist/ at the sizes it gives" screenshots_shipped "$metainfo"
for page in glimmerbrand glimmerbrand-replay glimmerbrand-assets; do
  check "the man page $page(6) renders without warnings" \
    man_page_clean "$prefix/share/man/man6/$page.6.gz"
done
check "the icons at 16, 32, 48, 64, 128 and 256 pixels" icon_sizes "$prefix"
check "the copyright file and the metainfo name the MIT and CC BY 4.0 licences" \
  licence_fields "$prefix"
check "--version of the installed program" version_is "$prefix/games/glimmerbrand"

mkdir -p "$work/elsewhere"
check "the installed game from another directory reaches its title page" \
  title_from "$work/elsewhere" "$prefix/games/glimmerbrand"

check "tools/play.sh passes its arguments to the game and prints nothing of its own" \
  play_passes_arguments

# The player's user install, into a home of its own (with a blank in its path, which the desktop
# entry must quote): the programs in ~/.local/bin, the desktop entry naming the program there.
home="$work/player home"
mkdir -p "$home"
check "tools/play.sh --install into $home/.local" env HOME="$home" "$root/tools/play.sh" --install
user_desktop=$home/.local/share/applications/$app.desktop
check "the user install's desktop entry" desktop-file-validate "$user_desktop"
check "the user install's desktop entry runs ~/.local/bin/glimmerbrand" \
  test "$(desktop_exec "$user_desktop")" = "$home/.local/bin/glimmerbrand"
check "the user install's icons" icon_sizes "$home/.local"
check "a shell with ~/.local/bin on its PATH finds the user install" shell_finds "$home"
check "the user install, started by its desktop entry's command from another directory, reaches its title page" \
  title_from "$work/elsewhere" "$(desktop_exec "$user_desktop")"
check "the user install, launched from its desktop entry by gio, reaches its title page" \
  title_from "$work/elsewhere" "$user_desktop" desktop_launch

check "cpack -G DEB" cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake"
deb=$(ls "$work"/package/*.deb 2>/dev/null | head -n 1)
if [ -n "$deb" ]; then
  # lintian leaves its mldbm-elf-* files in its TMPDIR: it gets one apart, removed with $work.
  mkdir "$work/lintian-tmp"
  check "lintian finds no error in $(basename "$deb")" \
    env TMPDIR="$work/lintian-tmp" lintian --fail-on error "$deb"
  TMPDIR="$work/lintian-tmp" lintian -I "$deb" >"$work/lintian" 2>/dev/null
  check "lintian -I finds no hardening tag in $(basename "$deb")" no_hardening_tags "$work/lintian"
  sed 's/^/  lintian -I: /' "$work/lintian"
fi
check "everything the stage ran removed its scratch from TMPDIR" scratch_empty "$TMPDIR"
((failed == 0))
