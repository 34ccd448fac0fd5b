# shellcheck shell=bash
# Closing the window in the middle of a map change's fade ends the program at once with
# status 0. The hero walks from the start to the nearest warp cell of the overworld, and the
# window is destroyed while the palette is falling to black.
source "$(dirname "$0")/window_lib.sh"

route=$(awk -f "$(dirname "$0")/warp_route.awk" maps/gwendor.map) || fail "no way from the start to a warp"
[ -n "$route" ] || fail "no way from the start to a warp"
read -r -a steps <<<"$route"

start_game --hash
settle title
key_then_settle Return map
last=$(( ${#steps[@]} - 1 ))
for ((i = 0; i < last; ++i)); do key_then_settle "${steps[$i]}" "step$i"; done

# The picture grows darker while the palette falls to black.
brightness() { convert "$1" -colorspace Gray -format '%[fx:int(mean*1000)]' info:; }
shot "$OUT/before_warp.png"
lit=$(brightness "$OUT/before_warp.png")
press "${steps[$last]}"
# Waits for the fade to begin (however long a loaded machine takes to get there) rather than a
# fixed time, and closes the window on the first picture clearly darker than the map: a step
# alone changes the brightness by far less than 15%, and the fade takes over a second to black.
deadline=$(( $(now_ms) + 5000 ))
until shot "$OUT/fading.png"; [ "$(brightness "$OUT/fading.png")" -lt $(( lit * 85 / 100 )) ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no fade began within 5 s of the step onto the warp (see $OUT/fading.png)"
done
closed_at=$(now_ms)
xdotool windowclose "$WIN" 2>/dev/null
wait_exit 5
took=$(( $(now_ms) - closed_at ))
[ "$EXIT_STATUS" -eq 0 ] || fail "closing the window ended the game with status $EXIT_STATUS"
[ "$took" -le 1000 ] || fail "the game took $took ms to end after its window was closed"
# --hash: one line, the hash of the frame the window showed last.
grep -Eqx 'frame hash: [0-9a-f]{16}' "$OUT/game.stdout" || fail "--hash printed no frame hash"

echo "ok: closed during the fade after ${#steps[@]} steps; ended in $took ms with status 0"
