#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
tools/build.sh -DCHART_BUILD_TESTS=ON -DCHART_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
cd build
# Entries that compute take one core each; those on an X server mostly wait
# for it and its window manager, so a few more run beside them; at most two
# memory roads (about a gigabyte each) run at once.
cores=$(nproc)
cat >test-resources.json <<EOF
{"version": {"major": 1, "minor": 0},
 "local": [{"cores": [{"id": "0", "slots": $cores}], "memory": [{"id": "0", "slots": 2}]}]}
EOF
if ctest --output-on-failure -j"$((cores + 4))" --resource-spec-file test-resources.json; then
  exit 0
fi
# The entries on an X server wait on a window manager, another program that
# answers in its own time: on a busy machine one of them may miss an answer
# it waits for. Those that failed run once more, alone, and must pass then;
# a failure of any other entry fails the run at once.
failed=$(cut -d: -f2- Testing/Temporary/LastTestsFailed.log)
if grep -qv '^app_windows_x11_' <<<"$failed"; then
  exit 1
fi
echo "Running the window manager entries that failed once more:"
echo "$failed"
ctest --output-on-failure --rerun-failed --resource-spec-file test-resources.json
