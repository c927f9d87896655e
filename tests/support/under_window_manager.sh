#!/bin/sh
# Runs a command on the X display $DISPLAY under a window manager (openbox),
# as a desktop has one: it places, frames and moves top-level windows, which
# changes where Qt learns they are. Waits until the manager has taken the
# display, ends it after the command and passes the command's status on.
#
#   under_window_manager.sh <command> [arguments...]
if [ "$#" -eq 0 ] || [ -z "$DISPLAY" ]; then
  echo "usage: DISPLAY=... under_window_manager.sh <command> [arguments...]" >&2
  exit 2
fi
if ! command -v openbox >/dev/null 2>&1; then
  echo "under window manager: openbox is not installed (scripts/setup installs it)" >&2
  exit 1
fi
# On a busy machine openbox may take many seconds to start: the wait ends
# when it has taken the display or has ended, and only this bounds a start
# that hangs.
limit_s=60
output=$(mktemp "${TMPDIR:-/tmp}/kx-openbox.XXXXXX") || exit 1
openbox --sm-disable >"$output" 2>&1 &
manager=$!
started=$(date +%s)
# Each check runs a program, which also collects a manager that ended.
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  if ! kill -0 "$manager" 2>/dev/null; then
    echo "under window manager: openbox ended before it took the display $DISPLAY:" >&2
    cat "$output" >&2
    xdpyinfo >/dev/null 2>&1 || echo "under window manager: the display does not answer either" >&2
    rm -f "$output"
    exit 1
  fi
  if [ $(($(date +%s) - started)) -ge "$limit_s" ]; then
    echo "under window manager: openbox did not take the display $DISPLAY in $limit_s s:" >&2
    cat "$output" >&2
    kill "$manager" 2>/dev/null
    rm -f "$output"
    exit 1
  fi
  sleep 0.1
done
"$@"
status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
rm -f "$output"
exit "$status"
