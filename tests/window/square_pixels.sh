# shellcheck shell=bash
# --aspect square turns the 4:3 correction off. With --integer-scale every game pixel is then
# the same whole square at any window size: in a 1000x700 window the map's 320x200 picture is
# 960x600 (3 times), centred with black around it, and exactly the game's own picture (its F12
# screenshot) enlarged 3 times. Without --integer-scale the picture keeps the 16:10 shape of its
# 320x200 pixels. The window opens at 960x600 (3 times 320x200, the largest up to 3 that fits),
# and all of it holds through a renderer's textures (SDL_FRAMEBUFFER_ACCELERATION=1) and
# through the window surface (=0) alike.
source "$(dirname "$0")/window_lib.sh"

# the_screenshot DIR: the path of the one PNG F12 wrote under DIR, once it is there.
the_screenshot() {
  local found="" _
  for _ in $(seq 100); do
    found=$(find "$1" -name '*.png' 2>/dev/null | head -n 1)
    [ -n "$found" ] && [ "$(identify -format %wx%h "$found" 2>/dev/null)" = 320x200 ] && break
    found=""
    sleep 0.1
  done
  [ -n "$found" ] || fail "F12 wrote no 320x200 screenshot under $1"
  echo "$found"
}

# only_black_outside FILE AREA: every pixel of FILE outside AREA (WxH+X+Y) is black.
only_black_outside() {
  local w h
  w=$(image_width "$1"); h=$(image_height "$1")
  convert "$1" -fill black -draw "rectangle $(awk -F'[x+]' '{ print $3 "," $4 " " $3 + $1 - 1 "," $4 + $2 - 1 }' <<<"$2")" "$OUT/.outside.png"
  [ "$(pixels_of "$OUT/.outside.png" 000000)" -eq $((w * h)) ]
}

# square_through PATH VALUE: the checks above with SDL_FRAMEBUFFER_ACCELERATION=VALUE.
square_through() {
  local pictures="$OUT/pictures_$1" game_picture area
  XDG_PICTURES_DIR="$pictures" SDL_FRAMEBUFFER_ACCELERATION=$2 start_game --aspect square \
    --integer-scale
  settle "$1_title"
  [ "$(identify -format %wx%h "$OUT/$1_title.png")" = 960x600 ] ||
    fail "the window opened at $(identify -format %wx%h "$OUT/$1_title.png"), not 960x600 ($1)"
  key_then_settle Return "$1_map"
  press F12
  game_picture=$(the_screenshot "$pictures")
  convert "$game_picture" -scale 300% "$OUT/$1_game_3x.png"
  xdotool windowmove "$WIN" 0 0
  xdotool windowsize "$WIN" 1000 700
  settle "$1_1000x700"
  [ "$(identify -format %wx%h "$OUT/$1_1000x700.png")" = 1000x700 ] ||
    fail "the window did not take the size 1000x700 ($1)"
  area=960x600+20+50
  convert "$OUT/$1_1000x700.png" -crop "$area" +repage "$OUT/$1_area.png"
  same_picture "$OUT/$1_area.png" "$OUT/$1_game_3x.png" ||
    fail "the picture at $area is not the game's picture 3 times enlarged ($1; see $OUT/$1_1000x700.png)"
  only_black_outside "$OUT/$1_1000x700.png" "$area" ||
    fail "the borders around $area are not black ($1)"
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""

  # Without whole multiples: the largest 16:10 box, 1000x625, centred.
  SDL_FRAMEBUFFER_ACCELERATION=$2 start_game --aspect square
  settle "$1_free_title"
  key_then_settle Return "$1_free_map"
  xdotool windowmove "$WIN" 0 0
  xdotool windowsize "$WIN" 1000 700
  settle "$1_free_1000x700"
  only_black_outside "$OUT/$1_free_1000x700.png" 1000x625+0+37 ||
    fail "the square-pixel picture at 1000x700 is not 1000x625 with black above and below ($1)"
  [ "$(pixels_of "$OUT/$1_free_1000x700.png" 000000 1000x1+0+37)" -lt 900 ] &&
    [ "$(pixels_of "$OUT/$1_free_1000x700.png" 000000 1000x1+0+661)" -lt 900 ] ||
    fail "the square-pixel picture does not reach its 16:10 box's top and bottom rows ($1)"
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
  echo "$1: 960x600 at first; at 1000x700 the game's picture 3 times at $area, black around;" \
       "1000x625 without --integer-scale"
}

square_through texture 1
square_through surface 0
echo "ok: --aspect square gives whole square pixels on both present paths"
