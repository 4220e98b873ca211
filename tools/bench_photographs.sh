#!/usr/bin/env bash
# Runs the benchmarks of large pictures and photographs in one go, each in a
# process of its own under GNU time, and prints its figures with the
# process's peak memory ("Maximum resident set size"). The benchmarks state
# their own peak too, measured around the work alone: they start the kernel's
# peak afresh before each measured run, so GNU time's figure counts from the
# last of them on (the making of the test photographs is left out).
# Usage: tools/bench_photographs.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build}/bin"
if [ ! -x /usr/bin/time ]; then
  echo "GNU time is missing: run tools/setup.sh" >&2
  exit 1
fi
run() {
  local program=$1 filter=$2 log
  log=$(mktemp)
  /usr/bin/time -v -o "$log" "$bin/$program" --benchmark_filter="$filter" 2>/dev/null |
    grep -E "^[A-Za-z]+[/A-Za-z0-9_:]* +[0-9.]+ (ms|s) " || true
  echo "    whole process: $(grep 'Maximum resident set size' "$log" | awk '{printf "%.0f MB peak", $NF / 1024}')," \
       "$(grep 'Elapsed (wall clock)' "$log" | awk '{print $NF}') wall"
  rm -f "$log"
}
run bench_app_photographs '^OpenLargePhotograph'
run bench_app_photographs '^OpenLargePng'
run bench_app_photographs '^CancelConversion/0'
run bench_app_photographs '^CancelConversion/1'
run bench_app_photographs '^CancelConversion/2'
run bench_app_photographs '^KeyOfMillionColours'
run bench_app_photographs '^StripOfMillionColours'
run bench_app_photographs '^KeyListAndStripOfMillionColours'
run bench_conversion_engine '^firstConversion'
run bench_conversion_engine '^nearestThreads'
run bench_conversion_engine '^convertExact/0/0/0'
run bench_conversion_engine '^convertExact/0/0/1'
run bench_conversion_engine '^convertExact/1/0/0'
run bench_conversion_engine '^convert/11/0'
