#!/usr/bin/env bash
# scripts/demo where there is no display: the program must come up (a window
# of its own shown on the X server the demo starts for itself) and, on
# SIGTERM to the demo, end with the stand-ins and that X server. Run in the
# test's scratch folder, whose own temporary folder (TMPDIR) the X server's
# cookie lies in.
#
#   demo_without_display.sh <source root> <build folder>
set -u
root=$1
build=$2
log="$PWD/demo.log"
unset DISPLAY XAUTHORITY WAYLAND_DISPLAY QT_QPA_PLATFORM

fail() {
  echo "FAIL: $*" >&2
  echo "--- the demo's output:" >&2
  cat "$log" >&2
  exit 1
}

# The demo in a process group of its own, so that SIGTERM reaches all of it
# as a terminal's Ctrl-C or a log-out would.
setsid "$root/scripts/demo" "$build" "$PWD/demo" > "$log" 2>&1 &
group=$!

# The processes of the demo that still run (an ended one not yet collected
# is passed over).
running() {
  ps -e -o pgid=,stat=,pid=,args= | awk -v group="$group" '$1 == group && $2 !~ /^Z/'
}

# A window of the program mapped on the demo's X server, whose display the
# cookie file names.
program_window_shown() {
  local cookie display id
  for cookie in "$TMPDIR"/kx-xvfb.*/Xauthority; do
    [ -s "$cookie" ] || continue
    display=$(xauth -f "$cookie" list 2>/dev/null | sed -n 's/^[^:]*\(:[0-9]*\) .*/\1/p' | head -n 1)
    [ -n "$display" ] || continue
    for id in $(XAUTHORITY=$cookie xwininfo -display "$display" -root -tree 2>/dev/null |
                sed -n 's/^ *\(0x[0-9a-f]*\) .*("Vequa" "Vequa").*/\1/p'); do
      if XAUTHORITY=$cookie xwininfo -display "$display" -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
        return 0
      fi
    done
  done
  return 1
}

deadline=$((SECONDS + 60))
until program_window_shown; do
  [ -n "$(running)" ] || fail "the demo ended before the program showed a window"
  if [ "$SECONDS" -ge "$deadline" ]; then
    kill -KILL -- "-$group" 2>/dev/null
    fail "the program showed no window within 60 s"
  fi
  sleep 0.1
done
grep -q "^demo: no display" "$log" || fail "the demo did not say that it runs on an X server of its own"

kill -TERM -- "-$group"
deadline=$((SECONDS + 30))
while [ -n "$(running)" ] && [ "$SECONDS" -lt "$deadline" ]; do
  sleep 0.1
done
left=$(running)
if [ -n "$left" ]; then
  kill -KILL -- "-$group" 2>/dev/null
  fail "still running 30 s after SIGTERM:"$'\n'"$left"
fi
echo "the program came up without a display and ended with the demo"
