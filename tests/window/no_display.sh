#!/usr/bin/env bash
# Started where no display can be reached, the window program ends with the numbered report
# for an illegal function call and then one plain line naming the display it tried.
#   no_display.sh GAME      (in the game's data directory)
set -u
game=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export XDG_CONFIG_HOME="$out/config"  # never a player's real settings
fail() { echo "FAIL: $*" >&2; echo "--- stderr:" >&2; cat "$out/stderr" >&2; exit 1; }

# A display number no server listens on, and none at all.
for display in ":4242" ""; do
  if [ -n "$display" ]; then
    env -u WAYLAND_DISPLAY DISPLAY="$display" "$game" </dev/null >/dev/null 2>"$out/stderr"
  else
    env -u WAYLAND_DISPLAY -u DISPLAY "$game" </dev/null >/dev/null 2>"$out/stderr"
  fi
  status=$?
  [ "$status" -eq 5 ] || fail "ended with status $status, not 5 (display '$display')"
  report=$(grep -n '^Illegal function call in module SDL_HOST at address ' "$out/stderr" | cut -d: -f1)
  plain=$(grep -n '^glimmerbrand: cannot open a window: ' "$out/stderr" | cut -d: -f1)
  [ -n "$report" ] || fail "no numbered report (display '$display')"
  [ "$(grep -c '^glimmerbrand: ' "$out/stderr")" -eq 1 ] || fail "not one plain line"
  [ "$plain" -eq $((report + 1)) ] || fail "the plain line does not follow the report"
  if [ -n "$display" ]; then
    grep -q "(tried DISPLAY=$display)\$" "$out/stderr" || fail "the line does not name $display"
  else
    grep -q "(neither DISPLAY nor WAYLAND_DISPLAY is set)\$" "$out/stderr" ||
      fail "the line does not say that no display is set"
  fi
  grep '^glimmerbrand: ' "$out/stderr"
done
echo "ok: no display gives the report and one line naming the display"
