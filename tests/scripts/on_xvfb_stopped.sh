#!/usr/bin/env bash
# tests/support/on_xvfb.sh stopped by a Ctrl-C while its command runs, when
# what read its output has ended first (ctest or `... | tee`, which the same
# Ctrl-C ends): it must still stop its X server, though the shell's word on
# how the command ended can no longer be written. Run in the test's scratch
# folder, whose temporary folder (TMPDIR) holds the X server's cookie.
#
#   on_xvfb_stopped.sh <source root>
set -u
source "$(dirname "${BASH_SOURCE[0]}")/stop_tests.sh"
root=$1
started="$PWD/started"
rm -f "$started"
cat > "$PWD/command.sh" <<'EOF'
#!/bin/sh
: > "$1"
exec sleep 600
EOF
chmod +x "$PWD/command.sh"

# What still runs: the pipe's process group, and the X server.
group=
left() {
  group_and_x_servers "$group"
}
probe=left

# The X server script's output into a pipe that nothing reads any more, in a
# process group of its own that a terminal's Ctrl-C would reach whole.
env --default-signal=INT setsid bash -c '"$1" 1280x800x24 "$2" "$3" 2>&1 | true' pipe \
  "$root/tests/support/on_xvfb.sh" "$PWD/command.sh" "$started" > "$PWD/output.log" 2>&1 &
group=$!
wait_until "$group" "the command on the X server started" test -e "$started"

send_stop interrupt-group "$group"
nothing_left_after "the Ctrl-C"
echo "the X server script, stopped with what read its output, stopped its X server"
