#!/usr/bin/env bash
# Builds and runs every test in named stages: the normal suite (unit tests, scripted plays, data
# checks and the real-window tests under Xvfb), the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short smoke run of every fuzz target. Every stage runs even
# when an earlier one failed; the last line is the totals, `tests: N passed, N failed`, and the
# exit status is non-zero when anything failed.
#   tools/test.sh          every stage
#   tools/test.sh --quick  the stages marked quick (the normal suite)
#
# Adding a stage is one line in the table at the bottom:
#   stage NAME quick|full "TOOL..." COMMAND [ARGUMENTS...]
# NAME is shown in the headings and the summary; quick stages also run under --quick. When one of
# the TOOLs (programs looked up on PATH; "" for none) is missing, the stage prints one line and
# counts as skipped. COMMAND runs from the repository root: a function below or a script. It exits
# 0 when it passed, 77 when it could not run here (after saying why in one line), anything else
# when it failed. A stage that runs CTest through ctest_suite has its tests counted one by one; any
# other stage counts as one test.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
quick=0
[ "${1:-}" = "--quick" ] && quick=1

passed=0 failed=0 skipped=0
summary=()

# ctest_suite BUILD_DIR TIMEOUT CMAKE_ARGS...: configures and builds BUILD_DIR, runs its CTest
# suite with scratch files in a directory of its own, and fails when a test left scratch behind.
ctest_suite() {
  local build=$1 timeout=$2
  shift 2
  cmake -S "$root" -B "$build" "$@" >/dev/null || return 1
  cmake --build "$build" -j"$jobs" || return 1
  local scratch="$build/test-tmp" status=0
  rm -rf "$scratch" && mkdir -p "$scratch"
  # The Tiled round trip is a stage of its own (below), so the suites leave its label out.
  TMPDIR="$scratch" ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout "$timeout" \
    -LE '^tiled$' ||
    status=1
  local left
  left=$(find "$scratch" -mindepth 2 -maxdepth 2 | head -n 20)
  if [ -n "$left" ]; then
    echo "scratch left behind under $scratch (the tests must remove what they make):"
    echo "$left"
    echo "0% tests passed, 1 tests failed out of 1 (the scratch check)"
    status=1
  fi
  return "$status"
}

normal_suite() {
  ctest_suite "$root/build" 600 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMER_WITH_SDL=ON \
    -DGLIMMER_TESTS=ON -DGLIMMER_BENCH=ON
}

sanitizer_suite() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    CC=clang CXX=clang++ ctest_suite "$root/build-asan" 900 -DCMAKE_BUILD_TYPE=Debug \
    -DGLIMMER_SANITIZE=address,undefined -DGLIMMER_WITH_SDL=OFF -DGLIMMER_TESTS=ON \
    -DGLIMMER_BENCH=OFF
}

# The asset tool's Tiled maps against the real Tiled (CTest label "tiled"), in the normal build.
tiled_round_trip() {
  cmake -S "$root" -B "$root/build" >/dev/null || return 1
  cmake --build "$root/build" -j"$jobs" --target glimmerbrand-assets || return 1
  ctest --test-dir "$root/build" --output-on-failure -L '^tiled$'
}

fuzz_smoke() { "$root/tools/fuzz.sh" 20; }

# The sum of the numbers on standard input, one a line; nothing when there are none.
sum_lines() { awk '{ s += $1; n++ } END { if (n) print s }'; }

# Adds the counts CTest printed in LOG (every "N tests failed out of M" line, less the tests it
# skipped) to the totals; a stage without such a line counts as one test. Either way a failed
# stage adds at least one failure, so a build error is never a pass.
count_stage() {
  local name=$1 status=$2 log=$3 total fails skips
  total=$(sed -n 's/.* tests\{0,1\} failed out of \([0-9][0-9]*\).*/\1/p' "$log" | sum_lines)
  fails=$(sed -n 's/.*tests passed, \([0-9][0-9]*\) tests\{0,1\} failed out of.*/\1/p' "$log" |
          sum_lines)
  skips=$(grep -c '(Skipped)$' "$log")
  if [ -z "$total" ]; then
    total=1
    fails=$((status != 0))
    skips=0
  fi
  if ((status != 0 && fails == 0)); then fails=1; total=$((total + 1)); fi
  passed=$((passed + total - fails - skips))
  failed=$((failed + fails))
  skipped=$((skipped + skips))
  summary+=("$(printf '%-10s %s' "$name" "$( ((status == 0)) && echo passed || echo FAILED)")")
  if ((skips > 0)); then summary[-1]+=" ($skips tests skipped)"; fi
}

# stage NAME quick|full "TOOL..." COMMAND [ARGUMENTS...]: see the top of this file.
stage() {
  local name=$1 when=$2 tools=$3 tool
  shift 3
  if ((quick)) && [ "$when" != quick ]; then return; fi
  echo "== $name"
  for tool in $tools; do
    if ! command -v "$tool" >/dev/null; then
      echo "$name: skipped, $tool is not installed"
      skipped=$((skipped + 1))
      summary+=("$(printf '%-10s %s' "$name" "skipped ($tool is not installed)")")
      return
    fi
  done
  local log status
  log=$(mktemp)
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  if ((status == 77)); then
    skipped=$((skipped + 1))
    summary+=("$(printf '%-10s %s' "$name" "skipped ($(grep -v '^$' "$log" | tail -n 1))")")
  else
    count_stage "$name" "$status" "$log"
  fi
  rm -f "$log"
}

"$root/tools/install-deps.sh" || echo "install-deps: could not install the missing packages"

stage normal   quick ""              normal_suite
stage tiled    quick "tiled tmxrasterizer" tiled_round_trip
stage sanitize full  "clang clang++" sanitizer_suite
stage fuzz     full  "clang clang++" fuzz_smoke

echo "== summary"
printf '%s\n' "${summary[@]}"
((skipped == 0)) || echo "skipped: $skipped"
echo "tests: $passed passed, $failed failed"
((failed == 0))
