#!/bin/sh
# Runs a command on the X server of xvfb-run under a window manager, as on a
# desktop: windows get a frame and the manager places and sizes them.
# Usage: xvfb-run -a -s "-screen 0 1366x768x24" tests/with_window_manager.sh <command> ...
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
# The manager is up once it has named itself on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$manager" 2>/dev/null; then
    echo "the window manager did not start" >&2
    kill "$manager" 2>/dev/null
    exit 1
  fi
  sleep 0.05
done
"$@"
status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit $status
