# shellcheck shell=bash
# The window's settings file and settings screen in a real window, each run with a settings
# folder of the case's own (window_lib.sh points XDG_CONFIG_HOME there): a plain play writes
# nothing; a resized window and Alt+Enter are remembered at the next start; the command line goes
# over the file without changing it; a key bound elsewhere in the file walks the hero and its old
# key no longer does; the settings screen (F1) shows over the picture, rebinds a key that then
# walks, and a play recorded with the screen opened in its middle replays (REPLAY) to the hash
# the window printed.
source "$(dirname "$0")/window_lib.sh"

REPLAY=${REPLAY:?the runner glimmerbrand-replay}
settings="$XDG_CONFIG_HOME/glimmerbrand/settings.toml"
taken() { grep -c " $1\$" "$OUT/play.txt"; }  # how many of a key the game took so far
size_of() { echo "$(image_width "$1")x$(image_height "$1")"; }
# field TABLE NAME: a field's value as saved.
field() { awk -v table="[$1]" -v name="$2" '/^\[/ { in_table = $0 == table }
  in_table && $1 == name && $2 == "=" { sub(/^[^=]*= /, ""); print }' "$settings"; }
# through_screen NAME: opens the settings screen and closes it again, keeping its picture as
# OUT/NAME.png. The window's events come in order, so once the screen shows, every key before F1
# has been taken in (nothing else on the virtual server shows Alt+Enter).
through_screen() {
  key_then_settle F1 "$1"
  key_then_settle Escape "$1_closed"
}
end_game() {
  kill -INT "$GAME_PID"
  wait_exit 10
  [ "$EXIT_STATUS" -eq 0 ] || fail "the game ended with status $EXIT_STATUS"
}

# Started plainly and ended without a change: no settings folder, no file.
start_game
settle plain
end_game
[ -e "$XDG_CONFIG_HOME" ] && fail "a play without changes wrote $(find "$XDG_CONFIG_HOME")"

# A window resized by the player opens at that size next time.
start_game
settle first
[ "$(size_of "$OUT/first.png")" = 960x720 ] || fail "the first window is $(size_of "$OUT/first.png")"
xdotool windowsize "$WIN" 800 600
sleep 0.5
settle resized
through_screen resized_screen
[ "$(size_of "$OUT/resized.png")" = 800x600 ] || fail "the window was not resized"
end_game
[ -f "$settings" ] || fail "the resized window was not saved in $settings"
cp "$settings" "$OUT/after_resize.toml"
[ "$(field window width)" = 800 ] && [ "$(field window height)" = 600 ] || fail "saved $(field window width)x$(field window height)"
start_game
settle reopened
[ "$(size_of "$OUT/reopened.png")" = 800x600 ] ||
  fail "the window reopened at $(size_of "$OUT/reopened.png"), not the 800x600 it was left at"
end_game

# The command line is for its run: --scale 2 goes over the saved size and changes no file.
start_game --scale 2
settle scale2
[ "$(size_of "$OUT/scale2.png")" = 640x480 ] || fail "--scale 2 over the file opened $(size_of "$OUT/scale2.png")"
end_game
cmp -s "$settings" "$OUT/after_resize.toml" || fail "a run with --scale changed the file"

# A saved scale larger than this desktop (1280x1024 holds 4 x 320x240) opens at the largest
# that fits, and the file keeps its own.
cp "$settings" "$OUT/before_big.toml"
sed -i 's/^scale = .*/scale = 6/' "$settings"
cp "$settings" "$OUT/big.toml"
start_game
settle big_scale
[ "$(size_of "$OUT/big_scale.png")" = 1280x960 ] || fail "scale 6 opened $(size_of "$OUT/big_scale.png")"
end_game
cmp -s "$settings" "$OUT/big.toml" || fail "the shrunk scale was saved over the file's"
cp "$OUT/before_big.toml" "$settings"

# Alt+Enter is remembered, and --settings prints what is in force.
start_game
settle windowed
press alt+Return
through_screen fullscreen_on
end_game
[ "$(field window fullscreen)" = true ] || fail "Alt+Enter was not saved: fullscreen = $(field window fullscreen)"
"$GAME" --settings >"$OUT/settings.stdout" 2>"$OUT/settings.stderr" </dev/null ||
  fail "--settings failed: $(cat "$OUT/settings.stderr")"
grep -qxF "# settings file: $settings" "$OUT/settings.stdout" || fail "--settings named no file"
grep -qx "fullscreen = true" "$OUT/settings.stdout" || fail "--settings does not say fullscreen"
# With no window manager on the virtual server nothing acts on SDL's fullscreen request, so the
# picture keeps its size; that the window opened fullscreen shows in Alt+Enter now leaving it.
start_game
settle fullscreen
through_screen fullscreen_at_start
press alt+Return
through_screen fullscreen_off
same_picture "$OUT/fullscreen_at_start.png" "$OUT/fullscreen_off.png" &&
  fail "the screen shows the same before and after Alt+Enter"
end_game
[ "$(field window fullscreen)" = false ] || fail "the window did not open fullscreen, or leaving it was not saved"

# A key moved in the file: D walks right, the arrow no longer does.
sed -i '/^\[keys\]/,/^\[/ s/^right = .*/right = ["D"]/' "$settings"
start_game --record "$OUT/play.txt"
settle title
key_then_settle Return map
press Right
settle right_arrow
same_but_hero "$OUT/map.png" "$OUT/right_arrow.png" || fail "the unbound arrow changed the map"
[ "$(taken right)" -eq 0 ] || fail "the arrow still gave right"
key_then_settle d walked_by_d
[ "$(taken right)" -eq 1 ] || fail "D did not walk right"

# The settings screen over the map, in the ROM font: the panel's blue and its white text.
key_then_settle F1 screen
[ "$(percent_of "$OUT/screen.png" 000055)" -ge 40 ] || fail "no settings panel (see $OUT/screen.png)"
[ "$(pixels_of "$OUT/screen.png" FFFFFF)" -ge 2000 ] || fail "no text on the panel"
[ "$(pixels_of "$OUT/screen.png" FFFF55)" -ge 200 ] || fail "no cursor row on the panel"
# Open, the screen waits without spinning: its CPU over two seconds is printed.
ticks=$(cpu_ticks); sleep 2; ticks=$(( $(cpu_ticks) - ticks ))
echo "the settings screen open for 2 s used $(( ticks * 1000 / $(getconf CLK_TCK) )) ms of CPU"
# Down to Left, Enter, then the key A: left is A from now on.
press Down Down Down Down Down Down
key_then_settle Return screen_press_a_key
press a
settle screen_left_is_a
same_picture "$OUT/screen_press_a_key.png" "$OUT/screen_left_is_a.png" && fail "A was not taken"
key_then_settle Escape closed
same_but_hero "$OUT/walked_by_d.png" "$OUT/closed.png" || fail "closing the screen left another picture"
[ "$(field keys left)" = '["A"]' ] || fail "the screen's binding was not saved: left = $(field keys left)"
key_then_settle a walked_by_a
[ "$(taken left)" -eq 1 ] || fail "A did not walk left"
press Left
settle left_arrow
[ "$(taken left)" -eq 1 ] || fail "the arrow still gave left"
# The screen's scale: Right on its row makes the window 1 x 320x240 at once, and it is kept.
key_then_settle F1 scale_screen
press Down Right
sleep 0.5
key_then_settle Escape scale1
[ "$(size_of "$OUT/scale1.png")" = 320x240 ] || fail "scale 1 on the screen left $(size_of "$OUT/scale1.png")"
grep -q "scan:59" "$OUT/play.txt" && fail "the game saw F1"
end_game
[ "$(field window scale)" = 1 ] || fail "the screen's scale was not saved: $(field window scale)"

window_hash=$(grep '^frame hash: ' "$OUT/game.stdout")
[ -n "$window_hash" ] || fail "the window program printed no frame hash"
"$REPLAY" --hash --out "$OUT/replay" "$OUT/play.txt" >"$OUT/replay.stdout" 2>"$OUT/replay.stderr" ||
  fail "the replay failed: $(cat "$OUT/replay.stderr")"
replay_hash=$(grep '^frame hash: ' "$OUT/replay.stdout")
[ "$replay_hash" = "$window_hash" ] ||
  fail "the replay ended on '$replay_hash', the window with its settings screen on '$window_hash'"
echo "ok: size, fullscreen and keys remembered; the screen rebinds; replayed to $window_hash"
