# shellcheck shell=bash
# A moved cursor cuts the stale item short: with a module that takes a second over each text, the
# menu opened and its cursor moved down three items at once is heard as the last item alone,
# the list and the items passed over cancelled. A message after it is queued, not cut: the Door
# message and then the item the menu comes back to are both heard, in order.
source "$(dirname "$0")/window_lib.sh"
source "$(dirname "$0")/speech_lib.sh"

start_speech_dispatcher "sleep 1; echo '\$DATA' >> '$HEARD'"
export SPEECHD_ADDRESS="unix_socket:$SPEECHD_DIR/socket"
start_game --speak
settle title
heard "Press any key to start." 20
key_then_settle Return map
heard "Gwendor" 5
before=$(wc -l <"$HEARD")
press Escape Down Down Down
heard "Door" 5
sleep 1.5  # time for anything not cancelled to be written after it
after=$(tail -n +"$((before + 1))" "$HEARD")
echo "heard after the cursor moved: $(echo "$after" | tr '\n' '|')"
[ "$after" = "Door" ] || fail "the cursor's moves were heard as: $after"
press space
heard "There is no door in that direction." 5
press x
for _ in $(seq 50); do [ "$(tail -n 1 "$HEARD")" = "Door" ] && break; sleep 0.1; done
[ "$(tail -n 2 "$HEARD" | tr '\n' '|')" = "There is no door in that direction.|Door|" ] ||
  fail "the message and the menu's item after it: $(tail -n 2 "$HEARD" | tr '\n' '|')"
press Escape
stop_speech_dispatcher
echo "ok: a moved cursor cancels the stale speech; a message and the item after it are both heard"
