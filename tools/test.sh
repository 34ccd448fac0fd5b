#!/usr/bin/env bash
# Builds and runs every test: the normal suite (unit tests, scripted plays, data checks and the
# real-window test under Xvfb), the same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a short smoke run of every fuzz target.
#   tools/test.sh          everything
#   tools/test.sh --quick  the normal suite only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
quick=0
[ "${1:-}" = "--quick" ] && quick=1

"$root/tools/install-deps.sh"

# Runs CTest in a build directory and adds its counts to the totals printed at the end.
passed=0
failed=0
run_ctest() {
  local log
  log=$(mktemp)
  local status=0
  (cd "$1" && ctest --output-on-failure -j"$jobs" --timeout "$2") 2>&1 | tee "$log" || status=1
  local total fails
  total=$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  fails=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -n 1)
  rm -f "$log"
  passed=$((passed + ${total:-0} - ${fails:-0}))
  failed=$((failed + ${fails:-0}))
  return "$status"
}
summary() { echo "tests: $passed passed, $failed failed"; }
trap summary EXIT

echo "== normal build and suite"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMER_WITH_SDL=ON \
  -DGLIMMER_TESTS=ON -DGLIMMER_BENCH=ON >/dev/null
cmake --build "$root/build" -j"$jobs"
run_ctest "$root/build" 600

if ((quick)); then exit 0; fi

echo "== sanitizer build and suite (address, undefined)"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug \
  -DGLIMMER_SANITIZE=address,undefined -DGLIMMER_WITH_SDL=OFF -DGLIMMER_TESTS=ON -DGLIMMER_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_ctest "$root/build-asan" 900

if [ -x "$root/tools/fuzz.sh" ]; then
  echo "== fuzz smoke run"
  "$root/tools/fuzz.sh" 20
fi
