#!/usr/bin/env bash
# Runs one real-window test case in a virtual X server of its own.
#   run_case.sh CASE GAME OUT     (in the game's data directory)
# Exits 77 (skipped) when xvfb-run is not installed.
set -u
case_name=$1 game=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed (package xvfb): skipping the real-window test"
  exit 77
fi
# xvfb-run -a picks the first free display number, and servers started at the same moment by
# parallel tests can pick the same one; the loser's server fails to start and is tried again.
for attempt in 1 2 3 4 5; do
  rm -rf "$out" && mkdir -p "$out"
  # A desktop large enough for the default 960x720 window; 24-bit so colours are exact.
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    env GAME="$game" OUT="$out" bash "$here/$case_name.sh" 2> >(tee "$out/run.stderr" >&2)
  status=$?
  wait  # for tee
  grep -q "Xvfb failed to start" "$out/run.stderr" || exit "$status"
  echo "the virtual X server did not start (attempt $attempt); trying again"
  sleep "0.$(( RANDOM % 9 + 1 ))"
done
exit 1
