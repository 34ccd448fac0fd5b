# The picture is the same whichever way frames reach the screen: the map's first view through a
# renderer's textures (SDL_FRAMEBUFFER_ACCELERATION=1) and through the window surface (=0), at
# 960x720, 1280x1000 and 1920x1080 (a full-screen size), differs by at most a few levels of 255
# where a pixel blends two (the sharp scaling's one blended row or column a band), and the
# letterbox bars are black in both.
XVFB_SCREEN=1920x1080x24
source "$(dirname "$0")/window_lib.sh"

SIZES="960x720 1280x1000 1920x1080"
MOST_LEVELS=3  # of 255, on any channel of any pixel

# shots_through PATH VALUE: starts the game with SDL_FRAMEBUFFER_ACCELERATION=VALUE, goes to the
# map and keeps its picture at each size as OUT/PATH_SIZE.png.
shots_through() {
  SDL_FRAMEBUFFER_ACCELERATION=$2 start_game
  settle "$1_title"
  key_then_settle Return "$1_map"
  local size
  for size in $SIZES; do
    xdotool windowmove "$WIN" 0 0
    xdotool windowsize "$WIN" "${size%x*}" "${size#*x}"
    settle "$1_$size"
    [ "$(identify -format %wx%h "$OUT/$1_$size.png")" = "$size" ] ||
      fail "the window did not take the size $size ($1)"
  done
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

shots_through texture 1
shots_through surface 0
for size in $SIZES; do
  texture="$OUT/texture_$size.png" surface="$OUT/surface_$size.png"
  [ "$(distinct_colours "$texture")" -gt 50 ] || fail "the map at $size shows too few colours"
  for bar in $(bars_of "$size"); do
    area=$(( ${bar%%x*} * $(cut -d+ -f1 <<<"${bar#*x}") ))
    for picture in "$texture" "$surface"; do
      [ "$(pixels_of "$picture" 000000 "$bar")" -eq "$area" ] ||
        fail "the bar $bar of $picture is not black"
    done
  done
  # Peak difference in levels of 255, and how many pixels differ at all.
  peak=$(compare -metric PAE "$texture" "$surface" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/')
  levels=$(awk -v p="$peak" 'BEGIN { printf "%d", p * 255 + 0.5 }')
  differing=$(compare -metric AE "$texture" "$surface" null: 2>&1)
  echo "$size: $differing pixels differ, by at most $levels of 255"
  [ "$levels" -le "$MOST_LEVELS" ] ||
    fail "at $size the window surface differs from the textures by $levels levels"
done
echo "ok: the same picture through both paths at $SIZES"
