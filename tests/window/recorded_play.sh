# shellcheck shell=bash
# A play in the real window driven by key presses and by a virtual gamepad (GAME is glimmerbrand
# with a virtual pad, moved through a FIFO), recorded with --record: held directions walk on at
# the host's own repeat on both devices, F12 writes an indexed PNG the game never sees, and the
# recording replayed by glimmerbrand-replay (REPLAY) ends on the hash the window printed.
source "$(dirname "$0")/window_lib.sh"

REPLAY=${REPLAY:?the runner glimmerbrand-replay}
mkfifo "$OUT/pad"
exec 7<>"$OUT/pad"  # read and write, so opening it blocks neither side
pad() { echo "$*" >&7; sleep 0.1; }
taken() { grep -c " $1\$" "$OUT/play.txt"; }  # how many of a key the game took so far

export GLIMMER_PAD_COMMANDS="$OUT/pad" XDG_PICTURES_DIR="$OUT/pictures"
start_game --record "$OUT/play.txt"
settle title
key_then_settle Return map
for _ in $(seq 50); do grep -q "virtual pad plugged in" "$OUT/game.stderr" && break; sleep 0.1; done
grep -q "virtual pad plugged in" "$OUT/game.stderr" || fail "the virtual pad was not plugged in"

# A tap on each device walks one cell.
pad press dpright; pad release dpright
settle pad_tap
same_picture "$OUT/map.png" "$OUT/pad_tap.png" && fail "the d-pad did not walk"
key_then_settle Right key_tap
[ "$(taken right)" -eq 2 ] || fail "two taps walked $(taken right) cells"

# Held for half a second each: the desktop's repeat (660 ms) would walk one cell, the host's
# (200 ms, then each 1/60 s) at least two.
xdotool keydown Down; sleep 0.5; xdotool keyup Down
settle key_held
[ "$(taken down)" -ge 2 ] || fail "a held arrow walked $(taken down) cell(s) in 0.5 s"
pad axis leftx -32000; sleep 0.4; pad axis leftx 0
settle stick_held
[ "$(taken left)" -ge 2 ] || fail "the held stick walked $(taken left) cell(s) in 0.5 s"

# F12: a PNG of the picture shown, its path on standard output, and no key for the game.
press F12
for _ in $(seq 50); do grep -q '\.png$' "$OUT/game.stdout" && break; sleep 0.1; done
picture=$(grep '\.png$' "$OUT/game.stdout" | head -n 1)
[ -n "$picture" ] && [ -f "$picture" ] || fail "F12 printed no screenshot path"
case "$picture" in "$OUT/pictures/glimmerbrand/glimmerbrand-"*.png) ;; *) fail "screenshot at $picture" ;; esac
[ "$(identify -format '%wx%h' "$picture")" = 320x200 ] || fail "the screenshot is not 320x200"
identify -verbose "$picture" | grep -q "png:IHDR.color-type-orig: 3" || fail "the screenshot is not indexed"
cp "$picture" "$OUT/f12.png"
grep -q "scan:134" "$OUT/play.txt" && fail "the game saw F12"

# The pad's buttons: Y opens the shop (left by its Exit on the keyboard), A opens the menu,
# B closes it, A again and Status through the d-pad.
pad press y; pad release y
settle shop
for key in Down Down; do press "$key"; done
key_then_settle space shop_left
pad press a; pad release a
settle menu
pad press b; pad release b
settle menu_closed
pad press start; pad release start
settle menu_by_start
pad press dpdown; pad release dpdown
pad press a; pad release a
settle status
same_picture "$OUT/menu_by_start.png" "$OUT/status.png" && fail "Status did not open"

kill -INT "$GAME_PID"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "the game ended with status $EXIT_STATUS"
window_hash=$(grep '^frame hash: ' "$OUT/game.stdout")
[ -n "$window_hash" ] || fail "the window program printed no frame hash"
grep -qxF "recorded play: $OUT/play.txt" "$OUT/game.stdout" || fail "the recording's path was not printed"
for key in m esc space; do grep -q " $key\$" "$OUT/play.txt" || fail "the recording lacks $key"; done

"$REPLAY" --hash --out "$OUT/replay" "$OUT/play.txt" >"$OUT/replay.stdout" 2>"$OUT/replay.stderr" ||
  fail "the replay failed: $(cat "$OUT/replay.stderr")"
replay_hash=$(grep '^frame hash: ' "$OUT/replay.stdout")
[ "$replay_hash" = "$window_hash" ] ||
  fail "the replay ended on '$replay_hash', the window on '$window_hash' (see $OUT/play.txt)"
echo "ok: keys and pad recorded, $(grep -c '^idle:' "$OUT/play.txt") keys replayed to the window's $window_hash"
