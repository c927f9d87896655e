#!/usr/bin/env bash
# demo_test_stopped.sh's fixture: a test of the demo that starts the demo as
# the demo's tests do (demo_processes.sh), without a display, and runs until
# it is stopped. Run in its scratch folder.
#
#   demo_until_stopped.sh <source root> <build folder>
set -u
root=$1
build=$2
demo="$PWD/demo"
log="$PWD/demo.log"
source "$(dirname "${BASH_SOURCE[0]}")/demo_processes.sh"

unset DISPLAY XAUTHORITY WAYLAND_DISPLAY QT_QPA_PLATFORM
start_demo
while :; do
  sleep 1
done
