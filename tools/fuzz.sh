#!/usr/bin/env bash
# Runs every libFuzzer target (or the ones named) for SECONDS each, all at once, starting from
# its seed corpus in tests/fuzz/corpus/<target>/, and prints the executions, coverage and
# findings of each. The seeds are never written to: each run grows a working copy in the build
# directory, and crashing inputs land in <build>/fuzz-work/<target>/findings/.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]      (default 60 seconds, every target)
#   GLIMMER_FUZZ_BUILD=dir tools/fuzz.sh ... (build directory, default build-fuzz)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIMMER_FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-60}
shift || true
all_targets=(fuzz_read_number fuzz_read_string fuzz_load_dump fuzz_load_map fuzz_load_font
             fuzz_load_dialogue fuzz_import_png fuzz_import_tmx fuzz_import_tmj fuzz_play_link)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DGLIMMER_FUZZ=ON \
    -DGLIMMER_SANITIZE=address,undefined -DGLIMMER_WITH_SDL=OFF -DGLIMMER_TESTS=OFF \
    -DGLIMMER_BENCH=OFF >/dev/null
fi
if ! cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >"$build/fuzz-build.log" 2>&1; then
  tail -30 "$build/fuzz-build.log"
  exit 1
fi

work=$build/fuzz-work
pids=()
for target in "${targets[@]}"; do
  dir=$work/$target
  rm -rf "$dir/corpus" && mkdir -p "$dir/corpus" "$dir/findings"
  (cd "$dir" && "$build/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
     -timeout=30 -rss_limit_mb=2048 -artifact_prefix="$dir/findings/" \
     corpus "$root/tests/fuzz/corpus/$target" >"$dir/log.txt" 2>&1) &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

printf '%-20s %12s %8s %8s %8s %9s\n' target executions cov ft corpus findings
for target in "${targets[@]}"; do
  dir=$work/$target
  log=$dir/log.txt
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  corpus=$(find "$dir/corpus" -type f | wc -l)
  findings=$(find "$dir/findings" -type f | wc -l)
  printf '%-20s %12s %8s %8s %8s %9s\n' "$target" "${execs:-?}" "${cov:-?}" "${ft:-?}" \
    "$corpus" "$findings"
  if [ "$findings" -gt 0 ]; then
    status=1
    grep -m1 -E 'ERROR|SUMMARY|deadly signal' "$log" | sed 's/^/    /' || true
  fi
done
exit $status
