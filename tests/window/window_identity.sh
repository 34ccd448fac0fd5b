# shellcheck shell=bash
# The window as the desktop sees it: its WM_CLASS is "glimmerbrand" (the desktop entry's
# StartupWMClass, so docks group it with its launcher and show its icon) whatever the program
# file is called, and its icon
# (_NET_WM_ICON) is the game's 64x64 icon, pixel for pixel the one the asset tool draws for the
# install from the same pictures (ASSETS: the asset tool). A class the player gives SDL in
# SDL_VIDEO_X11_WMCLASS is kept.
source "$(dirname "$0")/window_lib.sh"
command -v xprop >/dev/null || fail "xprop is not installed (package x11-utils)"

# Under another program name: SDL would take the class from the name, the game names it itself.
ln -f "$GAME" "$OUT/renamed-game" 2>/dev/null || cp "$GAME" "$OUT/renamed-game" ||
  fail "cannot make a renamed copy of the game"
GAME=$OUT/renamed-game
start_game
class=$(xprop -id "$WIN" WM_CLASS)
echo "$class"
[ "$class" = 'WM_CLASS(STRING) = "glimmerbrand", "glimmerbrand"' ] ||
  fail "the window's WM_CLASS is not glimmerbrand: $class"

"$ASSETS" export-icon . 64 "$OUT/icon-64.png" || fail "the asset tool drew no icon"
# _NET_WM_ICON: width, height, then one 0xAARRGGBB cardinal a pixel, row by row.
xprop -id "$WIN" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n' \
  >"$OUT/window_icon.txt"
{
  echo 64
  echo 64
  convert "$OUT/icon-64.png" -depth 8 rgba:- | od -An -v -tu1 -w4 |
    awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'
} >"$OUT/drawn_icon.txt"
[ "$(wc -l <"$OUT/window_icon.txt")" -gt 2 ] || fail "the window has no icon: $(head -c 200 "$OUT/window_icon.txt")"
cmp -s "$OUT/window_icon.txt" "$OUT/drawn_icon.txt" ||
  fail "the window's icon is not the drawn 64x64 icon (see $OUT/window_icon.txt, $OUT/drawn_icon.txt)"
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=""

# A class the player sets for SDL stays the player's.
SDL_VIDEO_X11_WMCLASS=chosen-by-player start_game
class=$(xprop -id "$WIN" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "chosen-by-player", "chosen-by-player"' ] ||
  fail "the player's SDL_VIDEO_X11_WMCLASS was not kept: $class"
echo "ok: WM_CLASS glimmerbrand (or the player's own) and the game's 64x64 icon on the window"
