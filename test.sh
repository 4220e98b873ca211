#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
tools/build.sh -DCHART_BUILD_TESTS=ON -DCHART_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
tests/run_suite.sh build
