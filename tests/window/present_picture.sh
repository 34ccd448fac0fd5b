# shellcheck shell=bash
# The picture is the same whichever way frames reach the screen: through a renderer's textures
# (SDL_FRAMEBUFFER_ACCELERATION=1) and through the window surface (=0), at 960x720, 1280x1000 and
# 1920x1080 (a full-screen size), the map's first view (the 320x200 mode) and the notice of a
# damaged font file (the 640x350 message mode) differ by at most a few levels of 255 where a pixel
# blends two (the sharp scaling's one blended row or column a band), and the letterbox bars are
# black in both.
# shellcheck disable=SC2034 # read by window_lib.sh
XVFB_SCREEN=1920x1080x24
source "$(dirname "$0")/window_lib.sh"

SIZES="960x720 1280x1000 1920x1080"
MOST_LEVELS=3  # of 255, on any channel of any pixel

# shots_through PATH VALUE: starts the game with SDL_FRAMEBUFFER_ACCELERATION=VALUE, goes to the
# map and keeps its picture at each size as OUT/PATH_map_SIZE.png; then the same for the message
# mode's notice, started in a copy of the data directory with one font cell damaged, as
# OUT/PATH_message_SIZE.png.
shots_through() {
  SDL_FRAMEBUFFER_ACCELERATION=$2 start_game
  settle "$1_title"
  key_then_settle Return "$1_map"
  shots_at_sizes "$1_map"
  stop_game
  rm -rf "$OUT/damaged" && cp -r . "$OUT/damaged"
  sed -i '0,/1/s//7/' "$OUT/damaged/fontdata.dat"  # a glyph cell that is neither 0 nor 1
  cd "$OUT/damaged" || fail "no copy of the data directory"
  SDL_FRAMEBUFFER_ACCELERATION=$2 start_game
  cd - >/dev/null || fail "cannot go back to the data directory"
  settle "$1_notice"
  shots_at_sizes "$1_message"
  stop_game
}

# shots_at_sizes NAME: the window's picture at each size as OUT/NAME_SIZE.png.
shots_at_sizes() {
  local size
  for size in $SIZES; do
    xdotool windowmove "$WIN" 0 0
    xdotool windowsize "$WIN" "${size%x*}" "${size#*x}"
    settle "$1_$size"
    [ "$(identify -format %wx%h "$OUT/$1_$size.png")" = "$size" ] ||
      fail "the window did not take the size $size ($1)"
  done
}

stop_game() {
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
}

# The black bars around the 4:3 picture area of a window of SIZE, as geometries.
bars_of() {
  local w=${1%x*} h=${1#*x} bw bh
  if (( w * 3 > h * 4 )); then
    bw=$(( (w - h * 4 / 3) / 2 ))
    echo "${bw}x${h}+0+0 ${bw}x${h}+$(( w - bw ))+0"
  elif (( w * 3 < h * 4 )); then
    bh=$(( (h - w * 3 / 4) / 2 ))
    echo "${w}x${bh}+0+0 ${w}x${bh}+0+$(( h - bh ))"
  fi
}

# compare_pictures NAME SIZE LEAST_COLOURS: the texture and surface pictures of NAME at SIZE.
compare_pictures() {
  local texture="$OUT/texture_$1_$2.png" surface="$OUT/surface_$1_$2.png" bar area picture
  [ "$(distinct_colours "$texture")" -ge "$3" ] || fail "the $1 at $2 shows too few colours"
  for bar in $(bars_of "$2"); do
    area=$(( ${bar%%x*} * $(cut -d+ -f1 <<<"${bar#*x}") ))
    for picture in "$texture" "$surface"; do
      [ "$(pixels_of "$picture" 000000 "$bar")" -eq "$area" ] ||
        fail "the bar $bar of $picture is not black"
    done
  done
  # Peak difference in levels of 255, and how many pixels differ at all.
  local peak levels differing
  peak=$(compare -metric PAE "$texture" "$surface" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/')
  levels=$(awk -v p="$peak" 'BEGIN { printf "%d", p * 255 + 0.5 }')
  differing=$(compare -metric AE "$texture" "$surface" null: 2>&1)
  echo "$1 at $2: $differing pixels differ, by at most $levels of 255"
  [ "$levels" -le "$MOST_LEVELS" ] ||
    fail "the $1 at $2 through the window surface differs from the textures by $levels levels"
}

shots_through texture 1
shots_through surface 0
for size in $SIZES; do
  compare_pictures map "$size" 50
  compare_pictures message "$size" 3
done
rm -rf "$OUT/damaged"
echo "ok: the same pictures through both paths at $SIZES"
