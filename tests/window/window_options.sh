# shellcheck shell=bash
# The window program's options against a real desktop (1280x1024): a --scale larger than the
# desktop refused before any window, the --scale 2 window size, and --data naming
# another directory, here one whose font has bad cells so the game shows its message mode, where
# F12 writes a 640x350 PNG in 16 colours. (--fullscreen is left out: with no window manager on
# the virtual server nothing acts on SDL's fullscreen request.)
source "$(dirname "$0")/window_lib.sh"

start_server
"$GAME" --scale 5 >"$OUT/big.stdout" 2>"$OUT/big.stderr" </dev/null
status=$?
[ "$status" -eq 2 ] || fail "--scale 5 on a 1280x1024 desktop ended with status $status"
[ "$(head -n 1 "$OUT/big.stderr")" = "glimmerbrand: --scale: 5 does not fit the desktop; the largest is 4" ] ||
  fail "--scale 5 said: $(head -n 1 "$OUT/big.stderr")"
grep -q "^usage: glimmerbrand" "$OUT/big.stderr" || fail "--scale 5 gave no usage"

start_game --scale 2
settle scale2
[ "$(image_width "$OUT/scale2.png")x$(image_height "$OUT/scale2.png")" = 640x480 ] ||
  fail "--scale 2 opened $(image_width "$OUT/scale2.png")x$(image_height "$OUT/scale2.png")"
kill -INT "$GAME_PID"; wait_exit 10

# --data from elsewhere: every glyph row past the font's head with a 2 for its first 1.
data=$(pwd)
mkdir -p "$OUT/elsewhere" && cp -r "$data" "$OUT/bad-font"
sed -i '20,$ s/1/2/' "$OUT/bad-font/fontdata.dat"
cd "$OUT/elsewhere" || fail "no scratch directory"
XDG_PICTURES_DIR="$OUT/pictures" start_game --data "$OUT/bad-font"
settle font_error
press F12
for _ in $(seq 50); do grep -q '\.png$' "$OUT/game.stdout" && break; sleep 0.1; done
picture=$(grep '\.png$' "$OUT/game.stdout" | head -n 1)
[ -n "$picture" ] && [ -f "$picture" ] || fail "F12 in the message mode printed no screenshot path"
cp "$picture" "$OUT/message_f12.png"
[ "$(identify -format '%wx%h' "$picture")" = 640x350 ] || fail "the message-mode screenshot is not 640x350"
identify -verbose "$picture" | grep -q "png:PLTE.number_colors: 16" ||
  fail "the message-mode screenshot does not hold the mode's 16 colours"
[ "$(pixels_of "$picture" AA0000)" -ge 500 ] || fail "the screenshot lacks the red error text"
kill -INT "$GAME_PID"; wait_exit 10
echo "ok: --scale refused past the desktop, --scale 2, --data, F12 in the message mode"
