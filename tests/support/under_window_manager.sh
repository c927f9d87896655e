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
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$manager" 2>/dev/null; then
    echo "under window manager: openbox did not take the display" >&2
    kill "$manager" 2>/dev/null
    exit 1
  fi
  sleep 0.1
done
"$@"
status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit "$status"
