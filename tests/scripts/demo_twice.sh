#!/usr/bin/env bash
# A second demo started in the folder of a running one (a second scripts/run
# of the same build): it must refuse at once and say why, leaving the first
# one's folder as it is and its program running. Run in the test's scratch
# folder.
#
#   demo_twice.sh <source root> <build folder>
set -u
root=$1
build=$2
demo="$PWD/demo"
log="$PWD/demo.log"
source "$(dirname "${BASH_SOURCE[0]}")/demo_processes.sh"

# The first demo, offscreen.
unset DISPLAY XAUTHORITY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen
start_demo
wait_until "$group" "the first demo's program ran" program_runs
# Marks in the first demo's folder, which a folder laid out afresh loses (the
# settings file itself is no mark: the program adds to it as it starts).
: > "$demo/UserData/kept"
: > "$demo/config/kept"

status=0
timeout 30 "$root/scripts/demo" "$build" "$demo" > "$PWD/second.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "the second demo ended with $status, not 1: $(cat "$PWD/second.log")"
grep -q "^demo: another demo runs in $demo" "$PWD/second.log" ||
  fail "the second demo did not say why it refused: $(cat "$PWD/second.log")"
[ -e "$demo/UserData/kept" ] && [ -e "$demo/config/kept" ] ||
  fail "the second demo laid out the first one's folder afresh"
program_runs || fail "the first demo's program did not outlast the second demo"

stop_and_check term-process "$group" "the first demo"
echo "a second demo in the folder of a running one refused at once and left it running"
