#!/usr/bin/env bash
# The house rules a tree can be checked for, over the files git tracks:
#   - every .cpp file under src/, tools/, tests/, bench/ and web/ is named in a CMakeLists.txt
#     (the source lists are explicit, so a file added without its line would never be built);
#   - no CMakeLists.txt gathers sources with file(GLOB);
#   - SDL and Xlib are included only in src/platform/sdl/, emscripten only in src/platform/web/,
#     and the top of src/platform/ includes no host's folder but the headless one;
#   - no folder of src/ includes one above it: platform <- gfx <- game <- ui <- start <- app;
#   - the hosts' kit (src/platform/kit/) serves the hosts alone: the top of src/platform/ and the
#     game's folders (gfx, game, ui, start) include neither it nor a host's folder, and the kit
#     includes no host; a host's folder includes no other host's;
#   - src/platform/ names none of the game's files (pictures, palettes, maps) outside comments:
#     what the game reads is the game's to name;
#   - the runner's headers (src/app/runner/) are included only by the runner.
# Prints each broken rule with the file; exits 1 when any is broken.
#   tools/house-rules.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1

broken=0
say() {
  echo "house rules: $*"
  broken=1
}

# An extended regular expression matching the text $1 as it stands.
literal() { printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g'; }

# True when the CMakeLists.txt file $2 names the source $1 (a path from the top) as a word of its
# own: by its path from the top (or after ${PROJECT_SOURCE_DIR}/), or, for a source in the list's
# own folder, by its path from there (or after ${CMAKE_CURRENT_SOURCE_DIR}/).
names_source() {
  local source=$1 list=$2 dir before='(^|[[:space:](])' after='([[:space:])]|$)'
  dir=$(dirname "$list")
  grep -qE "$before(\\\$\{PROJECT_SOURCE_DIR\}/)?$(literal "$source")$after" "$list" && return 0
  [ "$dir" != . ] && [ "${source#"$dir"/}" != "$source" ] &&
    grep -qE "$before(\\\$\{CMAKE_CURRENT_SOURCE_DIR\}/)?$(literal "${source#"$dir"/}")$after" \
      "$list"
}

mapfile -t lists < <(git ls-files -- 'CMakeLists.txt' '*/CMakeLists.txt')
while IFS= read -r source; do
  found=0
  for list in "${lists[@]}"; do
    if names_source "$source" "$list"; then
      found=1
      break
    fi
  done
  ((found)) || say "$source is named in no CMakeLists.txt"
done < <(git ls-files -- 'src/*.cpp' 'tools/*.cpp' 'tests/*.cpp' 'bench/*.cpp' 'web/*.cpp')

for list in "${lists[@]}"; do
  if grep -nE 'file\(GLOB[^)]*(\.cpp|\.h|src/|tools/|tests/|bench/)' "$list"; then
    say "$list gathers sources with file(GLOB); list them"
  fi
done

# The includes of the C++ files under src/$1 (a folder with its slash, or nothing) that match the pattern $2, printed
# as file:line:text.
includes_matching() {
  git ls-files -- "src/$1*.cpp" "src/$1*.h" | while IFS= read -r file; do
    grep -HnE "^#include [<\"]($2)" "$file"
  done
}

while IFS= read -r hit; do
  case $hit in
    src/platform/sdl/*) ;;
    *) say "SDL or Xlib outside src/platform/sdl/: $hit" ;;
  esac
done < <(includes_matching '' 'SDL|X11/')
while IFS= read -r hit; do
  case $hit in
    src/platform/web/*) ;;
    *) say "emscripten outside src/platform/web/: $hit" ;;
  esac
done < <(includes_matching '' 'emscripten')
while IFS= read -r hit; do
  case ${hit%%:*} in
    src/platform/*/*) ;;
    *) say "the top of src/platform/ includes a host's folder: $hit" ;;
  esac
done < <(includes_matching platform/ 'platform/(sdl|web)/')

layers=(platform gfx game ui start app)
for ((i = 0; i < ${#layers[@]} - 1; i++)); do
  above=$(IFS='|'; echo "${layers[*]:i+1}")
  while IFS= read -r hit; do
    say "src/${layers[i]}/ includes a folder above it: $hit"
  done < <(includes_matching "${layers[i]}/" "($above)/")
done

# The includes under src/$1 that match $2 and are made by files whose path does not match the
# shell pattern $3, reported with the message $4.
forbid_includes() {
  local hit
  while IFS= read -r hit; do
    # shellcheck disable=SC2254  # $3 is a pattern
    case ${hit%%:*} in
      $3) ;;
      *) say "$4: $hit" ;;
    esac
  done < <(includes_matching "$1" "$2")
}

# The hosts: every folder of src/platform/ but the kit.
mapfile -t hosts < <(git ls-files -- 'src/platform/*/*' | cut -d/ -f3 | sort -u | grep -vx kit)
all_hosts=$(IFS='|'; echo "${hosts[*]}")
for host in "${hosts[@]}"; do
  others=()
  for other in "${hosts[@]}"; do [ "$other" = "$host" ] || others+=("$other"); done
  ((${#others[@]})) || continue
  forbid_includes "platform/$host/" "platform/($(IFS='|'; echo "${others[*]}"))/" '' \
    "src/platform/$host/ includes another host's folder"
done
forbid_includes platform/kit/ "platform/($all_hosts)/" '' "the hosts' kit includes a host"
forbid_includes platform/ 'platform/kit/' 'src/platform/*/*' \
  "the top of src/platform/ includes the hosts' kit"
for folder in gfx game ui start; do
  forbid_includes "$folder/" "platform/(kit|$all_hosts)/" '' \
    "src/$folder/ includes the hosts' kit or a host"
done
forbid_includes '' 'app/runner/' 'src/app/runner/*' "the runner's header outside the runner"

# The game's file names ("tiles\\yf1.mdt", "nmedia.pal", "maps\\gwendor.map") in the platform's
# code, comments left out.
while IFS= read -r hit; do
  say "a game file named in src/platform/: $hit"
done < <(git ls-files -- 'src/platform/*.cpp' 'src/platform/*.h' | while IFS= read -r file; do
  sed 's#//.*##' "$file" | grep -HnE --label="$file" '[A-Za-z0-9_]+\.(mdt|pal|map|fnt|dat|txt)\b'
done)

if ((broken)); then exit 1; fi
echo "house rules: kept"
