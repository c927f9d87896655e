#!/usr/bin/env bash
# A test of the demo stopped from outside while its demo runs, as a Ctrl-C to
# ctest or scripts/test stops a test: nothing the demo started may outlive
# the test, though the demo runs in a session of its own (and its X server in
# another) that the stop does not reach, and ctest, which read the test's
# output, has ended. The test is demo_until_stopped.sh, which starts the demo
# as the demo's tests do. Run in the test's scratch folder.
#
#   demo_test_stopped.sh <source root> <build folder> <stop>
#
# <stop>: interrupt-group, SIGINT to the test's process group, as a
# terminal's Ctrl-C sends it to ctest and its tests; term-group, SIGTERM to
# it, as scripts/test passes a stop on.
set -u
root=$1
build=$2
stop=$3
folder="$PWD/test"
demo="$folder/demo"
log="$PWD/test.log"
source "$(dirname "${BASH_SOURCE[0]}")/demo_processes.sh"

# What still runs of the test and its demo: the test's process group, what
# names the test's folder (the demo's scripts and stand-ins, the X server with
# its cookie) and the demo's program. The folder is handed to awk through its
# environment, so that awk does not name it. What this test ends when it fails
# or is stopped itself is all of it: the demo here is the test's, in sessions
# that the test's group does not hold.
test_left() {
  {
    ps -e -o pgid=,stat=,pid=,args= | FOLDER="$folder/" awk -v group="$group" '
      $2 !~ /^Z/ && ($1 == group || index($0, ENVIRON["FOLDER"]))'
    demo_programs
  } | sort -u -k3,3n
}
probe=test_left
logs=("$log" "$folder/demo.log")

# The test, started as ctest starts one, in a process group of its own, its
# output into a pipe that nothing reads any more: ctest, which read it, ends
# with the same stop.
rm -rf "$folder"
mkdir -p "$folder"
(
  cd "$folder" &&
    exec env --default-signal=INT setsid bash -c '"$@" 2>&1 | true' pipe "$root/tests/support/own_temp.sh" \
      "$folder/tmp" "$root/tests/scripts/demo_until_stopped.sh" "$root" "$build"
) > "$log" 2>&1 &
group=$!
wait_until "$group" "the test's demo started its program" program_runs

send_stop "$stop" "$group"
nothing_left_after "the test was stopped ($stop)"
echo "a test of the demo, stopped ($stop) while its demo ran, left nothing running"
