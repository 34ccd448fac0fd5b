#!/usr/bin/env bash
# The Windows build proven under wine against the Linux build of the same tree:
#   - the unit suites cross-built and run under wine (CTest's cross-compiling emulator);
#   - every recorded play replayed by the Windows runner to the Linux runner's frame hash, with
#     every snapshot file byte for byte the same;
#   - the window program from the player's zip, unpacked into a folder whose path holds a space
#     and non-ASCII letters and started from elsewhere (so it finds the data beside itself),
#     under wine in a virtual X server: keys sent with xdotool walk the hero, its window equals
#     the runner's snapshot of the same keys (scaled), and its --record replays on Linux to the
#     hash it printed;
#   - a data folder with a space and non-ASCII letters whose map files hold CR LF pairs and a
#     0x1A byte, read by the Windows runner exactly as by the Linux one;
#   - the asset tool's build under wine into a copy of the data, killed at moments spread over
#     its run, leaving every data file whole (the old one or the new), then finishing as the
#     Linux tool does;
#   - the asset tool's build, export-picture, import-picture, export-tiled and import-tiled under
#     wine in a folder whose path holds a space and non-ASCII letters, leaving there the same
#     files, byte for byte, as the Linux tool on the same paths;
#   - the programs importing only Windows' own DLLs, the window program a GUI program whose
#     --help and errors still reach the terminal, with its icon and version as resources.
# Builds with tools/windows.sh (which installs what is missing) and a native runner and asset
# tool in build-win/linux/. Exits 77 with one line when a package cannot be had.
#   tests/windows/windows_stage.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-win
native=$build/linux
jobs=$(nproc)
((jobs <= 8)) || jobs=8

"$root/tools/install-deps.sh" --windows >/dev/null 2>&1
for tool in x86_64-w64-mingw32-g++-posix wine Xvfb xdotool import zip unzip wrestool; do
  if ! command -v "$tool" >/dev/null; then
    echo "windows: skipped, $tool cannot be installed here"
    exit 77
  fi
done

passed=0 failed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }
bad() { echo "FAILED: $*"; failed=$((failed + 1)); }
seconds() { echo "$((SECONDS - $1)) s"; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/glimmer-windows-XXXXXX")
server=""
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null
  if [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k 2>/dev/null
    timeout 30 wineserver -w 2>/dev/null
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
# Wine makes folders of its own in TMPDIR (wine-XXXXXX) and leaves some behind, from the build's
# icon step on: everything from here gets a TMPDIR inside the stage's scratch, which goes with it
# once the wine server has ended.
mkdir -p "$scratch/tmp"
export TMPDIR=$scratch/tmp

# Wine in a prefix of the build's own (made once, kept for the next run), without its debug
# output, from the build on (the unit suites are listed under wine as they are built), so the
# user's own ~/.wine is never touched; with a virtual X server below: wine wants one even for a
# console program.
export WINEPREFIX=$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine links the user's folders (Pictures among them) into $HOME: a home of the stage's own keeps
# the screenshots out of the real one. The caches (the Windows libraries', ccache's) stay the
# user's.
export XDG_CACHE_HOME=${XDG_CACHE_HOME:-$HOME/.cache}
export HOME=$build/wine-home
mkdir -p "$HOME"

started=$SECONDS
"$root/tools/windows.sh" tests || { echo "windows: tools/windows.sh failed"; exit 1; }
echo "windows: the Windows build took $(seconds "$started")"

step=$SECONDS
{
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DGLIMMER_WITH_SDL=OFF \
    -DGLIMMER_TESTS=OFF -DGLIMMER_BENCH=OFF -DGLIMMER_HARDEN=OFF &&
    cmake --build "$native" -j"$jobs" --target glimmerbrand-replay glimmerbrand-assets
} >"$native.log" 2>&1 || { tail -n 20 "$native.log"; echo "windows: the native build failed ($native.log)"; exit 1; }
echo "windows: the native runner and asset tool took $(seconds "$step")"
linux_replay=$native/glimmerbrand-replay
linux_assets=$native/glimmerbrand-assets


mkfifo "$scratch/displayfd"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$scratch/displayfd" 2>/dev/null </dev/null &
server=$!
read -r -t 30 number <"$scratch/displayfd" || number=""
[ -n "$number" ] || { echo "windows: the virtual X server did not start"; exit 1; }
export DISPLAY=":$number"
step=$SECONDS
# One wine server for the whole stage, and the prefix brought up to date (which resets its
# shell folders) before anything is changed in it.
wineboot --init >/dev/null 2>&1
timeout 60 wineserver -w
wineserver -p
# The user's Pictures folder moved to one whose name has a space and non-ASCII letters, as a
# player may have it: the screenshots follow it through the known-folder API.
pictures_name="Mes images à moi"
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
wine reg add "$shell_folders" /v 'My Pictures' /t REG_EXPAND_SZ \
  /d "%USERPROFILE%\\$pictures_name" /f >/dev/null 2>&1
wine reg query "$shell_folders" /v 'My Pictures' 2>/dev/null | grep -q 'Mes images' ||
  bad "the Pictures folder could not be moved in the wine prefix"
pictures=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public |
           head -n 1)/$pictures_name/glimmerbrand
rm -rf "${pictures:?}/" "$HOME/glimmerbrand"
echo "windows: the wine prefix took $(seconds "$step")"

# -- The unit suites under wine.
step=$SECONDS
mkdir -p "$scratch/ctest"
# A test whose program wine could not start at all (it happens under load, the test then ends
# at once with no output) is run once more.
TMPDIR=$scratch/ctest ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300 \
  --repeat until-pass:2 ||
  bad "the unit suites under wine"
echo "windows: the unit suites under wine took $(seconds "$step")"

# wine_program NAME: the Windows program NAME of the build.
wine_program() { echo "$build/$1.exe"; }

# replay_both NAME SCRIPT DATA: the play SCRIPT on DATA by both runners, into $scratch/NAME/
# {linux,windows}; compares the status, the standard output (the console text and the frame
# hash) and every snapshot file.
replay_both() {
  local name=$1 script=$2 data=$3 out=$scratch/$1 linux_status windows_status
  mkdir -p "$out"
  "$linux_replay" --hash --data "$data" --out "$out/linux" "$script" >"$out/linux.stdout" \
    2>"$out/linux.stderr"
  linux_status=$?
  wine "$(wine_program glimmerbrand-replay)" --hash --data "$data" --out "$out/windows" \
    "$script" >"$out/windows.stdout" 2>"$out/windows.stderr"
  windows_status=$?
  if [ "$linux_status" != "$windows_status" ]; then
    bad "$name: the Windows runner ended with status $windows_status, the Linux one with $linux_status"
  elif ! cmp -s "$out/linux.stdout" "$out/windows.stdout"; then
    bad "$name: the runners' output differs: $(diff "$out/linux.stdout" "$out/windows.stdout" | head -n 4)"
  elif ! cmp -s "$out/linux.stderr" "$out/windows.stderr"; then
    bad "$name: the runners' errors differ: $(diff "$out/linux.stderr" "$out/windows.stderr" | head -n 4)"
  elif ! diff -r "$out/linux" "$out/windows" >"$out/diff.txt" 2>&1; then
    bad "$name: snapshots differ: $(head -n 3 "$out/diff.txt")"
  else
    ok "$name: status $linux_status, $(find "$out/linux" -type f | wc -l) snapshot files the same," \
      "$(grep -m1 '^frame hash' "$out/linux.stdout" || echo 'no frame hash')"
  fi
}

# -- Every recorded play in the tree, on the shipped data.
step=$SECONDS
# (The .announce.txt files beside them are the runner's transcripts of them, not plays.)
while IFS= read -r play; do
  replay_both "$(basename "$play" .txt)" "$root/$play" "$root/data"
done < <(git -C "$root" ls-files -- 'tests/play/*.txt' 'tests/windows/plays/*.txt' |
         grep -v '\.announce\.txt$')
echo "windows: the recorded plays took $(seconds "$step")"

# -- A data folder with a space and non-ASCII letters, its maps with CR LF pairs (as shipped)
# and a 0x1A after the last field of the start map, which the game never reads: a C runtime
# in text mode would turn each CR LF into LF and stop at the 0x1A.
step=$SECONDS
odd="$scratch/Données de jeu ü"
cp -r "$root/data" "$odd"
printf '\x1a' >>"$odd/maps/gwendor.map"
if ! grep -q $'\r$' "$odd/maps/gwendor.map"; then
  bad "the start map holds no CR LF pairs to read"
fi
replay_both "island_walk in '${odd##*/}'" "$root/tests/play/island_walk.txt" "$odd"
# The CR LF pairs count: the same walk over the maps with LF alone ends elsewhere, so a runner
# that read them in text mode could not have matched.
lf="$scratch/lf only"
cp -r "$odd" "$lf"
sed -i 's/\r$//' "$lf"/maps/*.map
"$linux_replay" --hash --data "$lf" --out "$scratch/lf-out" "$root/tests/play/island_walk.txt" \
  >"$scratch/lf.stdout" 2>&1
if cmp -s "$scratch/lf.stdout" "$scratch/island_walk in '${odd##*/}'/linux.stdout"; then
  bad "the maps read the same with LF alone: the CR LF check proves nothing"
else
  ok "the maps with LF alone end on another frame, so CR LF was read as it is"
fi
# A 0x1A among the fields ends the file there on both, with the same numbered report.
cut="$scratch/Coupé ici"
cp -r "$root/data" "$cut"
sed '3s/$/\x1a/' "$root/data/maps/gwendor.map" >"$cut/maps/gwendor.map"
replay_both "a 0x1A inside the start map" "$root/tests/play/island_walk.txt" "$cut"
grep -q 'gwendor.map line [34]: the file ends here' "$scratch/a 0x1A inside the start map/linux.stderr" ||
  bad "the 0x1A inside the start map did not end it there: $(cat "$scratch/a 0x1A inside the start map/linux.stderr")"
echo "windows: the data folder checks took $(seconds "$step")"

# -- The window program from the zip, in a folder whose path holds a space and non-ASCII
# letters, started from another directory.
step=$SECONDS
unpacked="$scratch/Jeux à l'essai"
mkdir -p "$unpacked" "$scratch/elsewhere"
unzip -q "$build/glimmerbrand-windows.zip" -d "$unpacked"
game_dir="$unpacked/glimmerbrand-windows"
for file in glimmerbrand.exe glimmerbrand-replay.exe glimmerbrand-assets.exe README.txt \
  LICENSE.txt LICENSE-content.txt LICENSES-third-party.txt data/nmedia.pal data/maps/gwendor.map; do
  [ -f "$game_dir/$file" ] || bad "the zip lacks $file"
done
# Its screenshots and output are kept in build-win/window-shots/ to be looked at.
window_test() {
  local out=$build/window-shots game win="" shot
  rm -rf "$out" && mkdir -p "$out"
  # --aspect square --integer-scale --scale 2: every pixel a 2x2 square, so the window halved is
  # the picture itself.
  (cd "$scratch/elsewhere" && exec wine "$game_dir/glimmerbrand.exe" --aspect square \
    --integer-scale --scale 2 --record "$out/play.txt") >"$out/game.stdout" 2>"$out/game.stderr" &
  game=$!
  for _ in $(seq 150); do
    win=$(xdotool search --onlyvisible --name '^Glimmerbrand' 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] || { bad "the window program showed no window in 30 s: $(cat "$out/game.stderr")"; return; }
  xdotool windowfocus "$win" 2>/dev/null
  # settle NAME: waits for the window's picture to show something (more than one colour) and
  # then stay the same for half a second.
  settle() {
    local previous="" same=0
    for _ in $(seq 100); do
      import -window "$win" "$out/$1.png" 2>/dev/null
      shot=$(md5sum <"$out/$1.png")
      if [ "$(identify -format %k "$out/$1.png" 2>/dev/null)" = 1 ]; then
        shot=blank
      elif [ "$shot" = "$previous" ]; then
        same=$((same + 1))
        ((same < 3)) || return 0
      else
        same=0
      fi
      previous=$shot
      sleep 0.2
    done
    bad "the window's picture did not settle on $1 in 20 s"
  }
  settle title
  xdotool key --delay 0 Return
  settle map
  for key in Down Down Right Right; do
    xdotool key --delay 0 "$key"
    sleep 0.4
  done
  settle walked
  # F12: the picture shown, as a PNG in the Pictures folder, its path on standard output.
  xdotool key --delay 0 F12
  for _ in $(seq 50); do grep -q '\.png$' "$out/game.stdout" && break; sleep 0.1; done
  local screenshot
  screenshot=$(find -L "$pictures" -name 'glimmerbrand-*.png' 2>/dev/null | head -n 1)
  xdotool key alt+F4
  for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game" 2>/dev/null; then
    bad "the window program did not end when its window was closed"
    kill "$game"
    return
  fi
  wait "$game" || bad "the window program ended with status $?: $(cat "$out/game.stderr")"
  local window_hash
  window_hash=$(grep '^frame hash: ' "$out/game.stdout")
  [ -n "$window_hash" ] || { bad "the window program printed no frame hash: $(cat "$out/game.stdout" "$out/game.stderr")"; return; }
  cmp -s "$out/map.png" "$out/walked.png" && bad "the keys did not walk the hero"
  grep -q ' down$' "$out/play.txt" && grep -q ' right$' "$out/play.txt" ||
    bad "the recording lacks the walk: $(cat "$out/play.txt")"
  # The recording on Linux, on the data the window found beside its program.
  "$linux_replay" --hash --data "$game_dir/data" --out "$out/replay" "$out/play.txt" \
    >"$out/replay.stdout" 2>&1
  local replay_hash
  replay_hash=$(grep '^frame hash: ' "$out/replay.stdout")
  if [ "$replay_hash" = "$window_hash" ]; then
    ok "the window's --record replays on Linux to the window's $window_hash"
  else
    bad "the window ended on '$window_hash', its recording on Linux on '$replay_hash'"
  fi
  convert "$out/walked.png" -sample 50% "PNG24:$out/walked-halved.png"
  convert "$out/replay/final.png" "PNG24:$out/final.png"
  if [ "$(identify -format %wx%h "$out/walked.png")" != 640x400 ]; then
    bad "the window is $(identify -format %wx%h "$out/walked.png"), not 640x400"
  elif [ "$(compare -metric AE "$out/walked-halved.png" "$out/final.png" null: 2>&1)" = 0 ]; then
    ok "the window's last picture, halved, is the runner's snapshot of the same keys"
  else
    bad "the window's picture differs from the runner's (see $out/walked.png, $out/replay/final.png)"
  fi
  if [ -z "$screenshot" ]; then
    bad "F12 wrote no screenshot into $pictures: $(cat "$out/game.stdout" "$out/game.stderr")"
  elif ! grep -q "glimmerbrand\\\\${screenshot##*/}\$" "$out/game.stdout"; then
    bad "the screenshot's path was not printed: $(cat "$out/game.stdout")"
  elif [ "$(identify -format '%wx%h' "$screenshot")" != 320x200 ] ||
       ! identify -verbose "$screenshot" | grep -q 'png:IHDR.color-type-orig: 3'; then
    bad "the screenshot is not an indexed 320x200 picture: $(identify "$screenshot")"
  elif [ "$(compare -metric AE "PNG24:$screenshot" "$out/final.png" null: 2>&1)" != 0 ]; then
    bad "the screenshot is not the picture shown (see $screenshot)"
  else
    cp "$screenshot" "$out/f12.png"
    ok "F12 wrote the picture shown into '$pictures_name\\glimmerbrand' of the Pictures folder"
  fi
  replay_both "the window's recording" "$out/play.txt" "$game_dir/data"
}
window_test
echo "windows: the window under wine took $(seconds "$step")"

# -- The asset tool's build under wine, killed at moments spread over its run.
step=$SECONDS
assets="$scratch/assets" expected="$scratch/expected" data="$scratch/data"
cp -r "$root/assets" "$assets"
# Changes that rewrite three data files: a row the king says, the grass's colours and the
# town's start view.
sed -i 's/Welcome to Castle Gwendor, my boy/Welcome to Gwendor Castle, my boy/' "$assets/dialogue.txt"
sed -i 's/^ramp grass 32   5,13,4 /ramp grass 32   6,13,4 /' "$assets/palette.txt"
sed -i 's/^view 4 23$/view 5 23/' "$assets/maps/town1.txt"
cp -r "$root/data" "$expected"
"$linux_assets" build "$assets" "$expected" >"$scratch/expected.log" 2>&1 ||
  bad "the Linux tool refused the changed sources: $(cat "$scratch/expected.log")"
changed=$(diff -rq "$root/data" "$expected" | wc -l)
[ "$changed" -gt 0 ] || bad "the changed sources change no data file"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# One whole run first, timed, so that the kills spread over the run as it goes on this machine.
rm -rf "$data" && cp -r "$root/data" "$data"
begun=$(now_ms)
wine "$(wine_program glimmerbrand-assets)" build "$assets" "$data" >/dev/null 2>&1
duration=$(($(now_ms) - begun))
runs=8 kills=0 torn=0 midway=0
for ((i = 1; i <= runs; i++)); do
  rm -rf "$data" && cp -r "$root/data" "$data"
  delay=$((duration * i / (runs + 1)))
  wine "$(wine_program glimmerbrand-assets)" build "$assets" "$data" >/dev/null 2>&1 &
  tool=$!
  sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
  # wine runs the program in the process it was started as.
  kill -KILL "$tool" 2>/dev/null && kills=$((kills + 1))
  wait "$tool" 2>/dev/null
  # Killed between the first rename and the last, or while staging.
  if [ -n "$(find "$data" -name '.glimmerbrand-*')" ] || ! diff -rq "$data" "$root/data" >/dev/null &&
     ! diff -rq --exclude='.glimmerbrand-*' "$data" "$expected" >/dev/null; then
    midway=$((midway + 1))
  fi
  while IFS= read -r file; do
    name=${file#"$root/data/"}
    if ! cmp -s "$data/$name" "$file" && ! cmp -s "$data/$name" "$expected/$name"; then
      torn=$((torn + 1))
      echo "after a kill at $delay ms: $name is neither the old file nor the new"
    fi
  done < <(find "$root/data" -type f)
done
if ((kills == 0)); then
  bad "the asset tool under wine ended before each of the $runs kills (a whole run: $duration ms)"
elif ((torn == 0)); then
  ok "the asset tool under wine killed in $kills of $runs runs (spread over its $duration ms," \
    "$midway of them in the middle of its writes): every data file whole each time"
else
  bad "the asset tool under wine left $torn torn data files"
fi
wine "$(wine_program glimmerbrand-assets)" build "$assets" "$data" >"$scratch/build.log" 2>&1 ||
  bad "the asset tool's build under wine failed: $(cat "$scratch/build.log")"
if diff -r --exclude='.glimmerbrand-*' "$data" "$expected" >/dev/null; then
  ok "the asset tool's build under wine after the kills makes the Linux tool's $changed changed files"
else
  bad "the asset tool's build under wine differs from Linux's: $(diff -rq "$data" "$expected" | head -n 3)"
fi
[ -z "$(find "$data" -name '.glimmerbrand-*')" ] || bad "the build left $(find "$data" -name '.glimmerbrand-*')"
echo "windows: the asset tool under wine took $(seconds "$step")"

# -- The asset tool's commands in a folder whose path holds a space, an apostrophe and non-ASCII
# letters, by the Linux tool and then by the Windows one under wine on the same paths: every file
# they leave there must be the same bytes.
step=$SECONDS
odd_top="$scratch/Données d'été"
odd_assets="$odd_top/Sources à moi" odd_data="$odd_top/Données du jeu"
odd_png="$odd_top/Images à part/arbre é.png" odd_tiled="$odd_top/Cartes pour Tiled ü"
odd_steps=(
  "build|$odd_assets|$odd_data"
  "export-picture|$odd_data|tree1.mdt|$odd_png"
  "import-picture|$odd_png|grass1|$odd_assets|$odd_data"
  "export-tiled|$odd_data|$odd_tiled"
  "import-tiled|$odd_tiled/town1.tmx|$odd_assets"
  "build|$odd_assets|$odd_data"
)
# odd_folder_run WHO TOOL...: the steps by TOOL on fresh copies of assets/ and data/ (the king's
# row changed, so the first build writes), its outputs and statuses in $scratch/odd-WHO/, what it
# left in the folder moved to $scratch/odd-WHO/tree.
odd_folder_run() {
  local out=$scratch/odd-$1 i arguments
  shift
  rm -rf "$odd_top" "$out" && mkdir -p "$odd_top/Images à part" "$out"
  cp -r "$root/assets" "$odd_assets" && cp -r "$root/data" "$odd_data"
  sed -i 's/Welcome to Castle Gwendor, my boy/Welcome to Gwendor Castle, my boy/' \
    "$odd_assets/dialogue.txt"
  for i in "${!odd_steps[@]}"; do
    IFS='|' read -r -a arguments <<<"${odd_steps[$i]}"
    "$@" "${arguments[@]}" >"$out/$i.out" 2>&1
    echo $? >"$out/$i.status"
    # Between the export and the import, a cell of the town map changed as in Tiled, the same
    # for both tools, so the import writes.
    [ "${arguments[0]}" != export-tiled ] || sed -i '13s/^16,/1,/' "$odd_tiled/town1.tmx"
  done
  mv "$odd_top" "$out/tree"
}
odd_folder_run linux "$linux_assets"
odd_folder_run windows wine "$(wine_program glimmerbrand-assets)"
odd_failed=0
for i in "${!odd_steps[@]}"; do
  command=${odd_steps[$i]%%|*}
  linux_status=$(cat "$scratch/odd-linux/$i.status")
  windows_status=$(cat "$scratch/odd-windows/$i.status")
  if [ "$linux_status" != 0 ]; then
    bad "in '${odd_top##*/}': the Linux tool's $command failed: $(head -c 300 "$scratch/odd-linux/$i.out")"
    odd_failed=1
  elif [ "$windows_status" != 0 ]; then
    bad "in '${odd_top##*/}': the Windows tool's $command ended with status $windows_status:" \
      "$(head -c 300 "$scratch/odd-windows/$i.out")"
    odd_failed=1
  fi
done
# The folders' names reach the messages as the UTF-8 the Linux tool prints (escaped the same).
grep -qF 'Sources \xC3\xA0 moi' "$scratch/odd-windows/2.out" ||
  bad "the Windows tool's import-picture did not name the folder in UTF-8: $(cat "$scratch/odd-windows/2.out")"
# Each step changed what it was to change, so the trees compared hold each command's work.
for pair in "assets/maps/town1.txt|Sources à moi/maps/town1.txt" \
  "assets/tiles/grass1.txt|Sources à moi/tiles/grass1.txt" "data/diag.dat|Données du jeu/diag.dat" \
  "data/maps/town1.map|Données du jeu/maps/town1.map" \
  "data/tiles/grass1.mdt|Données du jeu/tiles/grass1.mdt"; do
  if cmp -s "$root/${pair%%|*}" "$scratch/odd-linux/tree/${pair#*|}"; then
    bad "in '${odd_top##*/}': the steps left ${pair#*|} as it was"
    odd_failed=1
  fi
done
for file in "Images à part/arbre é.png" "Cartes pour Tiled ü/town1.tmx" \
  "Cartes pour Tiled ü/glimmerbrand.png"; do
  [ -s "$scratch/odd-linux/tree/$file" ] || { bad "the Linux tool wrote no $file"; odd_failed=1; }
done
(cd "$scratch/odd-linux/tree" && find . -type f | LC_ALL=C sort) >"$scratch/odd-linux.files"
(cd "$scratch/odd-windows/tree" && find . -type f | LC_ALL=C sort) >"$scratch/odd-windows.files"
if ! cmp -s "$scratch/odd-linux.files" "$scratch/odd-windows.files"; then
  bad "in '${odd_top##*/}': the tools left other files:" \
    "$(diff "$scratch/odd-linux.files" "$scratch/odd-windows.files" | head -n 6)"
else
  differing=()
  while IFS= read -r file; do
    cmp -s "$scratch/odd-linux/tree/$file" "$scratch/odd-windows/tree/$file" ||
      differing+=("$file")
  done <"$scratch/odd-linux.files"
  if ((${#differing[@]} > 0)); then
    bad "in '${odd_top##*/}': the Windows tool's ${differing[*]:0:4} differ from the Linux tool's"
  elif ((odd_failed == 0)); then
    ok "in '${odd_top##*/}': build, export-picture, import-picture, export-tiled, import-tiled" \
      "and build by the Windows tool leave the Linux tool's $(wc -l <"$scratch/odd-linux.files")" \
      "files byte for byte"
  fi
fi
echo "windows: the asset tool in a folder of non-ASCII letters took $(seconds "$step")"

# -- Only Windows' own DLLs.
system_dlls=" ADVAPI32.dll COMCTL32.dll COMDLG32.dll GDI32.dll IMM32.dll KERNEL32.dll msvcrt.dll \
ole32.dll OLEAUT32.dll SETUPAPI.dll SHELL32.dll USER32.dll VERSION.dll WINMM.dll WS2_32.dll "
for program in glimmerbrand glimmerbrand-replay glimmerbrand-assets; do
  mapfile -t dlls < <(x86_64-w64-mingw32-objdump -p "$(wine_program "$program")" |
                      sed -n 's/^[[:space:]]*DLL Name: //p')
  foreign=()
  for dll in "${dlls[@]}"; do
    [[ $system_dlls == *" $dll "* ]] || foreign+=("$dll")
  done
  if ((${#dlls[@]} == 0)); then
    bad "$program.exe: objdump lists no DLLs"
  elif ((${#foreign[@]} > 0)); then
    bad "$program.exe imports ${foreign[*]}, which Windows does not have"
  else
    ok "$program.exe imports only Windows' own DLLs: ${dlls[*]}"
  fi
done

# -- The window program: a GUI program (no console window of its own) that still writes its
# help and its errors where it was started from, with its icon and version as resources.
subsystem() { x86_64-w64-mingw32-objdump -p "$(wine_program "$1")" | sed -n 's/^Subsystem[[:space:]]*//p'; }
case "$(subsystem glimmerbrand) / $(subsystem glimmerbrand-replay) / $(subsystem glimmerbrand-assets)" in
  *"(Windows GUI) / "*"(Windows CUI) / "*"(Windows CUI)") ok "glimmerbrand.exe is a GUI program, the runner and the tool console ones" ;;
  *) bad "the programs' subsystems: $(subsystem glimmerbrand), $(subsystem glimmerbrand-replay), $(subsystem glimmerbrand-assets)" ;;
esac
wine "$(wine_program glimmerbrand)" --help >"$scratch/help.out" 2>"$scratch/help.err"
status=$?
if ((status == 0)) && grep -q '^usage: glimmerbrand \[OPTIONS\]' "$scratch/help.out"; then
  ok "glimmerbrand.exe --help writes its usage to the terminal's output"
else
  bad "glimmerbrand.exe --help: status $status, $(head -c 300 "$scratch/help.out" "$scratch/help.err")"
fi
wine "$(wine_program glimmerbrand)" --scale banana >"$scratch/bad.out" 2>"$scratch/bad.err"
status=$?
if ((status == 2)) && grep -q -- '--scale' "$scratch/bad.err" && [ ! -s "$scratch/bad.out" ]; then
  ok "glimmerbrand.exe --scale banana: status 2 and its error on the terminal's error output"
else
  bad "glimmerbrand.exe --scale banana: status $status, $(head -c 300 "$scratch/bad.out" "$scratch/bad.err")"
fi
resources=$(wrestool -l "$(wine_program glimmerbrand)" 2>&1)
version=$("$linux_replay" --version | sed 's/.* //')
if [[ $resources != *"type=group_icon"* || $resources != *"type=version"* ]]; then
  bad "glimmerbrand.exe lacks its icon or version resource: $resources"
elif ! strings -el "$(wine_program glimmerbrand)" | grep -qxF "$version"; then
  bad "glimmerbrand.exe's version resource does not say $version"
else
  wrestool -x -t 14 "$(wine_program glimmerbrand)" >"$scratch/icon.ico"
  convert "ICO:$scratch/icon.ico[3]" "PNG32:$scratch/icon-256.png"
  "$linux_assets" export-icon "$root/data" 256 "$scratch/hero-256.png" >/dev/null
  convert "$scratch/hero-256.png" "PNG32:$scratch/hero-256-rgba.png"
  if [ "$(compare -metric AE "$scratch/icon-256.png" "$scratch/hero-256-rgba.png" null: 2>&1)" = 0 ]; then
    ok "glimmerbrand.exe carries version $version and the hero's icon at 256 pixels as the tool draws it"
  else
    bad "glimmerbrand.exe's icon is not the asset tool's drawing of the hero"
  fi
fi

echo "windows: the stage took $(seconds "$started") in all"
echo "$((failed == 0 ? 100 : passed * 100 / (passed + failed)))% tests passed, $failed tests failed out of $((passed + failed)) (the Windows checks)"
((failed == 0))
