#!/usr/bin/env bash
# Runs one real-window test case; the case starts its own virtual X server (window_lib.sh).
#   run_case.sh CASE GAME OUT     (in the game's data directory)
# Exits 77 (skipped) when Xvfb is not installed.
set -u
case_name=$1 game=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed (package xvfb): skipping the real-window test"
  exit 77
fi
rm -rf "$out" && mkdir -p "$out"
GAME="$game" OUT="$out" bash "$here/$case_name.sh"
