# Closing the window in the middle of a map change's fade ends the program at once with
# status 0. The hero walks from the start to the nearest warp cell of the overworld, and the
# window is destroyed while the palette is falling to black.
source "$(dirname "$0")/window_lib.sh"

route=$(awk -f "$(dirname "$0")/warp_route.awk" maps/gwendor.map) || fail "no way from the start to a warp"
[ -n "$route" ] || fail "no way from the start to a warp"
read -r -a steps <<<"$route"

start_game
settle title
key_then_settle Return map
last=$(( ${#steps[@]} - 1 ))
for ((i = 0; i < last; ++i)); do key_then_settle "${steps[$i]}" "step$i"; done
shot "$OUT/before_warp.png"
press "${steps[$last]}"
sleep 0.6
shot "$OUT/fading.png"
closed_at=$(now_ms)
xdotool windowclose "$WIN" 2>/dev/null
wait_exit 5
took=$(( $(now_ms) - closed_at ))
[ "$EXIT_STATUS" -eq 0 ] || fail "closing the window ended the game with status $EXIT_STATUS"
[ "$took" -le 1000 ] || fail "the game took $took ms to end after its window was closed"

# The screenshot just before the close must show the fade under way: darker than the map.
brightness() { convert "$1" -colorspace Gray -format '%[fx:int(mean*1000)]' info:; }
[ "$(brightness "$OUT/fading.png")" -lt "$(brightness "$OUT/before_warp.png")" ] ||
  fail "the window was not closed during a fade (see $OUT/fading.png)"
echo "ok: closed during the fade after ${#steps[@]} steps; ended in $took ms with status 0"
