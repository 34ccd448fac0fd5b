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
echo "ok: title, map, walking, menu, quit and credits in the window; exit status 0"
