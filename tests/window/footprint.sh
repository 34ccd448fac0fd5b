# shellcheck shell=bash
# Without a GPU (a virtual X server has none to offer) the game loads no GL driver: on the
# title page, by default and with SDL_RENDER_DRIVER=software, no OpenGL library, software
# rasteriser or LLVM is mapped into the process, and its resident size has never passed 48 MB
# (the goal is 32; the game needs about 15). The sizes are printed.
source "$(dirname "$0")/window_lib.sh"

LIMIT_KB=$(( 48 * 1024 ))
GOAL_KB=$(( 32 * 1024 ))
GL_DRIVERS='libGL|libGLX|libEGL|libOpenGL|_dri\.so|libLLVM|libgallium|libvulkan'

# The player's own choice of path is not this case's to inherit.
unset SDL_FRAMEBUFFER_ACCELERATION SDL_RENDER_DRIVER

status_kb() { awk -v field="$1:" '$1 == field { print $2 }' "/proc/$GAME_PID/status"; }

for renderer in default software; do
  if [ "$renderer" = software ]; then export SDL_RENDER_DRIVER=software; fi
  start_game
  settle "title_$renderer"
  game_alive || fail "the game ended on the title page"
  peak=$(status_kb VmHWM)
  now=$(status_kb VmRSS)
  drivers=$(awk '{ print $6 }' "/proc/$GAME_PID/maps" | grep -E "$GL_DRIVERS" | sort -u)
  echo "title page, renderer $renderer: resident ${now} KB, peak ${peak} KB (goal under ${GOAL_KB} KB)"
  [ -n "$peak" ] && [ "$peak" -lt "$LIMIT_KB" ] ||
    fail "renderer $renderer: the game's resident size reached ${peak} KB (limit ${LIMIT_KB} KB)"
  [ -z "$drivers" ] || fail "renderer $renderer: GL drivers mapped without a GPU: $(echo $drivers)"
  kill "$GAME_PID" && wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
done
echo "ok: no GL driver loaded, resident size under ${LIMIT_KB} KB"
