#!/usr/bin/env bash
# Cross-builds Glimmerbrand for 64-bit Windows with mingw-w64: the window program, the headless
# runner and the asset tool, linked statically so that they import only Windows' own DLLs, into
# build-win/, and the zip a Windows player unpacks and double-clicks.
#   tools/windows.sh           install what is missing, build the libraries once, build the
#                              three programs and build-win/glimmerbrand-windows.zip
#   tools/windows.sh tests     the same, and the unit suites (which run under wine)
#   tools/windows.sh install   only install the missing packages and fetch the sources
# SDL2, libpng, libxml2 and giflib are built from Debian's own source packages, fetched with apt-get
# source through a deb-src list of this script's own (the system's apt configuration is left
# as it is), and GoogleTest from Debian's /usr/src/googletest. They are built once into a cache
# named for their versions and the compiler's ($GLIMMER_WINDOWS_CACHE, by default
# ~/.cache/glimmerbrand/windows), so a later run builds only the game. Each step prints one
# line; the whole output goes to build-win/build.log, which is named with its last lines when a
# step fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-win
cache=${GLIMMER_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/glimmerbrand/windows}
log=$build/build.log
triple=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64.cmake
jobs=$(nproc)
((jobs <= 8)) || jobs=8

what=programs
case ${1:-} in
  "") ;;
  tests | install) what=$1 ;;
  -h | --help) sed -n '2,15s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) echo "tools/windows.sh: unknown argument '$1' (tests, install or none)" >&2; exit 2 ;;
esac

mkdir -p "$build"
: >"$log"
started=$SECONDS

say() { echo "tools/windows.sh: $*"; }
# step TEXT COMMAND...: prints TEXT as the step's line and runs the command with its output in
# the log; a failure ends the script with the log's last lines and its name.
step() {
  local text=$1 status=0
  shift
  say "$text"
  echo "== $text" >>"$log"
  "$@" >>"$log" 2>&1 </dev/null || status=$?
  if ((status != 0)); then
    tail -n 20 "$log" >&2
    echo "tools/windows.sh: that step failed (status $status); the whole output is in $log" >&2
    exit "$status"
  fi
}

# The packages: the cross-compiler, zlib built for it, wine to run what it builds, zip for
# the player's archive, and what the native build needs (CMake, dpkg-source, the headers).
"$root/tools/install-deps.sh" --windows

# The private apt state: a deb-src list of Debian's main archive and its security updates, and
# the lists and caches apt-get update makes from it, all under the cache.
apt_dir=$cache/apt
apt_options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
             -o "APT::Sandbox::User=$(id -un)")
write_sources() {
  local suite
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  cat >"$apt_dir/sources/glimmerbrand-src.sources" <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
}
apt_update() { apt-get "${apt_options[@]}" -q update; }
if ! compgen -G "$apt_dir/lists/*Sources*" >/dev/null; then
  write_sources
  step "reading Debian's source package lists (once, into $apt_dir)" apt_update
fi

# source_version PACKAGE: the version apt-get source would fetch, from the private lists.
source_version() {
  apt-get "${apt_options[@]}" source --print-uris "$1" 2>/dev/null |
    sed -n "s/^'[^']*' $1_\\(.*\\)\\.dsc .*/\\1/p" | head -n 1
}
declare -A version
for package in libsdl2 libpng1.6 libxml2 giflib; do
  version[$package]=$(source_version "$package")
  if [ -z "${version[$package]}" ]; then
    say "no source package $package in $apt_dir/lists; remove $apt_dir to read the lists again" >&2
    exit 1
  fi
done
version[googletest]=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo none)
version[mingw]=$("$triple-g++-posix" -dumpfullversion)

# fetch PACKAGE: the unpacked source of PACKAGE at its version under the cache, fetched and
# unpacked (with Debian's patches applied) the first time.
fetch() {
  local package=$1 tree=$cache/src/$1_${version[$1]} scratch
  [ ! -d "$tree" ] || return 0
  scratch=$(mktemp -d "$cache/src/.fetch-XXXXXX")
  (cd "$scratch" && apt-get "${apt_options[@]}" source "$package") &&
    mv "$(find "$scratch" -mindepth 1 -maxdepth 1 -type d | head -n 1)" "$tree" &&
    rm -rf "$scratch"
}
mkdir -p "$cache/src"
for package in libsdl2 libpng1.6 libxml2 giflib; do
  if [ ! -d "$cache/src/${package}_${version[$package]}" ]; then
    step "fetching the source of $package ${version[$package]}" fetch "$package"
  fi
done
if [ "$what" = install ]; then
  say "installed and fetched in $((SECONDS - started)) s"
  exit 0
fi

# The built libraries' prefix, named for what went into it: a new version of any of them, of
# the compiler, of the toolchain file or of the way they are built here (the number after the
# toolchain's hash) gives a new prefix.
recipe="$(sha256sum "$toolchain" | cut -c1-12) 2"
key="sdl2 ${version[libsdl2]}, libpng ${version[libpng1.6]}, libxml2 ${version[libxml2]}"
key+=", giflib ${version[giflib]}"
key+=", googletest ${version[googletest]}, mingw-w64 g++ ${version[mingw]}, recipe $recipe"
deps=$cache/deps-$(printf '%s' "$key" | sha256sum | cut -c1-16)
mkdir -p "$deps"
printf '%s\n' "$key" >"$deps/versions.txt"

# cross_cmake SOURCE NAME CMAKE_ARGS...: configures, builds and installs one library into the
# prefix, in a scratch tree removed afterwards.
cross_cmake() {
  local source=$1 work=$cache/work/$2
  shift 2
  rm -rf "$work"
  cmake -S "$source" -B "$work" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGLIMMER_WINDOWS_DEPS="$deps" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$work" -j"$jobs" && cmake --install "$work" && rm -rf "$work"
}
build_sdl2() {
  cross_cmake "$cache/src/libsdl2_${version[libsdl2]}" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON
}
build_libpng() {
  cross_cmake "$cache/src/libpng1.6_${version[libpng1.6]}" libpng -DPNG_SHARED=OFF \
    -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON
}
build_libxml2() {
  cross_cmake "$cache/src/libxml2_${version[libxml2]}" libxml2 -DLIBXML2_WITH_PYTHON=OFF \
    -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
    -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF \
    -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_MODULES=OFF
}
# giflib has no CMake build: its library is its few C files, compiled and archived here.
build_giflib() {
  local source=$cache/src/giflib_${version[giflib]} work=$cache/work/giflib file
  rm -rf "$work" && mkdir -p "$work" "$deps/include" "$deps/lib"
  for file in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    "$triple-gcc-posix" -O2 -DNDEBUG -c "$source/$file.c" -o "$work/$file.o" || return
  done
  "$triple-gcc-ar-posix" rcs "$deps/lib/libgif.a" "$work"/*.o &&
    cp "$source/gif_lib.h" "$deps/include/" && rm -rf "$work"
}
build_googletest() {
  cross_cmake /usr/src/googletest googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
    -Dgtest_disable_pthreads=OFF
}
# The header-only libraries are copied in with their CMake files, so that the cross-build
# never puts the build machine's /usr/include on its include path.
# toml++ is used header-only: Debian's CMake file names its Linux shared library, so the
# prefix gets a CMake file of its own for the headers.
copy_headers() {
  mkdir -p "$deps/include" "$deps/share/cmake/tomlplusplus"
  cp -r /usr/include/CLI /usr/include/nlohmann /usr/include/toml++ "$deps/include/" &&
    cp -r /usr/share/cmake/CLI11 /usr/share/cmake/nlohmann_json "$deps/share/cmake/" &&
    cat >"$deps/share/cmake/tomlplusplus/tomlplusplusConfig.cmake" <<'EOF'
# toml++ as headers alone, for the Windows build.
if(NOT TARGET tomlplusplus::tomlplusplus)
  add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED)
  set_target_properties(tomlplusplus::tomlplusplus PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
endif()
EOF
}
for library in sdl2:SDL2 libpng:libpng libxml2:libxml2 giflib:giflib googletest:GoogleTest \
  headers:"CLI11, nlohmann-json and toml++"; do
  name=${library%%:*} shown=${library#*:}
  [ ! -f "$deps/.built-$name" ] || continue
  case $name in
    sdl2) shown+=" ${version[libsdl2]}" ;;
    libpng) shown+=" ${version[libpng1.6]}" ;;
    libxml2) shown+=" ${version[libxml2]}" ;;
    giflib) shown+=" ${version[giflib]}" ;;
    googletest) shown+=" ${version[googletest]}" ;;
  esac
  if [ "$name" = headers ]; then
    step "copying $shown's headers into $deps" copy_headers
  else
    step "building $shown for Windows (once, into $deps)" "build_$name"
  fi
  touch "$deps/.built-$name"
done

# The game's build: configured once (CMake reconfigures by itself after a change), the programs
# always, the unit suites when asked.
configure() {
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGLIMMER_WINDOWS_DEPS="$deps" \
    -DCMAKE_BUILD_TYPE=Release -DGLIMMER_WITH_SDL=ON -DGLIMMER_TESTS=ON -DGLIMMER_BENCH=OFF \
    -DGLIMMER_HARDEN=OFF
}
if [ ! -f "$build/CMakeCache.txt" ] || [ "$(cat "$build/deps-prefix" 2>/dev/null)" != "$deps" ]; then
  rm -f "$build/CMakeCache.txt"
  step "configuring build-win/" configure
  printf '%s\n' "$deps" >"$build/deps-prefix"
fi
programs=(glimmerbrand glimmerbrand-replay glimmerbrand-assets)
step "building ${programs[*]}" cmake --build "$build" -j"$jobs" --target "${programs[@]}"
if [ "$what" = tests ]; then
  step "building the unit suites" cmake --build "$build" -j"$jobs"
fi

# The player's zip: the three programs, the data, a README for Windows players and the
# licences, in one folder of their own.
zip_name=glimmerbrand-windows
make_zip() {
  local stage=$build/zip/$zip_name
  rm -rf "$build/zip" "$build/$zip_name.zip"
  mkdir -p "$stage"
  local program
  for program in "${programs[@]}"; do
    cp "$build/$program.exe" "$stage/"
  done
  cp -r "$root/data" "$stage/data"
  # Windows' own editors expect CR LF line ends in a text file a player opens.
  sed 's/$/\r/' "$root/dist/windows/README.txt" >"$stage/README.txt"
  sed 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
  sed 's/$/\r/' "$root/LICENSE-content" >"$stage/LICENSE-content.txt"
  # The libraries linked into the programs, with their own notices: SDL2, libpng, libxml2,
  # zlib, and mingw-w64's runtime (winpthreads and the GCC runtime libraries).
  {
    local name file
    for name in "SDL2:$cache/src/libsdl2_${version[libsdl2]}/LICENSE.txt" \
      "libpng:$cache/src/libpng1.6_${version[libpng1.6]}/LICENSE" \
      "libxml2:$cache/src/libxml2_${version[libxml2]}/Copyright" \
      "zlib:/usr/share/doc/libz-mingw-w64-dev/copyright" \
      "mingw-w64 runtime:/usr/share/doc/mingw-w64-common/copyright" \
      "GCC runtime libraries:/usr/share/doc/gcc-mingw-w64-base/copyright"; do
      file=${name#*:}
      printf '%s\n%s\n\n' "== ${name%%:*}" "$(cat "$file")"
    done
  } | sed 's/$/\r/' >"$stage/LICENSES-third-party.txt"
  (cd "$build/zip" && TZ=UTC zip -X -r -q "../$zip_name.zip" "$zip_name")
}
step "making build-win/$zip_name.zip" make_zip
size() { du -h "$1" | cut -f1; }
say "built in $((SECONDS - started)) s: glimmerbrand.exe $(size "$build/glimmerbrand.exe"), \
glimmerbrand-replay.exe $(size "$build/glimmerbrand-replay.exe"), \
glimmerbrand-assets.exe $(size "$build/glimmerbrand-assets.exe"), \
$zip_name.zip $(size "$build/$zip_name.zip")"
