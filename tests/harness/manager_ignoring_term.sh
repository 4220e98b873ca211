#!/bin/sh
# A window manager that does not end on TERM (one blocked inside its own
# signal handler) must not keep tests/with_window_manager.sh waiting: the
# harness ends it with KILL and ends with its command's own result. The
# stand-in manager is found on the PATH under the name of each kind the
# harness starts: a manager it starts itself, and xfwm4, which runs under a
# message bus of its own.
# Usage: tests/harness/manager_ignoring_term.sh <with_window_manager.sh> <fake_window_manager> <manager> ...
harness=$1
fake=$2
shift 2
work=$(mktemp -d "${TMPDIR:-/tmp}/manager-ignoring-term.XXXXXX") || exit 1
mkdir "$work/bin"
status=0
for manager in "$@"; do
  ln -sf "$fake" "$work/bin/$manager"
  rm -f "$work/manager.pid"
  PATH="$work/bin:$PATH" WINDOW_MANAGER=$manager FAKE_MANAGER_PID_FILE="$work/manager.pid" \
    xvfb-run -a -n 301 "$harness" sh -c 'exit 3'
  result=$?
  if [ "$result" -ne 3 ]; then
    echo "$manager: the harness ended with $result, not with its command's 3" >&2
    status=1
  fi
  if [ ! -s "$work/manager.pid" ]; then
    echo "$manager: the stand-in manager never ran" >&2
    status=1
  elif kill -0 "$(cat "$work/manager.pid")" 2>/dev/null; then
    echo "$manager: the stand-in manager is still running" >&2
    kill -KILL "$(cat "$work/manager.pid")"
    status=1
  fi
done
rm -rf "$work"
exit $status
