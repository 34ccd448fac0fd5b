# shellcheck shell=bash
# Shared by the real-window tests: a virtual X server of the test's own, the game in it, keys,
# screenshots of its window and reading their pixels. Sourced by a case script that run_case.sh
# runs with GAME (the game binary) and OUT (a directory for screenshots and logs) set, in the
# data directory.
#
# A case starts with
#     start_game [ARGUMENTS...]
# which starts a server of its own (start_server) unless the case has one already, then "$GAME"
# ARGUMENTS in it, and returns once the game's own window is visible and still the same window
# 0.2 s later (SDL may make a first window and replace it a few milliseconds later). It sets
# GAME_PID, WIN (the window id, for xdotool and import) and DISPLAY. The game's standard output
# goes to GAME_STDOUT when it is set (/dev/full, say), else to $OUT/game.stdout. A case may start the game
# again once the last one has ended (wait_exit, or kill and wait). start_server alone gives a
# case a server for something else. When the script ends, for whatever reason, the game and then
# the server are killed by their PIDs: a case must not set an EXIT trap of its own.
#
# The server is started directly, never through xvfb-run: -displayfd lets it pick a free display
# number itself (so any number of cases can run at once), and -noreset keeps it from resetting,
# which drops connections still being set up, when its last client leaves.
# shellcheck disable=SC2034  # EXIT_STATUS is read by the case scripts

set -u

GAME_PID=""
EXIT_STATUS=""  # set by wait_exit
WIN=""
SERVER_PID=""
WINDOW_NAME='^Glimmerbrand$'  # the title start_game waits for, as an xdotool pattern
unset DISPLAY  # nothing in a case may reach a server it did not start
# The game's settings folder is the case's own, empty unless the case writes settings there:
# no case reads or writes a player's real ~/.config.
export XDG_CONFIG_HOME="$OUT/config"

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then kill "$GAME_PID"; fi
  echo "--- game stdout:" >&2; cat "$OUT/game.stdout" >&2 2>/dev/null
  echo "--- game stderr:" >&2; cat "$OUT/game.stderr" >&2 2>/dev/null
  if [ -n "$SERVER_PID" ] && ! kill -0 "$SERVER_PID" 2>/dev/null; then
    echo "--- the X server has ended; its stderr:" >&2; cat "$OUT/.x/server.stderr" >&2 2>/dev/null
  fi
  exit 1
}

for tool in Xvfb xauth mcookie setpriv xdotool import convert compare identify; do
  command -v "$tool" >/dev/null ||
    fail "$tool is not installed (packages xvfb, xauth, util-linux, xdotool, imagemagick)"
done

# Ends the game and the server this script started, by their PIDs, and removes their files.
stop_all() {
  local pid
  for pid in $GAME_PID $SERVER_PID; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -rf "$OUT/.x"
}
trap stop_all EXIT

# Starts a virtual X server (1280x1024, 24-bit, so the default 960x720 window fits and colours
# are exact; a case may set XVFB_SCREEN=WxHxDEPTH before sourcing this file) that only this
# script's clients may use, and points DISPLAY and XAUTHORITY at it.
start_server() {
  local dir="$OUT/.x" cookie number
  rm -rf "$dir" && mkdir -p "$dir" && chmod 700 "$dir"
  cookie=$(mcookie)
  # The server reads the cookie from this file; which display the entry names does not matter
  # to it. The entry clients look up is added once the number is known.
  : >"$dir/auth"
  xauth -q -f "$dir/auth" add :0 . "$cookie"
  mkfifo "$dir/displayfd"
  # setpriv: the server dies with this script even when it is killed outright (a test timeout),
  # when no EXIT trap runs; the game then loses its display and ends too.
  setpriv --pdeathsig KILL \
    Xvfb -displayfd 3 -noreset -auth "$dir/auth" -nolisten tcp -screen 0 "${XVFB_SCREEN:-1280x1024x24}" \
    3>"$dir/displayfd" 2>"$dir/server.stderr" </dev/null &
  SERVER_PID=$!
  # The server writes its display number once it accepts connections, and closes the pipe
  # without a number when it fails to start.
  read -r -t 30 number <"$dir/displayfd" || number=""
  if [ -z "$number" ]; then
    cat "$dir/server.stderr" >&2
    fail "the virtual X server did not start"
  fi
  xauth -q -f "$dir/auth" add ":$number" . "$cookie"
  export DISPLAY=":$number" XAUTHORITY="$dir/auth"
}

game_alive() { kill -0 "$GAME_PID" 2>/dev/null; }

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# start_game [ARGUMENTS...]: see the top of this file.
start_game() {
  [ -n "$SERVER_PID" ] || start_server
  mkdir -p "$OUT/.x/runtime" && chmod 700 "$OUT/.x/runtime"
  # The X11 driver whatever the desktop around the test offers, and no sound from a test run.
  XDG_RUNTIME_DIR="$OUT/.x/runtime" SDL_VIDEODRIVER=x11 \
    SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$GAME" "$@" >"${GAME_STDOUT:-$OUT/game.stdout}" \
    2>"$OUT/game.stderr" </dev/null &
  GAME_PID=$!
  find_window
  timeout 10 xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
}

# Sets WIN to the game's window once one window of GAME_PID titled WINDOW_NAME is visible and
# is still the same window 0.2 s later (the PID: a case that starts the game again never takes
# the window of the one before, which the server may not have removed yet). Fails when the game
# ends first or after 30 s.
find_window() {
  local deadline=$(( $(now_ms) + 30000 )) previous="" found
  WIN=""
  while [ "$(now_ms)" -lt "$deadline" ]; do
    game_alive || fail "the game ended before its window opened"
    found=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name "$WINDOW_NAME" 2>/dev/null)
    if [ -n "$found" ] && [ "$found" = "$previous" ] && [ "$(wc -l <<<"$found")" -eq 1 ]; then
      WIN=$found
      return 0
    fi
    previous=$found
    sleep 0.2
  done
  fail "no window titled $WINDOW_NAME appeared within 30 s"
}

# Presses keys (xdotool key names) in the game's window, one after another 30 ms apart. Each is
# a tap: released at once after it is pressed, with no pause between the two (the host walks on
# by itself while an arrow is held 200 ms, which a loaded machine could otherwise stretch a tap
# into). Hold a key with xdotool keydown and keyup.
press() {
  local key
  for key in "$@"; do
    game_alive || fail "the game ended before the key $key"
    xdotool key --delay 0 "$key"
    sleep 0.03
  done
}

# shot FILE: the window's picture as it stands. (import spins for ever on a window that is
# gone, hence the check and the time limit.)
shot() {
  game_alive || fail "the game ended unexpectedly"
  timeout 10 import -window "$WIN" "$1" 2>/dev/null || fail "could not take a screenshot"
}

same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }

# settle NAME: waits until the picture stops changing and keeps it as OUT/NAME.png. Three equal
# screenshots in a row (over half a second) count as settled, so a game held up for a moment
# by a loaded machine in the middle of a fade or a step is not taken for one at rest.
settle() {
  local previous="$OUT/.previous.png" current="$OUT/$1.png" same=0
  shot "$previous"
  for _ in $(seq 80); do
    sleep 0.15
    shot "$current"
    if same_picture "$previous" "$current"; then
      same=$((same + 1))
      ((same < 2)) || return 0
    else
      same=0
    fi
    mv "$current" "$previous"
  done
  fail "the picture kept changing ($1)"
}

# key_then_settle KEY NAME: presses KEY, waits for the picture to change and then to settle,
# keeping it as OUT/NAME.png. The wait for a change ends after ten seconds (a loaded machine can
# take seconds to answer a key), so a key that changes nothing is better sent with press and
# followed by settle.
key_then_settle() {
  local before="$OUT/.before.png" after="$OUT/.after.png" deadline
  shot "$before"
  press "$1"
  deadline=$(( $(now_ms) + 10000 ))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    sleep 0.1
    shot "$after"
    same_picture "$before" "$after" || break
  done
  settle "$2"
}

# pixels_of FILE HEX [GEOMETRY]: how many pixels of FILE (or of its region WxH+X+Y) have
# exactly the colour #HEX.
pixels_of() {
  local region=()
  [ $# -ge 3 ] && region=(-crop "$3" +repage)
  convert "$1" "${region[@]}" -format %c histogram:info:- |
    awk -v hex="#$2" '{ for (i = 2; i <= NF; ++i) if (toupper($i) == toupper(hex)) n += $1 } END { print n + 0 }'
}

image_width() { identify -format %w "$1"; }
image_height() { identify -format %h "$1"; }

# percent_of FILE HEX: the share of FILE's pixels with colour #HEX, in whole percent.
percent_of() {
  local total=$(( $(image_width "$1") * $(image_height "$1") ))
  echo $(( $(pixels_of "$1" "$2") * 100 / total ))
}

# percent_of_region FILE HEX WxH+X+Y: the same within a region.
percent_of_region() {
  local size=${3%%+*}
  echo $(( $(pixels_of "$1" "$2" "$3") * 100 / (${size%x*} * ${size#*x}) ))
}

distinct_colours() { identify -format %k "$1"; }

# top_band FILE FRACTION: the geometry of the top FRACTION percent of the rows of FILE.
top_band() { echo "$(image_width "$1")x$(( $(image_height "$1") * $2 / 100 ))+0+0"; }

# wait_exit SECONDS: waits for the game to end and sets EXIT_STATUS; fails when it is still
# running after SECONDS.
wait_exit() {
  local deadline=$(( $(now_ms) + $1 * 1000 ))
  while game_alive; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the game did not end within $1 s"
    sleep 0.05
  done
  wait "$GAME_PID"
  EXIT_STATUS=$?
  GAME_PID=""
}

# cpu_ticks: the game's user plus system time so far, in clock ticks (all threads).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$GAME_PID/stat"; }

# same_but_hero A B: the two pictures are the same apart from the hero's cell in the middle of
# the view (each redraw of the map moves the hero's walking picture on).
same_but_hero() {
  local w h box
  w=$(image_width "$1"); h=$(image_height "$1")
  box="rectangle $(( w * 160 / 320 - 2 )),$(( h * 92 / 200 - 2 )) $(( w * 176 / 320 + 2 )),$(( h * 108 / 200 + 2 ))"
  convert "$1" -fill black -draw "$box" "$OUT/.masked_a.png"
  convert "$2" -fill black -draw "$box" "$OUT/.masked_b.png"
  same_picture "$OUT/.masked_a.png" "$OUT/.masked_b.png"
}
