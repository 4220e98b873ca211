#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, writes their seed inputs with the
# program's own writers and runs each target.
#
#   tools/fuzz.sh                 every target, 600 s each, two at a time
#   tools/fuzz.sh 60 range blend  these targets, 60 s each
#
# Environment: FUZZ_JOBS (targets at once, default 2), FUZZ_BUILD_JOBS
# (compile jobs, default 4), FUZZ_TIMEOUT (seconds an input may take, default
# 10; more on a busy machine). Crashes, hangs and inputs that cost more memory
# than the program's promise (1 GB, and a quarter more for the sanitizers' own
# shadow memory, red zones and a quarantine held to 64 MB) are written to
# build-fuzz/findings/<target>/; each log to build-fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths inside the tree are hashed relative to it, so clones in other folders share the compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(text_project project_pictures binary_project range blend background ini symbol_map
                                     block_library stitch_library picture file_preview)

flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fsanitize=fuzzer-no-link"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCHART_BUILD_TESTS=OFF -DCHART_BUILD_BENCH=OFF -DCHART_BUILD_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"${FUZZ_BUILD_JOBS:-4}" --target fuzz_make_seeds "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1:quarantine_size_mb=64
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
rm -rf build-fuzz/seeds
build-fuzz/fuzz/fuzz_make_seeds build-fuzz/seeds
mkdir -p build-fuzz/logs

run() {
  local t=$1
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
  local rc=0
  nice -n 19 "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=1280 \
    -artifact_prefix="build-fuzz/findings/$t/" -print_final_stats=1 \
    "build-fuzz/corpus/$t" "build-fuzz/seeds/$t" >"build-fuzz/logs/$t.log" 2>&1 || rc=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/logs/$t.log" | grep -o '[0-9]*$' || echo "?")
  echo "$t: exit $rc, $runs executions"
  return "$rc"
}

status=0
running=0
for t in "${targets[@]}"; do
  run "$t" &
  running=$((running + 1))
  if [ "$running" -ge "${FUZZ_JOBS:-2}" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
