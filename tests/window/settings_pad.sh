# shellcheck shell=bash
# The pad's settings in a real window (GAME is glimmerbrand with a virtual pad, moved through a
# FIFO): buttons moved in the settings file give their new inputs and the old ones nothing, the
# pad's Back opens the settings screen, whose d-pad moves and A rebinds a button, and B closes
# it; the rebinding is saved and used.
source "$(dirname "$0")/window_lib.sh"

mkfifo "$OUT/pad"
exec 7<>"$OUT/pad"  # read and write, so opening it blocks neither side
pad() { echo "$*" >&7; sleep 0.1; }
tap() { pad press "$1"; pad release "$1"; }
taken() { grep -c " $1\$" "$OUT/play.txt"; }  # how many of a key the game took so far
settings="$XDG_CONFIG_HOME/glimmerbrand/settings.toml"
mkdir -p "$(dirname "$settings")"
printf '[pad]\nselect = ["x"]\nshop = ["leftshoulder"]\n' >"$settings"

export GLIMMER_PAD_COMMANDS="$OUT/pad"
start_game --record "$OUT/play.txt"
settle title
key_then_settle Return map
for _ in $(seq 50); do grep -q "virtual pad plugged in" "$OUT/game.stderr" && break; sleep 0.1; done
grep -q "virtual pad plugged in" "$OUT/game.stderr" || fail "the virtual pad was not plugged in"

# A and Y no longer do anything; X opens the menu, the left shoulder the shop.
tap a
tap y
settle after_a_y
same_but_hero "$OUT/map.png" "$OUT/after_a_y.png" || fail "A or Y still did something"
[ "$(taken space)" -eq 0 ] && [ "$(taken m)" -eq 0 ] || fail "A or Y still gave a key"
tap x
settle menu
[ "$(taken space)" -eq 1 ] || fail "X did not give space"
tap b
settle menu_closed
tap leftshoulder
settle shop
[ "$(taken m)" -eq 1 ] || fail "the left shoulder did not open the shop"
for key in Down Down; do press "$key"; done
key_then_settle space shop_left

# Back opens the settings screen; the d-pad goes down to Select (the window's four rows, then
# up, down, left, right), Right to its pad column, A waits for a button and Y is taken.
tap back
settle pad_screen
same_but_hero "$OUT/shop_left.png" "$OUT/pad_screen.png" && fail "Back did not open the settings screen"
for _ in $(seq 8); do tap dpdown; done
tap dpright
tap a
settle pad_capture
tap y
settle pad_rebound
same_picture "$OUT/pad_capture.png" "$OUT/pad_rebound.png" && fail "Y was not taken"
tap b
settle pad_screen_closed
grep -q '^select = \["y"\]$' "$settings" || fail "the screen's binding was not saved: $(grep '^select' "$settings")"
spaces=$(taken space)
tap y
settle menu_by_y
[ "$(taken space)" -eq $((spaces + 1)) ] || fail "Y did not give space after the screen bound it"
kill -INT "$GAME_PID"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "the game ended with status $EXIT_STATUS"
echo "ok: pad buttons moved in the file and on the settings screen give their inputs"
