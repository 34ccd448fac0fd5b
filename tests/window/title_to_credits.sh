# shellcheck shell=bash
# A whole short session in the real window: the title page, the map, a few steps, the command
# menu opened with Escape and closed again, then Quit through the menu, the credits page, and
# the program's end with status 0.
source "$(dirname "$0")/window_lib.sh"

YELLOW=FFFF55      # palette entry 14, (63, 63, 21) widened to 8 bits
LIGHT_RED=FF5555   # entry 12, the credits' "Special Thanks:"
BLACK=000000

# A text page: yellow lettering in the top tenth of the picture on a black background.
looks_like_text_page() {
  [ "$(pixels_of "$1" $YELLOW "$(top_band "$1" 10)")" -ge 100 ] && [ "$(percent_of "$1" $BLACK)" -ge 75 ]
}

start_game
settle title
looks_like_text_page "$OUT/title.png" || fail "title page not shown (see $OUT/title.png)"
[ "$(pixels_of "$OUT/title.png" $LIGHT_RED)" -eq 0 ] || fail "the title page shows the credits' colours"
[ "$(image_width "$OUT/title.png")x$(image_height "$OUT/title.png")" = 960x720 ] ||
  fail "the window does not open at 960x720 on a 1280x1024 desktop"

# A wide window keeps the 4:3 picture in the middle, black bars beside it.
xdotool windowmove --sync "$WIN" 0 0 2>/dev/null
xdotool windowsize --sync "$WIN" 1200 600 2>/dev/null
settle wide
[ "$(image_width "$OUT/wide.png")x$(image_height "$OUT/wide.png")" = 1200x600 ] || fail "the window did not resize"
[ "$(percent_of_region "$OUT/wide.png" $BLACK 200x600+0+0)" -eq 100 ] || fail "no black bar left of the picture"
[ "$(percent_of_region "$OUT/wide.png" $BLACK 200x600+1000+0)" -eq 100 ] || fail "no black bar right of the picture"
[ "$(pixels_of "$OUT/wide.png" $YELLOW 800x60+200+0)" -ge 100 ] || fail "the title is not in the middle (see $OUT/wide.png)"
# The body text starts in the picture's first columns, so its white begins where the bar ends.
[ "$(pixels_of "$OUT/wide.png" FFFFFF 12x200+200+100)" -ge 20 ] || fail "the picture does not start at x=200"
xdotool windowsize --sync "$WIN" 960 720 2>/dev/null
settle title_again
same_picture "$OUT/title.png" "$OUT/title_again.png" || fail "the picture differs after resizing back"

key_then_settle Return map
[ "$(percent_of "$OUT/map.png" $BLACK)" -le 25 ] || fail "the map is mostly black (see $OUT/map.png)"
[ "$(distinct_colours "$OUT/map.png")" -ge 8 ] || fail "the map shows too few colours"

for step in 1 2 3; do key_then_settle Right "walk$step"; done
same_picture "$OUT/map.png" "$OUT/walk3.png" && fail "walking right changed nothing"

key_then_settle Escape menu
same_picture "$OUT/walk3.png" "$OUT/menu.png" && fail "Escape did not open the menu"
key_then_settle Escape menu_closed
same_but_hero "$OUT/walk3.png" "$OUT/menu_closed.png" ||
  fail "closing the menu did not give back the map as it was (see $OUT/menu_closed.png)"

key_then_settle space menu_again
same_but_hero "$OUT/menu.png" "$OUT/menu_again.png" ||
  fail "the space bar did not open the same menu as Escape (see $OUT/menu_again.png)"
# Quit is the last entry of the second column.
for move in Right Down Down Down; do key_then_settle "$move" "menu_$move"; done
key_then_settle space credits
looks_like_text_page "$OUT/credits.png" || fail "credits page not shown (see $OUT/credits.png)"
[ "$(pixels_of "$OUT/credits.png" $LIGHT_RED)" -gt 0 ] || fail "the credits page lacks its light red heading"
same_picture "$OUT/title.png" "$OUT/credits.png" && fail "the credits page is the title page"

press x
wait_exit 5
[ "$EXIT_STATUS" -eq 0 ] || fail "the game ended with status $EXIT_STATUS"
# A player who just quits is shown no frame hash: it is printed only with --hash or --record.
grep -q 'frame hash' "$OUT/game.stdout" && fail "the window printed a frame hash unasked"
echo "ok: title, map, walking, menu, quit and credits in the window; exit status 0"
