#!/usr/bin/env bash
# A test of the demo run while the same user has the demo open: the user's
# program holds the single-instance socket in the user's runtime folder
# (XDG_RUNTIME_DIR), and the test, started as ctest starts it (through
# tests/support/own_temp.sh) from the user's environment, must still bring
# its own program up, never reach the user's, and leave it running. Nor may
# its program reach the user's session bus (DBUS_SESSION_BUS_ADDRESS). Run in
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
bus=
watch=
trap 'kill $watch $bus 2>/dev/null; rm -rf "$runtime"' EXIT
socket="$runtime/kexon_ostrel"

# The user's session bus, in the user's runtime folder, and a watch that
# notes each connection to it as the bus announces it (NameOwnerChanged). The
# watch begins once it has given up its own name to become a monitor. (The
# files of an earlier run go first: what starts in the background empties
# them only as it starts.)
rm -f "$PWD/bus-address" "$PWD/bus-watch.log"
dbus-daemon --session --nofork --address="unix:path=$runtime/bus" --print-address=3 \
  3> "$PWD/bus-address" > "$PWD/bus.log" 2>&1 &
bus=$!
wait_until "$bus" "the user's session bus started" test -s "$PWD/bus-address"
address=$(head -n 1 "$PWD/bus-address")
dbus-monitor --address "$address" "type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged'" \
  > "$PWD/bus-watch.log" 2>&1 &
watch=$!
wait_until "$watch" "the watch on the user's session bus began" grep -q "member=NameLost" "$PWD/bus-watch.log"

# The user's demo, offscreen, with the user's runtime folder and a temporary
# folder of the user's. It has no session bus, so that what connects to the
# user's came from the test.
mkdir -p "$PWD/users-tmp"
start_demo -u DISPLAY -u XAUTHORITY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" TMPDIR="$PWD/users-tmp" \
  QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled:
wait_until "$group" "the user's program listened on $socket" test -S "$socket"

# The test's run beside it, from the user's environment.
mkdir -p "$PWD/test"
status=0
(
  cd "$PWD/test" &&
    XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS="$address" "$root/tests/support/own_temp.sh" "$PWD/tmp" \
      "$root/tests/scripts/demo_stop.sh" "$root" "$build" own-display term-process
) > "$PWD/test.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  cat "$PWD/test.log" >&2
  fail "the demo's test failed beside the user's demo"
fi
[ -S "$socket" ] && program_runs || fail "the user's program did not outlast the test"
! grep -q "member=NameOwnerChanged" "$PWD/bus-watch.log" ||
  fail "the test's run connected to the user's session bus:"$'\n'"$(cat "$PWD/bus-watch.log")"

stop_and_check term-process "$group" "the user's demo"
echo "the demo's test passed beside the user's running demo, which ran on"
