# shellcheck shell=bash
# A frame hash that never reaches standard output (a full disk here) is said lost on standard
# error, and the window program ends with status 3 instead of the 0 of a window closed on the
# title; the same run with standard output a file prints the hash and ends with 0.
source "$(dirname "$0")/window_lib.sh"

# shellcheck disable=SC2034  # GAME_STDOUT is read by start_game
for where in full file; do
  if [ "$where" = full ]; then GAME_STDOUT=/dev/full; else GAME_STDOUT="$OUT/game.stdout"; fi
  start_game --hash
  settle "title_$where"
  xdotool windowclose "$WIN" 2>/dev/null
  wait_exit 10
  if [ "$where" = full ]; then
    [ "$EXIT_STATUS" -eq 3 ] || fail "a lost frame hash ended the game with status $EXIT_STATUS, not 3"
    grep -qx 'glimmerbrand: cannot write to standard output: No space left on device; its lines are lost' \
      "$OUT/game.stderr" || fail "the lost frame hash was not said on standard error (see $OUT/game.stderr)"
  else
    [ "$EXIT_STATUS" -eq 0 ] || fail "a window closed on the title ended with status $EXIT_STATUS"
    grep -Eqx 'frame hash: [0-9a-f]{16}' "$OUT/game.stdout" || fail "--hash printed no frame hash"
    [ ! -s "$OUT/game.stderr" ] || fail "standard error is not empty (see $OUT/game.stderr)"
  fi
done
echo "ok: a frame hash lost on a full disk is said and ends with status 3"
