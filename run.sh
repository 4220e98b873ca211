#!/usr/bin/env bash
# Installs what is missing, builds and starts Chart Creator.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
tools/build.sh -DCHART_BUILD_TESTS=OFF -DCHART_BUILD_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "No display found. Start the program under a virtual display with:"
  echo "  xvfb-run -a build/bin/ChartCreator"
  exit 1
fi
exec build/bin/ChartCreator
