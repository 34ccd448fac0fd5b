# shellcheck shell=bash
# The installed game started as a desktop starts it: `gio launch` on its desktop entry (GAME is
# the entry's path here), from a directory holding no data. The window it opens carries the
# entry's StartupWMClass as its class, shows the title page, and the map after Enter.
source "$(dirname "$0")/window_lib.sh"
command -v gio >/dev/null || fail "gio is not installed (package libglib2.0-bin)"
command -v xprop >/dev/null || fail "xprop is not installed (package x11-utils)"

YELLOW=FFFF55  # the title's heading, palette entry 14
BLACK=000000

start_server
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy gio launch "$GAME" >"$OUT/game.stdout" \
  2>"$OUT/game.stderr" </dev/null || fail "gio could not launch $GAME"
# gio hands the game to the desktop and ends: the game is found by its window, its PID by the
# window's _NET_WM_PID.
deadline=$(( $(now_ms) + 30000 ))
while [ -z "$WIN" ] && [ "$(now_ms)" -lt "$deadline" ]; do
  WIN=$(xdotool search --onlyvisible --name "$WINDOW_NAME" 2>/dev/null | head -n 1)
  sleep 0.2
done
[ -n "$WIN" ] || fail "no window titled $WINDOW_NAME appeared within 30 s of gio launch"
GAME_PID=$(xdotool getwindowpid "$WIN") || fail "the window names no PID"
sleep 0.3  # SDL may replace its first window a moment later
WIN=$(xdotool search --onlyvisible --name "$WINDOW_NAME" | head -n 1)
timeout 10 xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"

wanted=$(sed -n 's/^StartupWMClass=//p' "$GAME")
class=$(xprop -id "$WIN" WM_CLASS)
[ "$class" = "WM_CLASS(STRING) = \"$wanted\", \"$wanted\"" ] ||
  fail "the window's class is not the entry's StartupWMClass \"$wanted\": $class"

settle title
[ "$(pixels_of "$OUT/title.png" $YELLOW "$(top_band "$OUT/title.png" 10)")" -ge 100 ] ||
  fail "the launched game shows no title page (see $OUT/title.png)"
key_then_settle Return map
[ "$(percent_of "$OUT/map.png" $BLACK)" -le 25 ] || fail "the map is mostly black (see $OUT/map.png)"
kill -INT "$GAME_PID"
for _ in $(seq 100); do game_alive || break; sleep 0.1; done
game_alive && fail "the launched game did not end on Ctrl+C"
GAME_PID=""
grep -q "File not found" "$OUT/game.stderr" "$OUT/game.stdout" && fail "a data file was not found"
echo "ok: gio launch on the desktop entry started the game (class $wanted), title page and map"
