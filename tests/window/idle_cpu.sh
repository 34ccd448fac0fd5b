# shellcheck shell=bash
# A game waiting for a key sleeps: over ten seconds on the title page and ten on the map, the
# process (all its threads) uses under 2% of one processor. Ctrl+C then ends it with status 0.
source "$(dirname "$0")/window_lib.sh"

LIMIT_PERCENT=2
SECONDS_MEASURED=10

# Prints the share of one processor the game used over SECONDS_MEASURED seconds, in percent.
measure_cpu() {
  local ticks_per_second start end
  ticks_per_second=$(getconf CLK_TCK)
  start=$(cpu_ticks)
  sleep "$SECONDS_MEASURED"
  game_alive || fail "the game ended while idle"
  end=$(cpu_ticks)
  awk -v d=$(( end - start )) -v hz="$ticks_per_second" -v s="$SECONDS_MEASURED" \
    'BEGIN { printf "%.2f\n", d * 100 / hz / s }'
}

below_limit() { awk -v p="$1" -v l="$LIMIT_PERCENT" 'BEGIN { exit !(p < l) }'; }

start_game
settle title
title_cpu=$(measure_cpu)
key_then_settle Return map
map_cpu=$(measure_cpu)
echo "idle CPU over ${SECONDS_MEASURED} s: title page ${title_cpu}%, map ${map_cpu}%"
below_limit "$title_cpu" || fail "the title page used ${title_cpu}% of a processor while idle"
below_limit "$map_cpu" || fail "the map used ${map_cpu}% of a processor while idle"

kill -INT "$GAME_PID"
wait_exit 5
[ "$EXIT_STATUS" -eq 0 ] || fail "Ctrl+C ended the game with status $EXIT_STATUS"
echo "ok: idle under ${LIMIT_PERCENT}% of a processor; Ctrl+C ends with status 0"
