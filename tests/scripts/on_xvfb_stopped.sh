#!/usr/bin/env bash
# tests/support/on_xvfb.sh stopped by a Ctrl-C while its command runs, when
# what read its output has ended first (ctest or `... | tee`, which the same
# Ctrl-C ends): it must still stop its X server, though the shell's word on
# how the command ended can no longer be written. Run in the test's scratch
# folder, whose temporary folder (TMPDIR) holds the X server's cookie.
#
#   on_xvfb_stopped.sh <source root>
set -u
source "$(dirname "${BASH_SOURCE[0]}")/left_within.sh"
root=$1
started="$PWD/started"
rm -f "$started"
cat > "$PWD/command.sh" <<'EOF'
#!/bin/sh
: > "$1"
exec sleep 600
EOF
chmod +x "$PWD/command.sh"

# What still runs: the pipe's process group, and an X server whose cookie lies
# in this test's temporary folder.
group=
left() {
  ps -e -o pgid=,stat=,pid=,args= |
    awk -v group="$group" -v cookies="$TMPDIR/kx-xvfb." '
      $2 !~ /^Z/ && ($1 == group || ($4 == "Xvfb" && index($0, cookies)))'
}

# Kills what is left, but stops the X server (killed outright, it would leave
# its lock file behind).
kill_left() {
  local pid
  [ -n "${group:-}" ] || return 0
  kill -KILL -- "-$group" 2>/dev/null
  for pid in $(left | awk '{ print $3 }'); do
    kill -TERM "$pid" 2>/dev/null
  done
}

fail() {
  echo "FAIL: $*" >&2
  kill_left
  exit 1
}

# Stopped itself (a Ctrl-C to ctest), this test ends what it started first,
# also where ctest, which read its output, has ended (demo_processes.sh): the
# pipe runs in a session of its own, the X server in another.
trap : PIPE
trap 'kill_left; exit 129' HUP
trap 'kill_left; exit 130' INT
trap 'kill_left; exit 143' TERM

# The X server script's output into a pipe that nothing reads any more, in a
# process group of its own that a terminal's Ctrl-C would reach whole.
env --default-signal=INT setsid bash -c '"$1" 1280x800x24 "$2" "$3" 2>&1 | true' pipe \
  "$root/tests/support/on_xvfb.sh" "$PWD/command.sh" "$started" > "$PWD/output.log" 2>&1 &
group=$!
deadline=$((SECONDS + 30))
until [ -e "$started" ]; do
  [ -n "$(ps -o stat= -p "$group" | grep -v '^Z')" ] || fail "the X server script ended before its command started"
  [ "$SECONDS" -lt "$deadline" ] || fail "not within 30 s: the command on the X server"
  sleep 0.1
done

kill -INT -- "-$group"
remaining=$(left_within 10 left)
[ -z "$remaining" ] || fail "still running 10 s after the Ctrl-C:"$'\n'"$remaining"
echo "the X server script, stopped with what read its output, stopped its X server"
