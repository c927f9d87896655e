# What the scripts' tests know of a demo they started (scripts/demo started
# with setsid, so that its process group is its own): sourced, with
#   group  the demo's process id, which is its process group's;
#   demo   its demo program folder (absolute);
#   log    the file its output goes to.
source "$(dirname "${BASH_SOURCE[0]}")/left_within.sh"

# The processes the demo started that still run: those of its process group,
# its program and updater, which run in sessions of their own and carry the
# demo folder as their program folder (KX_PROGRAM_DIR), and an X server it
# started, in a session of its own, whose cookie lies in the demo's
# temporary folder (TMPDIR; not the one of the display the test was given,
# XAUTHORITY). An ended process not yet collected is passed over.
demo_left() {
  {
    ps -e -o pgid=,stat=,pid=,args= |
      awk -v group="$group" -v cookies="$TMPDIR/kx-xvfb." -v given="${XAUTHORITY:-}" '
        $2 !~ /^Z/ && ($1 == group || ($4 == "Xvfb" && index($0, cookies) && (given == "" || !index($0, given))))'
    demo_programs
  } | sort -u -k3,3n
}

# The demo's program and updater that still run.
demo_programs() {
  local pid
  for pid in $(pgrep -x Vequa; pgrep -x DVNUpdate); do
    if grep -qzxF -- "KX_PROGRAM_DIR=$demo" "/proc/$pid/environ" 2>/dev/null; then
      ps -o pgid=,stat=,pid=,args= -p "$pid" | awk '$2 !~ /^Z/'
    fi
  done
}

# Ends whatever of the demo still runs (a failed or stopped test's clean-up),
# each with its process group, and again for what was being started
# meanwhile, for up to 5 s: it is killed, but for an X server, which is
# stopped (killed outright, it would leave its lock file behind).
end_left() {
  local pgid pid command
  while read -r pgid _ pid command _; do
    if [ "$command" = Xvfb ]; then
      kill -TERM "$pid" 2>/dev/null
    else
      kill -KILL -- "-$pgid" "$pid" 2>/dev/null
    fi
  done
}
kill_demo() {
  local pass
  kill -KILL -- "-$group" 2>/dev/null
  for pass in $(seq 50); do
    [ -n "$(demo_left)" ] || return 0
    demo_left | end_left
    sleep 0.1
  done
}

# A test stopped from outside (a Ctrl-C to ctest, scripts/test passing a stop
# on, a closed terminal) first ends what its demo started, which runs in a
# session of its own that the stop does not reach. Whatever read this test's
# output (ctest) may have ended with the same stop: a write, such as the
# shell's word on a command the stop ended, then fails rather than ending the
# test before its clean-up (a handler, unlike an ignored signal, is not passed
# on to what the test starts).
stopped_from_outside() {
  if [ -n "${group:-}" ]; then
    kill_demo
  fi
  exit "$1"
}
trap : PIPE
trap 'stopped_from_outside 129' HUP
trap 'stopped_from_outside 130' INT
trap 'stopped_from_outside 143' TERM

fail() {
  echo "FAIL: $*" >&2
  echo "--- the demo's output:" >&2
  cat "$log" >&2
  kill_demo
  exit 1
}

# A window of the program mapped on the display, with the cookie file given.
window_shown_on() {
  local display=$1 cookie=$2 id
  for id in $(XAUTHORITY=$cookie xwininfo -display "$display" -root -tree 2>/dev/null |
              sed -n 's/^ *\(0x[0-9a-f]*\) .*("Vequa" "Vequa").*/\1/p'); do
    if XAUTHORITY=$cookie xwininfo -display "$display" -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
      return 0
    fi
  done
  return 1
}

# Waits up to 60 s until the command given succeeds, while the demo runs;
# what names what is awaited, for the failure.
wait_until() {
  local what=$1 deadline=$((SECONDS + 60))
  shift
  until "$@"; do
    [ -n "$(ps -o stat= -p "$group" | grep -v '^Z')" ] || fail "the demo ended before $what"
    [ "$SECONDS" -lt "$deadline" ] || fail "not within 60 s: $what"
    sleep 0.1
  done
}

# Stops the demo as the way given does and waits up to 15 s until nothing it
# started runs; the demo must end with 128 + the signal's number.
#   term-process     SIGTERM to the demo's own process alone, as a service
#                    manager, `timeout` or `kill <pid>` sends it;
#   interrupt-group  SIGINT to its whole process group, as a terminal's
#                    Ctrl-C sends it.
stop_demo() {
  local left status expected
  case $1 in
    term-process)
      kill -TERM "$group"
      expected=143
      ;;
    interrupt-group)
      kill -INT -- "-$group"
      expected=130
      ;;
  esac
  left=$(left_within 15 demo_left)
  [ -z "$left" ] || fail "still running 15 s after the stop ($1):"$'\n'"$left"
  wait "$group"
  status=$?
  [ "$status" -eq "$expected" ] || fail "the demo ended with $status after the stop ($1), not $expected"
}
