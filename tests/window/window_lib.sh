# Shared by the real-window tests: starting the game in the virtual X server, sending keys,
# taking screenshots of its window and reading their pixels. Sourced with GAME (the game binary)
# and OUT (a directory for screenshots and the game's output) set; runs in the data directory.
# shellcheck disable=SC2034  # EXIT_STATUS is read by the case scripts

set -u

GAME_PID=""
EXIT_STATUS=""  # set by wait_exit
WIN=""

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then kill "$GAME_PID"; fi
  echo "--- game stdout:" >&2; cat "$OUT/game.stdout" >&2 2>/dev/null
  echo "--- game stderr:" >&2; cat "$OUT/game.stderr" >&2 2>/dev/null
  exit 1
}

for tool in xdotool import convert compare identify; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (packages xdotool, imagemagick)"
done

game_alive() { kill -0 "$GAME_PID" 2>/dev/null; }

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Starts the game and waits for its window; keys then go to it.
start_game() {
  "$GAME" >"$OUT/game.stdout" 2>"$OUT/game.stderr" </dev/null &
  GAME_PID=$!
  for _ in $(seq 200); do
    WIN=$(xdotool search --name '^Glimmerbrand$' 2>/dev/null | head -n 1)
    [ -n "$WIN" ] && break
    game_alive || fail "the game ended before its window opened"
    sleep 0.1
  done
  [ -n "$WIN" ] || fail "no window titled Glimmerbrand appeared"
  xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
}

# Presses keys (xdotool key names) in the game's window.
press() {
  game_alive || fail "the game ended before the keys $*"
  xdotool key --delay 30 "$@"
}

# shot FILE: the window's picture as it stands. (import spins for ever on a window that is
# gone, hence the check and the time limit.)
shot() {
  game_alive || fail "the game ended unexpectedly"
  timeout 10 import -window "$WIN" "$1" 2>/dev/null || fail "could not take a screenshot"
}

same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }

# settle NAME: waits until the picture stops changing and keeps it as OUT/NAME.png.
settle() {
  local previous="$OUT/.previous.png" current="$OUT/$1.png"
  shot "$previous"
  for _ in $(seq 60); do
    sleep 0.15
    shot "$current"
    same_picture "$previous" "$current" && return 0
    mv "$current" "$previous"
  done
  fail "the picture kept changing ($1)"
}

# key_then_settle KEY NAME: presses KEY, waits for the picture to change (for up to two
# seconds: a key may change nothing) and then to settle, keeping it as OUT/NAME.png.
key_then_settle() {
  local before="$OUT/.before.png" after="$OUT/.after.png"
  shot "$before"
  press "$1"
  for _ in $(seq 20); do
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
