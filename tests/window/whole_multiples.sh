# shellcheck shell=bash
# With --integer-scale (whole multiples of 320x240 only), the map's first view in a window that
# fits no whole multiple is the picture of a window of the largest multiple that fits, pixel for
# pixel, centred, with black around it: 1100x900 holds 960x720, 1920x1080 holds 1280x960.
# shellcheck disable=SC2034 # read by window_lib.sh
XVFB_SCREEN=1920x1080x24
source "$(dirname "$0")/window_lib.sh"

# map_at "OPTIONS" NAME SIZE...: the map's first view at each SIZE as OUT/NAME_SIZE.png, the
# game started with OPTIONS.
map_at() {
  local options=$1 name=$2 size
  shift 2
  # shellcheck disable=SC2086  # OPTIONS are words
  start_game $options
  settle "${name}_title"
  key_then_settle Return "${name}_map"
  for size in "$@"; do
    xdotool windowmove "$WIN" 0 0
    xdotool windowsize "$WIN" "${size%x*}" "${size#*x}"
    settle "${name}_$size"
    [ "$(identify -format %wx%h "$OUT/${name}_$size.png")" = "$size" ] ||
      fail "the window did not take the size $size ($name)"
  done
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
}

map_at "" plain 960x720 1280x960
map_at --integer-scale whole 1100x900 1920x1080
# window, picture area inside it, the plain window of that area's size
for case in "1100x900 960x720+70+90 960x720" "1920x1080 1280x960+320+60 1280x960"; do
  read -r window area plain <<<"$case"
  picture="$OUT/whole_$window.png"
  convert "$picture" -crop "$area" +repage "$OUT/.area.png"
  same_picture "$OUT/.area.png" "$OUT/plain_$plain.png" ||
    fail "the picture in $window is not the $plain picture (see $picture)"
  # Everything outside the area is black: the area painted black leaves a black window.
  convert "$picture" -fill black -draw "rectangle $(awk -F'[x+]' '{ print $3 "," $4 " " $3 + $1 - 1 "," $4 + $2 - 1 }' <<<"$area")" "$OUT/.outside.png"
  [ "$(pixels_of "$OUT/.outside.png" 000000)" -eq $(( ${window%x*} * ${window#*x} )) ] ||
    fail "the borders of $window are not black (see $picture)"
  [ "$(distinct_colours "$OUT/.area.png")" -gt 50 ] || fail "the picture in $window shows too few colours"
  echo "$window: the $plain picture at $area, black around it"
done
echo "ok: whole multiples only keep the picture's size, centred in black"
