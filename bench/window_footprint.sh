#!/usr/bin/env bash
# The window program's footprint under a virtual X server of its own, for the default present
# path, SDL_RENDER_DRIVER=software and SDL_FRAMEBUFFER_ACCELERATION=1: start to the title page on
# the screen, resident size (peak and steady), walking and idle CPU, and the GL libraries mapped.
# Prints one line a run and the medians. Run in the data directory:
#   bench/window_footprint.sh GAME TITLE_TIME [RUNS]
#   (e.g. ../bench/window_footprint.sh ../build/glimmerbrand ../build/bench/glimmer_title_time 5)
set -u
GAME=$(realpath "$1") TITLE_TIME=$(realpath "$2") RUNS=${3:-3}
OUT=$(mktemp -d)
here=$(cd "$(dirname "$0")/../tests/window" && pwd)
source "$here/window_lib.sh"
trap 'stop_all; rm -rf "$OUT"' EXIT
unset SDL_FRAMEBUFFER_ACCELERATION SDL_RENDER_DRIVER

route=$(awk -f "$here/warp_route.awk" maps/gwendor.map) || fail "no way from the start"
read -r -a steps <<<"$route"
hz=$(getconf CLK_TCK)

# cpu_over SECONDS: the game's share of one processor over SECONDS, in percent.
cpu_over() {
  local a b t0 t1
  a=$(cpu_ticks); t0=$(now_ms); sleep "$1"; b=$(cpu_ticks); t1=$(now_ms)
  awk -v d=$((b - a)) -v hz="$hz" -v ms=$((t1 - t0)) 'BEGIN { printf "%.1f", d * 100000 / hz / ms }'
}
status_kb() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$GAME_PID/status"; }
gl_libraries() {
  awk '$6 ~ /\.so/ { n = split($6, p, "/"); print p[n] }' "/proc/$GAME_PID/maps" | sort -u |
    grep -E 'LLVM|_dri|libGL|EGL|gallium' | tr '\n' ' '
}

# run CONFIG: one start, title, walk and idle; prints its line.
run() {
  local settings=(XDG_RUNTIME_DIR="$OUT/.x/runtime" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
                  GAME_STDOUT="$OUT/game.stdout" GAME_STDERR="$OUT/game.stderr")
  case $1 in
    software) settings+=(SDL_RENDER_DRIVER=software) ;;
    acceleration=1) settings+=(SDL_FRAMEBUFFER_ACCELERATION=1) ;;
  esac
  local title_ms idle_title walk idle_map
  read -r GAME_PID title_ms < <(env "${settings[@]}" "$TITLE_TIME" "$GAME")
  [ -n "$GAME_PID" ] || fail "the game did not start"
  find_window
  timeout 10 xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
  sleep 1
  idle_title=$(cpu_over 3)
  key_then_settle Return map
  xdotool keydown "${steps[0]}"; sleep 0.5
  walk=$(cpu_over 3)
  xdotool keyup "${steps[0]}"; sleep 0.5
  idle_map=$(cpu_over 3)
  echo "$1 title_ms=$title_ms peak_kb=$(status_kb VmHWM) rss_kb=$(status_kb VmRSS)" \
       "pss_kb=$(awk '$1 == "Pss:" { print $2 }' "/proc/$GAME_PID/smaps_rollup")" \
       "walk=$walk idle_title=$idle_title idle_map=$idle_map gl=[$(gl_libraries)]"
  kill "$GAME_PID"
  while kill -0 "$GAME_PID" 2>/dev/null; do sleep 0.05; done
  GAME_PID=""
}

start_server
mkdir -p "$OUT/.x/runtime" && chmod 700 "$OUT/.x/runtime"
for config in default software acceleration=1; do
  for _ in $(seq "$RUNS"); do run "$config"; done
done | tee "$OUT/runs"
echo "medians of $RUNS runs:"
awk '{
  for (i = 2; i <= NF; ++i) if (split($i, kv, "=") == 2 && kv[2] ~ /^[0-9.]+$/) v[$1, kv[1], ++n[$1, kv[1]]] = kv[2]
  if (!($1 in seen)) { seen[$1] = 1; order[++configs] = $1 }
}
function median(c, f,   m, i, j, a, t) {
  m = n[c, f]; for (i = 1; i <= m; ++i) a[i] = v[c, f, i] + 0
  for (i = 1; i <= m; ++i) for (j = i + 1; j <= m; ++j) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
  return m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
}
END {
  printf "%-15s %9s %9s %9s %9s %7s %12s %10s\n", "path", "title ms", "peak KB", "rss KB", "pss KB", "walk %", "idle title %", "idle map %"
  for (k = 1; k <= configs; ++k) { c = order[k]
    printf "%-15s %9s %9s %9s %9s %7s %12s %10s\n", c, median(c, "title_ms"), median(c, "peak_kb"), median(c, "rss_kb"), median(c, "pss_kb"), median(c, "walk"), median(c, "idle_title"), median(c, "idle_map") }
}' "$OUT/runs"
