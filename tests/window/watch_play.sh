# shellcheck shell=bash
# --watch in the real window: a play recorded here, watched from its file and from its link
# (REPLAY makes the link), ends on the hash glimmerbrand-replay gives the recording, through a
# pause and faster; the player's first other key takes over; a link made on other data is
# refused in one line before any window opens.
source "$(dirname "$0")/window_lib.sh"

REPLAY=${REPLAY:?the runner glimmerbrand-replay}
ended_line="the watched play has ended; the keys are yours from here"

# waits_for_end SECONDS: until the watched play has ended; its hash in WATCHED_HASH.
waits_for_end() {
  local deadline=$(( $(now_ms) + $1 * 1000 ))
  until grep -qxF "$ended_line" "$OUT/game.stdout"; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the watched play did not end within $1 s"
    game_alive || fail "the game ended while the play was watched"
    sleep 0.1
  done
  WATCHED_HASH=$(grep -A1 -xF "$ended_line" "$OUT/game.stdout" | grep '^frame hash: ')
}

stop_game() {
  kill -INT "$GAME_PID"
  wait_exit 10
}

# The play: past the title, three steps, the menu and Status.
start_game --record "$OUT/play.txt"
settle title
key_then_settle Return map
key_then_settle Right right
key_then_settle Down down1
key_then_settle Down down2
key_then_settle space menu
press Down
key_then_settle space status
stop_game
"$REPLAY" --hash --out "$OUT/replay" "$OUT/play.txt" >"$OUT/replay.stdout" 2>"$OUT/replay.stderr" ||
  fail "the replay failed: $(cat "$OUT/replay.stderr")"
replay_hash=$(grep '^frame hash: ' "$OUT/replay.stdout")
link=$("$REPLAY" --link "$OUT/play.txt") || fail "no link for the recording"

# Watched from its file, at the game's pace.
started=$(now_ms)
start_game --watch "$OUT/play.txt"
waits_for_end 60
took=$(( $(now_ms) - started ))
[ "$WATCHED_HASH" = "$replay_hash" ] ||
  fail "the watched file ended on '$WATCHED_HASH', the replay on '$replay_hash'"
settle watched_file
stop_game

# From its link, paused at once for 3 s, then 4 times as fast.
started=$(now_ms)
start_game --watch "$link"
press space
sleep 0.5
ticks=$(cpu_ticks)
sleep 2.5
paused_ticks=$(( $(cpu_ticks) - ticks ))
grep -qxF "$ended_line" "$OUT/game.stdout" && fail "the paused play went on to its end"
press space plus plus
waits_for_end 60
fast=$(( $(now_ms) - started - 3000 ))
[ "$WATCHED_HASH" = "$replay_hash" ] ||
  fail "the watched link ended on '$WATCHED_HASH', the replay on '$replay_hash'"
settle watched_link
same_picture "$OUT/watched_file.png" "$OUT/watched_link.png" ||
  fail "the file and the link were watched to different pictures"
stop_game

# Taken over at once with m, the magic shop's key: the play's keys stop there.
start_game --watch "$OUT/play.txt"
press m
sleep $(( took / 1000 + 2 ))
grep -qxF "$ended_line" "$OUT/game.stdout" && fail "the play went on after the player took over"
settle taken_over
same_picture "$OUT/taken_over.png" "$OUT/watched_file.png" && fail "taking over changed nothing"
stop_game

# On other data the link is refused in one line, and no window opens.
cp -r . "$OUT/other-data"
printf 'x' >>"$OUT/other-data/diag.dat"
"$GAME" --data "$OUT/other-data" --watch "$link" >"$OUT/refused.stdout" 2>"$OUT/refused.stderr" </dev/null
status=$?
[ "$status" -eq 2 ] || fail "the link on other data ended with status $status"
[ "$(wc -l <"$OUT/refused.stderr")" -eq 1 ] &&
  grep -q "^glimmerbrand: this play was made on other data (fingerprint [0-9a-f]\{12\}) than the data here (fingerprint [0-9a-f]\{12\})" "$OUT/refused.stderr" ||
  fail "the link on other data was refused with: $(cat "$OUT/refused.stderr")"

echo "ok: watched to $replay_hash from the file in ${took} ms and from the link 4x as fast in ${fast} ms" \
  "(paused: ${paused_ticks} clock ticks of CPU in 2.5 s); taken over; refused on other data"
