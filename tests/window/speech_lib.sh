# shellcheck shell=bash
# A speech-dispatcher of a window test's own, sourced after window_lib.sh: its configuration,
# socket and logs in OUT, its one output module the generic one, whose command is the test's.
# HEARD is the file the tests' commands write the texts to.

command -v speech-dispatcher >/dev/null ||
  fail "speech-dispatcher is not installed (package speech-dispatcher)"

SPEECHD_DIR="$OUT/speechd"
HEARD="$OUT/heard.txt"
SPEECHD_PID=""

# start_speech_dispatcher COMMAND: starts the private daemon, its generic module running the
# shell COMMAND for each text (in $DATA, quoted for single quotes), and waits for its socket.
# The ALSA null device: with the default audio output the daemon aborts where no sound server
# runs, and the generic module never plays sound anyway.
start_speech_dispatcher() {
  mkdir -p "$SPEECHD_DIR/conf/modules" "$SPEECHD_DIR/log"
  : >"$HEARD"
  cat >"$SPEECHD_DIR/conf/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "file" "sd_generic" "file.conf"
DefaultModule "file"
CONF
  cat >"$SPEECHD_DIR/conf/modules/file.conf" <<CONF
GenericExecuteSynth "$1"
AddVoice "en" "MALE1" "default"
CONF
  setpriv --pdeathsig KILL speech-dispatcher --run-single --timeout 0 \
    --communication-method unix_socket --socket-path "$SPEECHD_DIR/socket" \
    --config-dir "$SPEECHD_DIR/conf" --log-dir "$SPEECHD_DIR/log" \
    --pid-file "$SPEECHD_DIR/pid" >"$SPEECHD_DIR/stdout" 2>&1 </dev/null &
  SPEECHD_PID=$!
  for _ in $(seq 100); do [ -S "$SPEECHD_DIR/socket" ] && return 0; sleep 0.1; done
  cat "$SPEECHD_DIR/stdout" >&2
  fail "the private speech-dispatcher did not start"
}

stop_speech_dispatcher() {
  [ -n "$SPEECHD_PID" ] && kill "$SPEECHD_PID" 2>/dev/null && wait "$SPEECHD_PID" 2>/dev/null
  SPEECHD_PID=""
}

# heard TEXT [SECONDS]: waits until the module has written a line holding TEXT.
heard() {
  local deadline=$(( $(now_ms) + ${2:-10} * 1000 ))
  until grep -qF -- "$1" "$HEARD"; do
    [ "$(now_ms)" -lt "$deadline" ] || {
      echo "--- heard so far:" >&2; cat "$HEARD" >&2
      fail "speech-dispatcher was never given \"$1\""
    }
    sleep 0.1
  done
}
