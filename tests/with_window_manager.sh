#!/bin/sh
# Runs a command on the X server of xvfb-run under a window manager, as on a
# desktop: windows get a frame and the manager places and sizes them.
# Usage: xvfb-run -a -s "-screen 0 1366x768x24" tests/with_window_manager.sh <command> ...
# WINDOW_MANAGER names the manager: openbox (the default), which pulls a window
# placed past the screen's edge back onto it, or icewm, which leaves a window
# where the program put it, so that only the program keeps it on the screen, or
# fluxbox, a third desktop with frames, placement and a task bar of its own,
# or xfwm4, which keeps its settings behind a message bus of its own (started
# with it, without the accessibility bridge, and ended with it) and runs
# without its compositor, or jwm, whose task bar runs along the screen's
# bottom and which offers no maximise for a dialog, or metacity, which keeps
# its settings behind a message bus of its own as xfwm4 does, without a
# compositor or a task bar, or i3, a tiling desktop that publishes no work
# area and maximises no window, run here with every window floating (as
# dialogs float under it) and its bar along the screen's bottom: the room its
# bar leaves is told only by the bar's struts.
# The manager is up once it has named itself on the root window; one that
# ends at once (the server not ready yet) is started again. It keeps its
# settings, cache and log in a home of its own, removed at the end, so it
# never writes into the caller's.
case "${WINDOW_MANAGER:-openbox}" in
  openbox) manager_command="openbox --sm-disable" ;;
  icewm) manager_command="icewm" ;;
  fluxbox) manager_command="fluxbox" ;;
  xfwm4) manager_command="xfwm4" ;;
  jwm) manager_command="jwm" ;;
  metacity) manager_command="metacity" ;;
  i3) manager_command="i3" ;;
  *) echo "unknown window manager: $WINDOW_MANAGER" >&2; exit 2 ;;
esac
manager_home=$(mktemp -d "${TMPDIR:-/tmp}/window-manager-home.XXXXXX") || exit 1
# xfwm4 and metacity run as the child of their bus's session: each is ended
# itself (its process id in the manager's home), so that the session ends its bus.
start_manager() {
  if [ "$manager_command" = xfwm4 ]; then
    NO_AT_BRIDGE=1 exec dbus-run-session -- sh -c 'echo $$ >"$1"; exec xfwm4 --compositor=off --sm-client-disable' \
      sh "$manager_home/manager.pid"
  fi
  if [ "$manager_command" = metacity ]; then
    NO_AT_BRIDGE=1 exec dbus-run-session -- sh -c 'echo $$ >"$1"; exec metacity --no-composite --sm-disable' \
      sh "$manager_home/manager.pid"
  fi
  if [ "$manager_command" = i3 ]; then
    cat >"$manager_home/i3.config" <<'EOF'
# i3 config file (v4)
font pango:DejaVu Sans 8
for_window [class=".*"] floating enable
bar {
  position bottom
}
EOF
    exec i3 -c "$manager_home/i3.config"
  fi
  exec $manager_command
}
# Whether the desktop is ready for windows: it has named itself on the root
# window, and i3's bar (a window of its own, started by i3) has told its struts.
manager_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || return 1
  [ "$manager_command" = i3 ] || return 0
  for bar in $(xwininfo -root -tree 2>/dev/null | awk '/"i3bar"/ {print $1}'); do
    xprop -id "$bar" _NET_WM_STRUT_PARTIAL 2>/dev/null | grep -q "=" && return 0
  done
  return 1
}
# A manager that has not ended a few seconds after TERM (fluxbox blocked
# inside its own signal handler) is ended with KILL, and then its bus's
# session, so that the caller gets its command's result rather than a wait
# without end. The watch is ended as soon as the manager has.
stop_manager() {
  if [ -s "$manager_home/manager.pid" ]; then
    own=$(cat "$manager_home/manager.pid")
    rm -f "$manager_home/manager.pid"
  else
    own=$manager
  fi
  kill "$own" 2>/dev/null
  (sleep 5; kill -KILL "$own"; sleep 2; kill -KILL "$manager") </dev/null >/dev/null 2>&1 &
  watch=$!
  wait "$manager" 2>/dev/null
  kill "$watch" 2>/dev/null
}
started=0
for attempt in 1 2 3; do
  HOME="$manager_home" XDG_CONFIG_HOME="$manager_home/.config" XDG_CACHE_HOME="$manager_home/.cache" \
    XDG_DATA_HOME="$manager_home/.local/share" XDG_STATE_HOME="$manager_home/.local/state" \
    start_manager >/dev/null 2>&1 &
  manager=$!
  tries=0
  while kill -0 "$manager" 2>/dev/null && [ "$tries" -le 200 ]; do
    if manager_ready; then
      started=1
      break
    fi
    tries=$((tries + 1))
    sleep 0.05
  done
  [ "$started" -eq 1 ] && break
  stop_manager
  sleep 0.5
done
if [ "$started" -ne 1 ]; then
  echo "the window manager did not start" >&2
  rm -rf "$manager_home"
  exit 1
fi
"$@"
status=$?
stop_manager
rm -rf "$manager_home"
exit $status
