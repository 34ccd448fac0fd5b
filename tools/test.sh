#!/usr/bin/env bash
# Builds and runs every test in named stages: the normal suite (unit tests, scripted plays, data
# checks and the real-window tests under Xvfb), the Tiled round trip, the install and package,
# the browser page in headless Chromium, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short run of every fuzz target, the asset tool killed at random
# moments, and the guards: the house rules (tools/house-rules.sh), clang-tidy, the layout of
# every C++ file by .clang-format, shellcheck and flake8. Every stage runs even when another one
# failed; the last line is the totals, `tests: N passed, N failed`, and the exit status is
# non-zero when anything failed.
#   tools/test.sh           every stage
#   tools/test.sh --quick   the stages marked quick (all but the sanitizers and the fuzzers)
#   tools/test.sh --serial  one stage at a time, as on a machine of fewer than 8 cores
#   tools/test.sh --help    this usage
#
# On a machine of 8 cores or more the stages run side by side, each with a scratch directory
# (TMPDIR) of its own; a stage's output goes to its own log, printed whole when the stage ends.
# The trees are built once and shared: the first stage that needs one builds it (with -Werror,
# and through ccache when it is installed) while the others that need it wait for it.
#
# Adding a stage is one line in the table at the bottom:
#   stage NAME quick|full "TOOL..." COMMAND [ARGUMENTS...]
# NAME is shown in the headings and the summary; quick stages also run under --quick. When one of
# the TOOLs (programs looked up on PATH; "" for none) is missing, the stage prints one line and
# counts as skipped. COMMAND runs from the repository root: a function below or a script. It exits
# 0 when it passed, 77 when it could not run here (after saying why in its last line), anything
# else when it failed; a stage that needs a tree calls `normal_tree`, `sanitizer_tree` or
# `fuzz_tree` first.
# A stage that runs CTest (run_ctest) has its tests counted one by one; any other stage counts as
# one test. `label_suite LABEL` as the COMMAND makes the tests labelled LABEL a stage of their
# own, and the suites then leave them out. A stage must leave its TMPDIR empty.
set -uo pipefail

usage() {
  echo "usage: tools/test.sh [--quick] [--serial] [--help]"
  echo "  Builds and runs every test stage; the last line is the totals."
  echo "  --quick   only the quick stages (all but the sanitizer and fuzz stages)"
  echo "  --serial  one stage at a time (the default on fewer than 8 cores)"
  echo "  --help    print this usage and exit"
}

quick=0 serial=0
for argument in "$@"; do
  case $argument in
    --quick) quick=1 ;;
    --serial) serial=1 ;;
    --help | -h) usage; exit 0 ;;
    *) echo "tools/test.sh: unknown argument '$argument'" >&2; usage >&2; exit 2 ;;
  esac
done

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
jobs=$(nproc)
((jobs >= 8)) || serial=1
export GLIMMER_JOBS=$jobs  # the parallelism of the scripts the stages call (tools/web.sh)

# The run's own files: each stage's log, status and TMPDIR, and which trees were built.
run_dir=$(mktemp -d "${TMPDIR:-/tmp}/glimmer-test-run-XXXXXX") || exit 1
trap 'rm -rf "$run_dir"' EXIT

passed=0 failed=0 skipped=0
summary=() skip_notes=()

# The compiler launcher of every tree, when ccache is installed: a tree built before (another
# worktree, a fresh clone) then rebuilds from the cache. CMake takes the launcher from the
# environment for a tree the scripts configure for the first time (tools/play.sh's, in the
# package stage), and emscripten wraps its compiler in EM_COMPILER_WRAPPER.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export EM_COMPILER_WRAPPER=ccache
fi

normal_build=$root/build
normal_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMER_WITH_SDL=ON -DGLIMMER_TESTS=ON
                -DGLIMMER_BENCH=ON -DGLIMMER_WERROR=ON "${launcher[@]}")
sanitizer_build=$root/build-asan
sanitizer_options=(-DCMAKE_BUILD_TYPE=Debug "-DGLIMMER_SANITIZE=address,undefined"
                   -DGLIMMER_WITH_SDL=OFF -DGLIMMER_TESTS=ON -DGLIMMER_BENCH=OFF -DGLIMMER_FUZZ=OFF
                   -DGLIMMER_WERROR=ON "${launcher[@]}")
# The fuzz targets have a tree of their own, tools/fuzz.sh's: the fuzzer's coverage counters in
# every library would make each sanitizer test half as slow again, the plays of large files
# near their minute. Built beside the sanitizer tree, it costs a cold run some 20 s.
fuzz_build=$root/build-fuzz
fuzz_options=("-DGLIMMER_SANITIZE=address,undefined" -DGLIMMER_FUZZ=ON -DGLIMMER_WITH_SDL=OFF
              -DGLIMMER_TESTS=OFF -DGLIMMER_BENCH=OFF -DGLIMMER_WERROR=ON "${launcher[@]}")
own_labels=()  # the CTest labels that are stages of their own (label_suite), filled by `stage`

# build_tree DIR CMAKE_ARGS...: configures and builds DIR once in this run. The first stage that
# asks builds it, with the build's output in DIR/build.log and its messages (all but the progress
# lines) in the stage's own log; a stage that asks while it is being built waits for it, and one
# that asks later finds it built, or is told that its build failed.
build_tree() {
  local build=$1 done_file status asked=$SECONDS
  shift
  done_file=$run_dir/built-$(basename "$build")
  mkdir -p "$build"
  {
    flock 9
    if [ -f "$done_file" ] && ((SECONDS - asked > 0)); then
      echo "waited $((SECONDS - asked)) s for $build, which another stage built"
    fi
    if [ ! -f "$done_file" ]; then
      status=0
      local started=$SECONDS
      {
        cmake -S "$root" -B "$build" "$@" && cmake --build "$build" -j"$jobs"
      } >"$build/build.log" 2>&1 || status=1
      grep -v -E '^\[ *[0-9]+%\]|^-- ' "$build/build.log" | grep -v '^$' | head -n 200
      echo "built $build in $((SECONDS - started)) s (status $status; log: $build/build.log)"
      echo "$status" >"$done_file"
    fi
  } 9>"$build/.test-lock"
  status=$(cat "$done_file")
  if ((status != 0)); then
    echo "the build of $build failed: $build/build.log"
    return 1
  fi
}

normal_tree() { build_tree "$normal_build" "${normal_options[@]}"; }
sanitizer_tree() { CC=clang CXX=clang++ build_tree "$sanitizer_build" "${sanitizer_options[@]}"; }
fuzz_tree() { CC=clang CXX=clang++ build_tree "$fuzz_build" "${fuzz_options[@]}"; }

# ctest_part PART BUILD_DIR TIMEOUT CTEST_ARGS...: one CTest run in BUILD_DIR with scratch files
# in a directory of its own, failing when a test left scratch behind. Each test's output, passed
# or skipped, is kept in the JUnit file PART.junit.xml, where the summary reads why a test was
# skipped.
ctest_part() {
  local part=$1 build=$2 timeout=$3
  shift 3
  local scratch="$build/test-tmp/$part" status=0 left
  rm -rf "$scratch" && mkdir -p "$scratch"
  TMPDIR="$scratch" ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout "$timeout" \
    --output-junit "$run_dir/$part.junit.xml" "$@" || status=1
  left=$(find "$scratch" -mindepth 2 -maxdepth 2 | head -n 20)
  if [ -n "$left" ]; then
    echo "scratch left behind under $scratch (the tests must remove what they make):"
    echo "$left"
    echo "0% tests passed, 1 tests failed out of 1 (the scratch check)"
    status=1
  fi
  rm -rf "$scratch"
  return "$status"
}

# A regular expression matching the names of the tests CTEST_ARGS select in BUILD_DIR that are
# marked RUN_SERIAL; nothing when there are none.
run_serial_tests() {
  local build=$1
  shift
  ctest --test-dir "$build" --show-only=json-v1 "$@" 2>/dev/null | python3 -c '
import json, re, sys
names = [t["name"] for t in json.load(sys.stdin).get("tests", [])
         if any(p["name"] == "RUN_SERIAL" and p["value"] for p in t.get("properties", []))]
if names:
    print("^(%s)$" % "|".join(re.escape(n) for n in names))'
}

# run_ctest BUILD_DIR TIMEOUT CTEST_ARGS...: the tests CTEST_ARGS select, as the stage's CTest
# run. The tests marked RUN_SERIAL (those that measure the machine) run after all the others in a
# serial run; when the stages run side by side nothing has the machine to itself anyway, so they
# run one at a time in a CTest of their own beside the others, instead of after them.
run_ctest() {
  local build=$1 timeout=$2
  shift 2
  local alone="" status=0 pid
  ((serial)) || alone=$(run_serial_tests "$build" "$@")
  if [ -z "$alone" ]; then
    ctest_part "$stage_name" "$build" "$timeout" "$@"
    return
  fi
  ctest_part "$stage_name-alone" "$build" "$timeout" -R "$alone" "$@" \
    >"$run_dir/$stage_name-alone.out" 2>&1 &
  pid=$!
  ctest_part "$stage_name" "$build" "$timeout" -E "$alone" "$@" || status=1
  wait "$pid" || status=1
  echo "-- the tests marked RUN_SERIAL ($alone), one at a time beside the others:"
  cat "$run_dir/$stage_name-alone.out"
  return "$status"
}

# The CTest arguments that leave out the labels that are stages of their own.
other_labels() {
  ((${#own_labels[@]} > 0)) || return 0
  printf '%s\n' -LE "^($(IFS='|'; echo "${own_labels[*]}"))\$"
}

# label_suite LABEL: the tests labelled LABEL, in the normal build, as a stage of their own. A
# function prepare_LABEL, when there is one, runs first, once the normal tree is built (its status
# 77 skips the stage).
label_suite() {
  normal_tree || return 1
  if declare -F "prepare_$1" >/dev/null; then "prepare_$1" || return; fi
  run_ctest "$normal_build" 600 -L "^$1\$"
}

normal_suite() {
  local exclude=()
  normal_tree || return 1
  mapfile -t exclude < <(other_labels)
  run_ctest "$normal_build" 600 "${exclude[@]}"
}

sanitizer_suite() {
  local exclude=()
  sanitizer_tree || return 1
  mapfile -t exclude < <(other_labels)
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest "$sanitizer_build" 900 "${exclude[@]}"
}

# The browser tests (label "web") play the page tools/web.sh builds into build-web/, which needs
# emscripten, and run it in Chromium. The page's icons are drawn by the normal tree's asset tool.
prepare_web() {
  "$root/tools/web.sh" install >/dev/null 2>&1
  local tool
  for tool in em++ /usr/bin/chromium; do
    if ! command -v "$tool" >/dev/null; then
      echo "web: skipped, $tool is not installed"
      return 77
    fi
  done
  GLIMMER_ASSETS_TOOL=$normal_build/glimmerbrand-assets "$root/tools/web.sh"
}

# The install and the package, from the normal tree.
package_test() { normal_tree && "$root/tools/package-test.sh" "$normal_build"; }

fuzz_smoke() { fuzz_tree && GLIMMER_FUZZ_BUILD=$fuzz_build "$root/tools/fuzz.sh" 20; }

# The asset tool's writing commands killed at random moments (tools/kill_loop.py), 40 times
# each, from a seed that is printed so that a failure can be run again.
kill_stress() {
  local seed=$((RANDOM * 32768 + RANDOM))
  normal_tree || return 1
  echo "tools/kill_loop.py --kills 40 --seed $seed build"
  python3 "$root/tools/kill_loop.py" --kills 40 --seed "$seed" "$normal_build"
}

# clang-tidy as .clang-tidy configures it over the normal tree's files, a file a core; a file
# that passed is checked again only when what it includes or the configuration changed.
tidy_check() { normal_tree && "$root/tools/tidy.py" --jobs "$jobs" "$normal_build"; }

# Every C++ file git tracks as the repository's .clang-format lays it out, a file a core; lists
# the files it would change.
format_check() {
  local file status=0
  while IFS= read -r file; do
    echo "format: $file is not laid out as .clang-format says (clang-format -i $file)"
    status=1
  done < <(git -C "$root" ls-files -z -- '*.cpp' '*.h' |
           xargs -0 -n 8 -P "$jobs" sh -c 'for f; do
             clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"
           done' sh | sort)
  return "$status"
}

# The shell scripts of the tools, the CI, the tests and the benchmarks, at shellcheck's warning
# level.
shell_check() {
  local scripts=()
  mapfile -t scripts < <(git -C "$root" ls-files -- 'tools/*.sh' '.ci/run' 'tests/*.sh' \
                                                     'bench/*.sh')
  shellcheck -S warning -x "${scripts[@]}"
}

# The Python of the tests, the benchmarks and the tools, by flake8 as .flake8 configures it.
python_check() {
  local scripts=()
  mapfile -t scripts < <(git -C "$root" ls-files -- '*.py')
  flake8 "${scripts[@]}"
}

# The sum of the numbers on standard input, one a line; nothing when there are none.
sum_lines() { awk '{ s += $1; n++ } END { if (n) print s }'; }

# The tests CTest skipped in the JUnit files given (those that exist), one a line: the name and
# the reason the test gave (GoogleTest's line after "Skipped"), or "no reason given".
skipped_tests() {
  python3 - "$@" <<'EOF'
import os
import sys
import xml.etree.ElementTree as ET

cases = [case for name in sys.argv[1:] if os.path.exists(name)
         for case in ET.parse(name).iter('testcase')]
for case in cases:
    if case.get('status') != 'notrun' and case.find('skipped') is None:
        continue
    lines = [line.strip() for line in (case.findtext('system-out') or '').splitlines()]
    reason = next((lines[i + 1] for i, line in enumerate(lines[:-1])
                   if line.endswith('Skipped') and lines[i + 1]), 'no reason given')
    print('%s: %s' % (case.get('name'), reason))
EOF
}

# Adds the counts CTest printed in LOG (every "N tests failed out of M" line, less the tests it
# skipped) to the totals; a stage without such a line counts as one test. Either way a failed
# stage adds at least one failure, so a build error is never a pass.
count_stage() {
  local name=$1 status=$2 log=$3 seconds=$4 total fails skips result line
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
  result=$( ((status == 0)) && echo passed || echo FAILED)
  if ((total > 1)); then result+=", $((total - skips)) tests"; fi
  summary+=("$(printf '%-10s %5s s  %s' "$name" "$seconds" "$result")")
  if ((skips > 0)); then
    summary[-1]+=", $skips skipped:"
    while IFS= read -r line; do
      summary+=("$(printf '%-19s%s' "" "$line")")
    done < <(skipped_tests "$run_dir/$name.junit.xml" "$run_dir/$name-alone.junit.xml")
    skip_notes+=("$skips in $name")
  fi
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

# start_stage INDEX: starts one recorded stage in the background, its output in its log, unless
# it is not run here (--quick) or a tool it needs is missing. Prints the started stage's pid.
declare -A stage_of_pid=() stage_summary=()
start_stage() {
  local name=${stage_names[$1]} tool
  if ((quick)) && [ "${stage_whens[$1]}" != quick ]; then return; fi
  for tool in ${stage_tools[$1]}; do
    if ! command -v "$tool" >/dev/null; then
      echo "== $name: skipped, $tool is not installed"
      skipped=$((skipped + 1))
      stage_summary[$1]=$(printf '%-10s %5s    %s' "$name" - "skipped: $tool is not installed")
      skip_notes+=("$name ($tool is not installed)")
      return
    fi
  done
  echo "-- $name started"
  (
    stage_name=$name
    export TMPDIR=$run_dir/tmp/$name
    mkdir -p "$TMPDIR"
    started=$SECONDS
    eval "${stage_commands[$1]}" </dev/null >"$run_dir/$name.log" 2>&1
    status=$?
    left=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 | head -n 20)
    if [ -n "$left" ] && ((status != 77)); then
      {
        echo "scratch left behind in the stage's TMPDIR (a stage must remove what it makes):"
        echo "$left"
      } >>"$run_dir/$name.log"
      status=1
    fi
    echo "$status $((SECONDS - started))" >"$run_dir/$name.status"
  ) &
  stage_of_pid[$!]=$1
}

# finish_stage INDEX: prints the ended stage's log whole and counts it; its lines of the summary
# are kept for the end, in the table's order.
finish_stage() {
  local name=${stage_names[$1]} log=$run_dir/${stage_names[$1]}.log status seconds
  local before=${#summary[@]}
  read -r status seconds <"$run_dir/$name.status" || { status=1 seconds=-; }
  echo "== $name ($seconds s)"
  cat "$log"
  if ((status == 77)); then
    skipped=$((skipped + 1))
    local why
    why=$(grep -v '^$' "$log" | tail -n 1)
    summary+=("$(printf '%-10s %5s s  %s' "$name" "$seconds" "skipped: $why")")
    skip_notes+=("$name ($why)")
  else
    count_stage "$name" "$status" "$log" "$seconds"
  fi
  stage_summary[$1]=$(printf '%s\n' "${summary[@]:before}")
}

"$root/tools/install-deps.sh" || echo "install-deps: could not install the missing packages"

stage normal     quick ""                    normal_suite
stage tiled      quick "tiled tmxrasterizer" label_suite tiled
stage package    quick "cpack lintian appstreamcli desktop-file-validate Xvfb" package_test
stage web        quick ""                    label_suite web
stage windows    quick ""                    tests/windows/windows_stage.sh
stage sanitize   full  "clang clang++"       sanitizer_suite
stage fuzz       full  "clang clang++"       fuzz_smoke
stage stress     quick "python3"             kill_stress
stage house      quick "git"                 tools/house-rules.sh
stage tidy       quick "python3 clang-tidy clang++" tidy_check
stage format     quick "git clang-format"    format_check
stage shellcheck quick "git shellcheck"      shell_check
stage flake8     quick "git flake8"          python_check

# Every stage at once (or one at a time with --serial), each printed whole as it ends.
started_all=$SECONDS
for i in "${!stage_names[@]}"; do
  start_stage "$i"
  if ((serial)) && ((${#stage_of_pid[@]} > 0)); then
    wait "${!stage_of_pid[@]}"
    finish_stage "${stage_of_pid[@]}"
    stage_of_pid=()
  fi
done
while ((${#stage_of_pid[@]} > 0)); do
  wait -n -p ended "${!stage_of_pid[@]}"
  finish_stage "${stage_of_pid[$ended]}"
  unset "stage_of_pid[$ended]"
done

echo "== summary"
for i in "${!stage_names[@]}"; do
  if [ -n "${stage_summary[$i]:-}" ]; then printf '%s\n' "${stage_summary[$i]}"; fi
done
if ((${#skip_notes[@]} > 0)); then
  echo "skipped: $skipped ($(IFS=';'; echo "${skip_notes[*]}" | sed 's/;/; /g'))"
fi
echo "time: $((SECONDS - started_all)) s$( ((serial)) && echo ", one stage at a time" ||
  echo ", stages side by side on $jobs cores")"
echo "tests: $passed passed, $failed failed"
((failed == 0))
