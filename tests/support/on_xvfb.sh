#!/bin/sh
# Runs a command on an X server of its own (Xvfb), which only holders of this
# run's cookie may use. Parallel runs never share a display: Xvfb takes the
# display's lock file itself, and a run whose server lost the lock to another
# tries the next number. Waits until the server
# accepts connections, stops it after the command and passes the command's
# status on. SIGTERM, SIGINT or SIGHUP to this script is passed on to the
# command as SIGTERM; the server stops once the command has ended, and the
# script ends with 128 + the signal's number.
#
#   on_xvfb.sh <width>x<height>x<depth> <command> [arguments...]
if [ "$#" -lt 2 ]; then
  echo "usage: on_xvfb.sh <width>x<height>x<depth> <command> [arguments...]" >&2
  exit 2
fi
screen=$1
shift

folder=$(mktemp -d "${TMPDIR:-/tmp}/kx-xvfb.XXXXXX") || exit 1
server=
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=
  fi
}
trap 'stop_server; rm -rf "$folder"' EXIT
# What reads this script's output may end with the same stop that reaches
# the script (a Ctrl-C to `... | tee`, a stopped ctest or closed terminal):
# a write then (the shell's own word on a command that the stop ended)
# must fail rather than end the script before it has stopped its server. A
# handler, unlike an ignored signal, is not passed on to what it starts.
trap : PIPE
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

export XAUTHORITY="$folder/Xauthority"
: >"$XAUTHORITY" && cookie=$(mcookie) || exit 1

# A display is taken while it has a lock file. Servers killed outright leave
# theirs behind, naming a process that is gone, and on a machine that runs
# many tests they add up: once every display has a lock, a display whose lock
# names no running process (or none yet: a server is writing it) is free
# again, and Xvfb removes such a lock when it starts there.
reclaim=
taken() {
  [ -e "/tmp/.X$1-lock" ] || return 1
  [ -n "$reclaim" ] || return 0
  holder=$( { tr -d ' \n' <"/tmp/.X$1-lock"; } 2>/dev/null)
  case $holder in
    '' | *[!0-9]*) return 0 ;;
  esac
  ps -p "$holder" >/dev/null 2>&1
}

# The display is ours once our server holds its lock file and answers there.
ours() {
  [ "$( { tr -d ' \n' <"/tmp/.X$1-lock"; } 2>/dev/null)" = "$server" ] && xdpyinfo -display ":$1" >/dev/null 2>&1
}

first=99
last=$((first + 500))
display=$first
while :; do
  if [ "$display" -gt "$last" ]; then
    if [ -z "$reclaim" ]; then
      reclaim=1
      display=$first
      continue
    fi
    echo "on xvfb: no display from :$first to :$last was free" >&2
    exit 1
  fi
  if taken "$display"; then
    display=$((display + 1))
    continue
  fi
  xauth -q add ":$display" . "$cookie" || exit 1
  # -noreset: the server would otherwise start over once the check below
  # disconnects, and a client connecting meanwhile could be turned away. In
  # a session of its own, a terminal's Ctrl-C does not end it under the
  # command, which is stopped first; it stops after the command.
  setsid Xvfb ":$display" -screen 0 "$screen" -noreset -nolisten tcp -auth "$XAUTHORITY" >"$folder/server.log" 2>&1 &
  server=$!
  # Each check runs a program, which also collects a server that ended. A
  # server that still does not hold the display after 20 s lost its lock to
  # another that removed the same old lock at the same time.
  waited=0
  lost=
  until ours "$display"; do
    kill -0 "$server" 2>/dev/null || break
    waited=$((waited + 1))
    if [ "$waited" -ge 400 ]; then
      lost=1
      kill "$server" 2>/dev/null
      break
    fi
    sleep 0.05
  done
  if [ -z "$lost" ] && kill -0 "$server" 2>/dev/null; then
    break
  fi
  wait "$server" 2>/dev/null
  server=
  xauth -q remove ":$display" 2>/dev/null
  # Another server took the display first: the next one.
  if [ -n "$lost" ] || grep -q "already active\|server already running" "$folder/server.log"; then
    display=$((display + 1))
    continue
  fi
  echo "on xvfb: Xvfb did not start on :$display" >&2
  cat "$folder/server.log" >&2
  exit 1
done

# The command runs beside this script, which waits for it: a shell runs a
# trap only once its foreground command has ended, so a stop signal would
# otherwise wait for the command to end by itself. A command started so has
# SIGINT ignored (hence SIGTERM is what it is passed) and would lose this
# script's standard input, which it is given back (a closed one stays empty).
command=
stopped=
pass_stop() {
  stopped=$1
  if [ -n "$command" ]; then
    kill -TERM "$command" 2>/dev/null
  fi
}
trap 'pass_stop 129' HUP
trap 'pass_stop 130' INT
trap 'pass_stop 143' TERM
if ! (exec 3<&0) 2>/dev/null; then
  exec </dev/null
fi
exec 3<&0
DISPLAY=":$display" "$@" <&3 3<&- &
command=$!
exec 3<&-
# A signal that came while the command was being started.
if [ -n "$stopped" ]; then
  pass_stop "$stopped"
fi
while :; do
  wait "$command"
  status=$?
  # A wait that a stop signal cut short: the command may still be ending.
  if [ -z "$stopped" ] || ! kill -0 "$command" 2>/dev/null; then
    break
  fi
done
exit "${stopped:-$status}"
