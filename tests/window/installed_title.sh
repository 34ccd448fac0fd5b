# shellcheck shell=bash
# The installed window program (GAME), started from an empty directory that holds no data:
# it finds its installed data, shows the title page, and the map after Enter.
source "$(dirname "$0")/window_lib.sh"

YELLOW=FFFF55  # the title's heading, palette entry 14
BLACK=000000

start_game
settle title
[ "$(pixels_of "$OUT/title.png" $YELLOW "$(top_band "$OUT/title.png" 10)")" -ge 100 ] ||
  fail "the installed game shows no title page (see $OUT/title.png)"
key_then_settle Return map
[ "$(percent_of "$OUT/map.png" $BLACK)" -le 25 ] || fail "the map is mostly black (see $OUT/map.png)"
[ "$(distinct_colours "$OUT/map.png")" -ge 8 ] || fail "the map shows too few colours"
kill -INT "$GAME_PID"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "the installed game ended with status $EXIT_STATUS"
grep -q "File not found" "$OUT/game.stderr" "$OUT/game.stdout" && fail "a data file was not found"
echo "ok: the installed game, started in $(pwd), showed its title page and map"
