# shellcheck shell=bash
# Holding an arrow key walks the hero on, and showing that walk costs little: over one second of
# it the game (all its threads) uses well under a tenth of one processor. The figure is printed;
# the case fails only above 25%, far past it, so a loaded machine cannot fail it. It runs once as
# the player starts the game and once with SDL_RENDER_DRIVER=software set by the caller.
source "$(dirname "$0")/window_lib.sh"

LIMIT_PERCENT=25
GOAL_PERCENT=10

# The first step of the way to the nearest warp is a direction the hero can walk in.
route=$(awk -f "$(dirname "$0")/warp_route.awk" maps/gwendor.map) || fail "no way from the start"
read -r -a steps <<<"$route"
[ "${#steps[@]}" -gt 0 ] || fail "no way from the start"
direction=${steps[0]}

start_game
settle title
key_then_settle Return map
hz=$(getconf CLK_TCK)
xdotool keydown "$direction"
sleep 0.5  # past the desktop's first repeat delay
start=$(cpu_ticks)
started=$(now_ms)
sleep 1
end=$(cpu_ticks)
took=$(( $(now_ms) - started ))
shot "$OUT/walking.png"
xdotool keyup "$direction"
cpu=$(awk -v d=$(( end - start )) -v hz="$hz" -v ms="$took" 'BEGIN { printf "%.1f", d * 100000 / hz / ms }')
echo "walking ($direction held, SDL_RENDER_DRIVER ${SDL_RENDER_DRIVER:-unset}): ${cpu}% of one processor over ${took} ms (goal under ${GOAL_PERCENT}%)"
same_but_hero "$OUT/map.png" "$OUT/walking.png" && fail "holding $direction did not walk (see $OUT/walking.png)"
awk -v p="$cpu" -v l="$LIMIT_PERCENT" 'BEGIN { exit !(p < l) }' ||
  fail "walking used ${cpu}% of a processor"
echo "ok: holding $direction walks, at ${cpu}% of a processor"
