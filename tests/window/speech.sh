# shellcheck shell=bash
# The window's speech, heard through a speech-dispatcher of the test's own (speech_lib.sh) whose
# module appends each text it is given to a file. After a walk into the castle and a talk with
# the king, the file holds the king's lines. Then, with no daemon to reach, --speak says so in
# one line and the game plays on to its credits.
source "$(dirname "$0")/window_lib.sh"
source "$(dirname "$0")/speech_lib.sh"

# Walks from the start into the castle and up its hall until the king stands in the way.
walk_to_the_king() {
  local key
  for key in Right Right Right Right Up Up Up Up; do key_then_settle "$key" walk; done
  heard "Castle Gwendor"
  for _ in $(seq 11); do key_then_settle Up hall; done
  key_then_settle Up facing_the_king
  heard "Someone stands in the way"
}

start_speech_dispatcher "echo '\$DATA' >> '$HEARD'"
export SPEECHD_ADDRESS="unix_socket:$SPEECHD_DIR/socket"
start_game --speak
settle title
heard "Welcome To Glimmerbrand"
heard "Press any key to start."
key_then_settle Return map
heard "Gwendor"
# Speech costs nothing while the game waits for a key: its thread sleeps as the game does.
ticks=$(cpu_ticks)
sleep 5
idle=$(awk -v d=$(( $(cpu_ticks) - ticks )) -v hz="$(getconf CLK_TCK)" \
  'BEGIN { printf "%.2f", d * 100 / hz / 5 }')
echo "idle CPU on the map with speech on, over 5 s: ${idle}%"
awk -v p="$idle" 'BEGIN { exit !(p < 2) }' || fail "the idle map used ${idle}% with speech on"
walk_to_the_king
key_then_settle space menu
heard "Talk, Status, Equip"
asked=$(now_ms)
press space
heard "King: Ah, Brek! Welcome to Castle Gwendor, my boy."
echo "the king's first row reached the speech module $(( $(now_ms) - asked )) ms after Talk"
settle king_first_row
for row in 2 3 4 5 6; do key_then_settle space "king_row_$row"; done
heard "King: Come closer, and hear an old king's worry."
heard "Go now, with the blessing of all Gwendor"
for key in space Escape; do key_then_settle "$key" after_the_talk; done
for key in space Right Down Down Down space; do key_then_settle "$key" to_quit; done
heard "Thanks for Playing Glimmerbrand"
press x
wait_exit 5
[ "$EXIT_STATUS" -eq 0 ] || fail "the game ended with status $EXIT_STATUS"
grep -q "no speech" "$OUT/game.stderr" && fail "the game found no speech with a daemon running"
for line in "Advisor:" "Blocked"; do
  grep -qF "$line" "$HEARD" && fail "the module was given \"$line\", which the play never showed"
done
echo "heard $(wc -l <"$HEARD") lines; the king's:"
grep -F "King" "$HEARD" | head -n 3
stop_speech_dispatcher

# No daemon where the address points: one line, then the whole game as ever.
export SPEECHD_ADDRESS="unix_socket:$SPEECHD_DIR/nobody-listens"
start_game --speak
settle title_silent
key_then_settle Return map_silent
for key in space Right Down Down Down space; do key_then_settle "$key" quit_silent; done
press x
wait_exit 5
[ "$EXIT_STATUS" -eq 0 ] || fail "without a daemon the game ended with status $EXIT_STATUS"
[ "$(grep -c "no speech" "$OUT/game.stderr")" -eq 1 ] || fail "no daemon was not said in one line"
[ "$(wc -l <"$OUT/game.stderr")" -eq 1 ] || fail "more than the one line on standard error"
grep -q "^glimmerbrand: no speech: .*; the game plays on without it$" "$OUT/game.stderr" ||
  fail "the line does not say the game plays on"
echo "ok: the king's lines spoken through speech-dispatcher; without it, one line and the game"
