#!/usr/bin/env bash
# Builds and runs every test in named stages: the normal suite (unit tests, scripted plays, data
# checks and the real-window tests under Xvfb), the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short smoke run of every fuzz target, and the house rules: the
# layering and source lists (tools/house-rules.sh), the layout of every C++ file by .clang-format,
# and shellcheck over the shell scripts. Every stage runs even when an earlier one failed; the
# last line is the totals, `tests: N passed, N failed`, and the exit status is non-zero when
# anything failed.
#   tools/test.sh          every stage
#   tools/test.sh --quick  the stages marked quick (all but the sanitizers and the fuzzers)
#   tools/test.sh --help   this usage
#
# Adding a stage is one line in the table at the bottom:
#   stage NAME quick|full "TOOL..." COMMAND [ARGUMENTS...]
# NAME is shown in the headings and the summary; quick stages also run under --quick. When one of
# the TOOLs (programs looked up on PATH; "" for none) is missing, the stage prints one line and
# counts as skipped. COMMAND runs from the repository root: a function below or a script. It exits
# 0 when it passed, 77 when it could not run here (after saying why in one line), anything else
# when it failed. A stage that runs CTest (ctest_suite, label_suite) has its tests counted one by
# one; any other stage counts as one test. `label_suite LABEL` as the COMMAND makes the tests
# labelled LABEL a stage of their own, and the suites then leave them out.
set -uo pipefail

usage() {
  echo "usage: tools/test.sh [--quick] [--help]"
  echo "  Builds and runs every test stage; the last line is the totals."
  echo "  --quick  only the quick stages (the normal suite and the stages marked quick)"
  echo "  --help   print this usage and exit"
}

quick=0
for argument in "$@"; do
  case $argument in
    --quick) quick=1 ;;
    --help | -h) usage; exit 0 ;;
    *) echo "tools/test.sh: unknown argument '$argument'" >&2; usage >&2; exit 2 ;;
  esac
done

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
jobs=$(nproc)

passed=0 failed=0 skipped=0
summary=()

normal_build=$root/build
normal_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMER_WITH_SDL=ON -DGLIMMER_TESTS=ON
                -DGLIMMER_BENCH=ON)
own_labels=()  # the CTest labels that are stages of their own (label_suite), filled by `stage`

# run_ctest BUILD_DIR TIMEOUT CTEST_ARGS...: runs CTest in BUILD_DIR with scratch files in a
# directory of its own, and fails when a test left scratch behind.
run_ctest() {
  local build=$1 timeout=$2
  shift 2
  local scratch="$build/test-tmp" status=0 left
  rm -rf "$scratch" && mkdir -p "$scratch"
  TMPDIR="$scratch" ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout "$timeout" \
    "$@" || status=1
  left=$(find "$scratch" -mindepth 2 -maxdepth 2 | head -n 20)
  if [ -n "$left" ]; then
    echo "scratch left behind under $scratch (the tests must remove what they make):"
    echo "$left"
    echo "0% tests passed, 1 tests failed out of 1 (the scratch check)"
    status=1
  fi
  return "$status"
}

# ctest_suite BUILD_DIR TIMEOUT CMAKE_ARGS...: configures and builds BUILD_DIR and runs its CTest
# suite, less the labels that are stages of their own.
ctest_suite() {
  local build=$1 timeout=$2 exclude=()
  shift 2
  cmake -S "$root" -B "$build" "$@" >/dev/null || return 1
  cmake --build "$build" -j"$jobs" || return 1
  if ((${#own_labels[@]} > 0)); then exclude=(-LE "^($(IFS='|'; echo "${own_labels[*]}"))\$"); fi
  run_ctest "$build" "$timeout" "${exclude[@]}"
}

# label_suite LABEL: the tests labelled LABEL, in the normal build, as a stage of their own. A
# function prepare_LABEL, when there is one, runs first (its status 77 skips the stage).
label_suite() {
  if declare -F "prepare_$1" >/dev/null; then "prepare_$1" || return; fi
  cmake -S "$root" -B "$normal_build" "${normal_options[@]}" >/dev/null || return 1
  cmake --build "$normal_build" -j"$jobs" || return 1
  run_ctest "$normal_build" 600 -L "^$1\$"
}

normal_suite() { ctest_suite "$normal_build" 600 "${normal_options[@]}"; }

sanitizer_suite() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    CC=clang CXX=clang++ ctest_suite "$root/build-asan" 900 -DCMAKE_BUILD_TYPE=Debug \
    -DGLIMMER_SANITIZE=address,undefined -DGLIMMER_WITH_SDL=OFF -DGLIMMER_TESTS=ON \
    -DGLIMMER_BENCH=OFF
}

# The browser tests (label "web") play the page tools/web.sh builds into build-web/, which needs
# emscripten, and run it in Chromium.
prepare_web() {
  "$root/tools/web.sh" install >/dev/null 2>&1
  local tool
  for tool in em++ /usr/bin/chromium; do
    if ! command -v "$tool" >/dev/null; then
      echo "web: skipped, $tool is not installed"
      return 77
    fi
  done
  "$root/tools/web.sh"
}

fuzz_smoke() { "$root/tools/fuzz.sh" 20; }

# Every C++ file git tracks as the repository's .clang-format lays it out; lists the files it
# would change.
format_check() {
  local file status=0
  while IFS= read -r file; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
      echo "format: $file is not laid out as .clang-format says (clang-format -i $file)"
      status=1
    fi
  done < <(git -C "$root" ls-files -- '*.cpp' '*.h')
  return "$status"
}

# The shell scripts of the tools, the CI, the tests and the benchmarks, at shellcheck's warning
# level.
shell_check() {
  local scripts=()
  mapfile -t scripts < <(git -C "$root" ls-files -- 'tools/*.sh' '.ci/run' 'tests/*.sh' 'bench/*.sh')
  shellcheck -S warning -x "${scripts[@]}"
}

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

# stage NAME quick|full "TOOL..." COMMAND [ARGUMENTS...]: see the top of this file. Only
# records the stage: they run once the table is read, so that the suites know which labels to
# leave to stages of their own.
stage_names=() stage_whens=() stage_tools=() stage_commands=()
stage() {
  stage_names+=("$1") stage_whens+=("$2") stage_tools+=("$3")
  shift 3
  stage_commands+=("$(printf '%q ' "$@")")
  if [ "$1" = label_suite ]; then own_labels+=("$2"); fi
}

# run_stage INDEX: runs one recorded stage and counts it.
run_stage() {
  local name=${stage_names[$1]} tool log status
  if ((quick)) && [ "${stage_whens[$1]}" != quick ]; then return; fi
  echo "== $name"
  for tool in ${stage_tools[$1]}; do
    if ! command -v "$tool" >/dev/null; then
      echo "$name: skipped, $tool is not installed"
      skipped=$((skipped + 1))
      summary+=("$(printf '%-10s %s' "$name" "skipped ($tool is not installed)")")
      return
    fi
  done
  log=$(mktemp)
  eval "${stage_commands[$1]}" 2>&1 | tee "$log"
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
stage tiled    quick "tiled tmxrasterizer" label_suite tiled
stage package  quick "cpack lintian appstreamcli desktop-file-validate Xvfb" tools/package-test.sh
stage web      quick ""              label_suite web
stage windows  quick ""              tests/windows/windows_stage.sh
stage sanitize full  "clang clang++" sanitizer_suite
stage fuzz     full  "clang clang++" fuzz_smoke
stage house    quick "git"           tools/house-rules.sh
stage format   quick "git clang-format" format_check
stage shellcheck quick "git shellcheck" shell_check

for i in "${!stage_names[@]}"; do run_stage "$i"; done

echo "== summary"
printf '%s\n' "${summary[@]}"
((skipped == 0)) || echo "skipped: $skipped"
echo "tests: $passed passed, $failed failed"
((failed == 0))
