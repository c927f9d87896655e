# What the tests of stops share, sourced. A test sets
#   probe  the name of a command that prints what the test started that still
#          runs, a process a line as `ps -o pgid=,stat=,pid=,args=` prints it
#          (processes, group_and_x_servers), and nothing once all has ended;
#   logs   (an array) the files to show when it fails.
#
# A test stopped from outside (a Ctrl-C to ctest, scripts/test passing a stop
# on, a closed terminal) first ends what it started (kill_left), which may run
# in sessions of its own that the stop does not reach, and ends with 128 + the
# signal's number. Whatever read the test's output (ctest) may have ended with
# the same stop: a write, such as the shell's word on a command the stop
# ended, then fails rather than ending the test before its clean-up (a
# handler, unlike an ignored signal, is not passed on to what the test
# starts).
probe=
logs=()
trap : PIPE
trap 'kill_left; exit 129' HUP
trap 'kill_left; exit 130' INT
trap 'kill_left; exit 143' TERM

own_group=$(ps -o pgid= -p "$$" | tr -d ' ')

# The processes of the ids given that still run; one ended but not yet
# collected is passed over.
processes() {
  [ "$#" -gt 0 ] || return 0
  ps -o pgid=,stat=,pid=,args= -p "$(IFS=,; echo "$*")" | awk '$2 !~ /^Z/'
}

# Whether the process of the id given still runs.
runs() {
  [ -n "$(processes "$1")" ]
}

# What still runs of the process group given (none where it is empty), and
# the X servers that tests/support/on_xvfb.sh started for this test, each in a
# session of its own: those whose cookie lies in the test's temporary folder
# (TMPDIR), but for the one of the display the test was given (XAUTHORITY).
group_and_x_servers() {
  ps -e -o pgid=,stat=,pid=,args= |
    awk -v group="$1" -v cookies="$TMPDIR/kx-xvfb." -v given="${XAUTHORITY:-}" '
      $2 !~ /^Z/ && ($1 == group || ($4 == "Xvfb" && index($0, cookies) && (given == "" || !index($0, given))))'
}

# Ends what the probe prints, and again what was being started meanwhile, for
# up to 5 s (a failed or stopped test's clean-up). Each process is killed with
# its process group, but for this test's own group, and for an X server,
# which is stopped: killed outright, it would leave its lock file behind.
kill_left() {
  local pass
  [ -n "$probe" ] || return 0
  for pass in $(seq 50); do
    [ -n "$("$probe")" ] || return 0
    "$probe" | end_each
    sleep 0.1
  done
}
end_each() {
  local pgid pid command
  while read -r pgid _ pid command _; do
    if [ "$command" = Xvfb ]; then
      kill -TERM "$pid" 2>/dev/null
    elif [ "$pgid" = "$own_group" ]; then
      kill -KILL "$pid" 2>/dev/null
    else
      kill -KILL -- "-$pgid" "$pid" 2>/dev/null
    fi
  done
}

fail() {
  local file
  echo "FAIL: $*" >&2
  for file in "${logs[@]}"; do
    echo "--- $file:" >&2
    cat "$file" >&2
  done
  kill_left
  exit 1
}

# How long what a test started may stand still while the test waits on it,
# in seconds. A loaded machine slows each step down, but runs a process that
# can run within a fraction of a second; what stands still this long waits on
# what will not come (a password prompt, a lock, a process that ignores its
# stop). A wait is bounded by this, never by how long the work may take.
stall_window=30

# What the test started that still runs: what the probe prints, else the
# process of the id given.
started() {
  if [ -n "$probe" ]; then "$probe"; else processes "$1"; fi
}

# work_done <pid>: each process that the test started (started) with the CPU
# time it has used, in clock ticks (utime and stime of its /proc stat); it
# changes while any of it runs on a CPU, starts or ends.
work_done() {
  local pid stat fields
  started "$1" | while read -r _ _ pid _; do
    { read -r stat < "/proc/$pid/stat"; } 2>/dev/null || continue
    read -r -a fields <<< "${stat##*) }"
    echo "$pid $((fields[11] + fields[12]))"
  done
}

# wait_until <pid> <what> <command...>: waits until the command succeeds,
# while the process of the id given (what the test started) runs and what
# the test started makes progress (work_done); what names what is awaited,
# for the failure.
wait_until() {
  local pid=$1 what=$2 work last='' since=$SECONDS
  shift 2
  until "$@"; do
    runs "$pid" || fail "what the test started (process $pid) ended before: $what"
    work=$(work_done "$pid")
    if [ "$work" != "$last" ]; then
      last=$work since=$SECONDS
    elif [ $((SECONDS - since)) -ge "$stall_window" ]; then
      fail "what the test started stood still for $stall_window s before: $what"$'\n'"$(started "$pid")"
    fi
    sleep 0.1
  done
}

# send_stop <way> <pid>: stops the process of the id given as the way does:
#   term-process     SIGTERM to the process alone, as a service manager,
#                    `timeout` or `kill <pid>` sends it;
#   term-group       SIGTERM to its whole process group, as scripts/test
#                    passes a stop on;
#   interrupt-group  SIGINT to its whole process group, as a terminal's
#                    Ctrl-C sends it;
#   kill-group       SIGKILL to its whole process group (`timeout -s KILL`),
#                    which it cannot pass on.
send_stop() {
  case $1 in
    term-process) kill -TERM "$2" ;;
    term-group) kill -TERM -- "-$2" ;;
    interrupt-group) kill -INT -- "-$2" ;;
    kill-group) kill -KILL -- "-$2" ;;
  esac
}

# The status of a process that the way of stopping ended: 128 + its signal's
# number.
stop_status() {
  case $1 in
    term-process | term-group) echo 143 ;;
    interrupt-group) echo 130 ;;
    kill-group) echo 137 ;;
  esac
}

# nothing_left_after <what>: waits until the probe prints nothing, while
# what is left ends: it fails once none of what was left stall_window seconds
# ago has ended since (what starts meanwhile, such as a clean-up's commands, is
# awaited once all that was left before it has ended); what names the stop,
# for the failure.
nothing_left_after() {
  local what=$1 left id awaited=() still since=$SECONDS
  local -A running
  while left=$("$probe") && [ -n "$left" ]; do
    running=()
    while read -r _ _ id _; do
      running[$id]=1
    done <<< "$left"
    still=()
    for id in "${awaited[@]}"; do
      [ -z "${running[$id]:-}" ] || still+=("$id")
    done
    if [ "${#still[@]}" -eq 0 ]; then
      awaited=("${!running[@]}") since=$SECONDS
    elif [ "${#still[@]}" -lt "${#awaited[@]}" ]; then
      awaited=("${still[@]}") since=$SECONDS
    elif [ $((SECONDS - since)) -ge "$stall_window" ]; then
      fail "still running after $what, none of it ended for $stall_window s:"$'\n'"$left"
    fi
    sleep 0.1
  done
}

# stop_and_check <way> <pid> <what>: stops the process of the id given, a
# child of this shell that what names (send_stop), and checks that it ends
# as stopped (check_stopped).
stop_and_check() {
  send_stop "$1" "$2"
  check_stopped "$@"
}

# check_stopped <way> <pid> <what>: after a stop the way sent to the process
# of the id given, a child of this shell that what names, what it started
# must end (nothing_left_after), and it must have ended with 128 + the
# signal's number.
check_stopped() {
  local way=$1 pid=$2 what=$3 status
  nothing_left_after "the stop ($way) of $what"
  wait "$pid"
  status=$?
  [ "$status" -eq "$(stop_status "$way")" ] ||
    fail "$what ended with $status after the stop ($way), not $(stop_status "$way")"
}
