#!/usr/bin/env bash
# A test of the demo run while the same user has the demo open: the user's
# program holds the single-instance socket in the user's runtime folder
# (XDG_RUNTIME_DIR), and the test, started as ctest starts it (through
# tests/support/own_temp.sh) from the user's environment, must still bring
# its own program up, never reach the user's, and leave it running. Run in
# the test's scratch folder.
#
#   demo_beside_users_demo.sh <source root> <build folder>
set -u
root=$1
build=$2
demo="$PWD/users-demo"
log="$PWD/users-demo.log"
source "$(dirname "${BASH_SOURCE[0]}")/demo_processes.sh"

# The user's runtime folder: a short one in the machine's temporary folder,
# closed to others as a session's is.
runtime=$(mktemp -d "${KX_MACHINE_TEMP:-/tmp}/kx-users-runtime.XXXXXX") || exit 1
trap 'rm -rf "$runtime"' EXIT
socket="$runtime/kexon_ostrel"

# The user's demo, offscreen, with the user's runtime folder and a temporary
# folder of the user's.
mkdir -p "$PWD/users-tmp"
start_demo -u DISPLAY -u XAUTHORITY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" TMPDIR="$PWD/users-tmp" \
  QT_QPA_PLATFORM=offscreen
wait_until "$group" "the user's program listened on $socket" test -S "$socket"

# The test's run beside it, from the user's environment.
mkdir -p "$PWD/test"
status=0
(
  cd "$PWD/test" &&
    XDG_RUNTIME_DIR="$runtime" "$root/tests/support/own_temp.sh" "$PWD/tmp" \
      "$root/tests/scripts/demo_stop.sh" "$root" "$build" own-display term-process
) > "$PWD/test.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  cat "$PWD/test.log" >&2
  fail "the demo's test failed beside the user's demo"
fi
[ -S "$socket" ] && program_runs || fail "the user's program did not outlast the test"

stop_and_check term-process "$group" "the user's demo"
echo "the demo's test passed beside the user's running demo, which ran on"
