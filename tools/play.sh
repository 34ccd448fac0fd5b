#!/usr/bin/env bash
# Installs the player's packages that are missing, builds the game, the headless runner and the
# asset tool into build-play/, rebuilds data/ from assets/ when a source is newer than the data
# and changes it (and says so; a refused source stops here with the tool's reason), and starts
# the game in a window, in its data directory, with every argument passed on to it.
#   tools/play.sh [GAME OPTIONS...]   play data/ (rebuilt from assets/ first when a source is
#                                     newer); e.g. --fullscreen, --help, --data DIR (a mod kept
#                                     elsewhere, played as it is)
#   tools/play.sh --install           build, then install for this user under ~/.local: the
#                                     programs in ~/.local/bin, the data, the desktop entry, the
#                                     icons and the man pages under ~/.local/share
# The build's output goes to build-play/build.log; the terminal gets one progress line, and the
# log's name and its last lines when the build fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-play
data=$root/data
rebuild=1
install=0
own_data=0
if [ "${1:-}" = "--install" ]; then
  install=1
  shift
  (($# == 0)) || { echo "tools/play.sh: --install takes no other argument" >&2; exit 2; }
fi
for argument in "$@"; do
  # The game reads a mod's directory as it is; data/ is rebuilt only when it is the one played.
  case $argument in --data | --data=*) own_data=1 rebuild=0 ;; esac
done

# The progress line, rewritten in place on a terminal; nothing when the output goes elsewhere.
say() { [ ! -t 1 ] || printf '\r\033[Ktools/play.sh: %s' "$1"; }
clear_line() { [ ! -t 1 ] || printf '\r\033[K'; }

"$root/tools/install-deps.sh" --player

# Builds quietly into build.log. Configuring happens once: later builds reconfigure by
# themselves when a CMake file changes. The programs go to bin/ under the prefix, so a user
# install puts them where the PATH finds them.
build_log=$build/build.log
build_game() {
  if [ ! -f "$build/CMakeCache.txt" ] ||
     ! grep -qx 'GLIMMER_INSTALL_BINDIR:STRING=bin' "$build/CMakeCache.txt"; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGLIMMER_WITH_SDL=ON \
      -DGLIMMER_TESTS=OFF -DGLIMMER_BENCH=OFF -DGLIMMER_INSTALL_BINDIR=bin || return
  fi
  # Everything the build holds (the three programs, the icons and the man pages): what an
  # install takes.
  cmake --build "$build" -j"$(nproc)"
}
mkdir -p "$build"
: >"$build_log"  # there before the progress line first reads it
status=0
build_game >"$build_log" 2>&1 </dev/null &
builder=$!
# One line that follows the build's percentage while it runs, rewritten when it changes.
shown=""
while kill -0 "$builder" 2>/dev/null; do
  percent=$(grep -o '^\[ *[0-9]*%\]' "$build_log" | tail -n 1 | tr -dc '0-9' || true)
  line="building the game${percent:+ ($percent%)}"
  if [ "$line" != "$shown" ]; then say "$line"; shown=$line; fi
  sleep 0.1
done
wait "$builder" || status=$?
if ((status != 0)); then
  clear_line
  tail -n 20 "$build_log" >&2
  echo "tools/play.sh: the build failed; its whole output is in $build_log" >&2
  exit "$status"
fi
clear_line

if ((rebuild)); then
  # The newest data file; any source newer than it may have changed what the game reads.
  newest=$(find "$data" -type f -printf '%T@ %p\n' | sort -n | tail -n 1 | cut -d' ' -f2-)
  newer=$(find "$root/assets" -type f ${newest:+-newer "$newest"} | head -n 1)
  tool="$build/glimmerbrand-assets"
  if [ -n "$newer" ] && ! "$tool" check "$root/assets" "$data" >/dev/null 2>&1; then
    echo "tools/play.sh: ${newer#"$root"/} is newer than data/; rebuilding data/ from assets/"
    "$tool" build "$root/assets" "$data"
  fi
fi

if ((install)); then
  prefix=$HOME/.local
  cmake --install "$build" --prefix "$prefix" >"$build/install.log" 2>&1 ||
    { echo "tools/play.sh: the install failed; its output is in $build/install.log" >&2; exit 1; }
  echo "tools/play.sh: installed for ${USER:-$(id -un)} under $prefix: $prefix/bin/glimmerbrand (and the" \
       "desktop entry, icons, man pages; the list is $build/install_manifest.txt)"
  case ":$PATH:" in
    *":$prefix/bin:"*) ;;
    *) echo "tools/play.sh: $prefix/bin is not on your PATH yet; Debian's ~/.profile adds it at" \
            "your next login when the directory exists" ;;
  esac
  exit 0
fi

# The game starts in the directory --data names; without one, in data/. Relative paths among the
# arguments (--record FILE, --data DIR) stay relative to where the player ran this script.
if ((own_data)); then
  exec "$build/glimmerbrand" "$@"
fi
exec "$build/glimmerbrand" --data "$data" "$@"
