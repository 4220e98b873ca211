#!/usr/bin/env bash
# Runs every entry of the suite built in the given folder, as test.sh does.
# Usage: tests/run_suite.sh <build folder>
set -euo pipefail
cd "$1"
# Entries that compute take one core each; those on an X server mostly wait
# for it and its window manager, so a few more run beside them; at most two
# memory roads (about a gigabyte each) run at once.
# JOBS, when set, is the number of processors the suite may take.
cores=${JOBS:-$(nproc)}
cat >test-resources.json <<JSON
{"version": {"major": 1, "minor": 0},
 "local": [{"cores": [{"id": "0", "slots": $cores}], "memory": [{"id": "0", "slots": 2}]}]}
JSON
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
if ctest --output-on-failure --rerun-failed --resource-spec-file test-resources.json; then
  # A pass that needed the second chance says so last, where it is read.
  echo
  echo "This run needed its second chance: these entries on an X server failed on the first pass and passed run again alone:"
  sed 's/^/  /' <<<"$failed"
  exit 0
fi
echo
echo "Failed on the second chance too:"
cut -d: -f2- Testing/Temporary/LastTestsFailed.log | sed 's/^/  /'
exit 1
