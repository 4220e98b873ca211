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
ctest --output-on-failure -j"$((cores + 4))" --resource-spec-file test-resources.json
