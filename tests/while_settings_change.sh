#!/bin/sh
# Runs entries of the suite for a user one of whose programs writes its
# settings every second, as a Qt program's file dialog writes
# ~/.config/QtProject.conf: they pass, since only the tests' own writes
# count. A temporary folder stands in for the user's home, so no real home is
# touched. With the window manager's script given, the manager also runs
# once under an X server and must leave that home as it found it.
# Usage: tests/while_settings_change.sh <ctest folder> <entries regex> [<with_window_manager.sh>]
user_home=$(mktemp -d "${TMPDIR:-/tmp}/user-home.XXXXXX") || exit 1
mkdir -p "$user_home/.config"
(while :; do touch "$user_home/.config/QtProject.conf"; sleep 1; done) &
writer=$!
as_user() {
  env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME HOME="$user_home" "$@"
}
as_user ctest --test-dir "$1" -R "$2" --output-on-failure
status=$?
if [ $# -ge 3 ] && command -v xvfb-run >/dev/null && command -v openbox >/dev/null; then
  as_user xvfb-run -a -n 61 "$3" true || status=1
  if [ -e "$user_home/.cache/openbox" ]; then
    echo "the window manager wrote into the user's home: $(ls -R "$user_home/.cache")" >&2
    status=1
  fi
fi
kill "$writer"
rm -rf "$user_home"
exit $status
