#!/usr/bin/env bash
# scripts/run while it builds, and scripts/test while its tests run, stopped
# from outside: the build or the tests must stop with the script, within
# seconds. The scripts run as they are, copied beside a small project of
# their own whose build, or whose one test, runs until stopped. Run in the
# test's scratch folder.
#
#   scripts_stopped.sh <source root> run-building|test-testing <stop>
#
# scripts/run starts in this test's process group, as another script starts
# it; scripts/test leads a group of its own, as a terminal starts it.
# <stop>: term-process, SIGTERM to the script's process alone (a service
# manager, `timeout`, `kill <pid>`); kill-group, SIGKILL to its whole process
# group (`timeout -s KILL`), which the script cannot pass on.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/stop_tests.sh"
root=$1
phase=$2
stop=$3
fixture="$PWD/fixture"
log="$PWD/script.log"

rm -rf "$fixture"
mkdir -p "$fixture/scripts"
cp "$root/scripts/common.sh" "$root/scripts/setup" "$root/scripts/run" "$root/scripts/test" "$fixture/scripts/"
# A step that runs until stopped: a script of the fixture, whose process and
# whose working folder (the build folder) name the fixture.
cat > "$fixture/long.sh" <<'EOF'
#!/bin/sh
: > "$1"
sleep 600 &
wait
EOF
chmod +x "$fixture/long.sh"
{
  echo 'cmake_minimum_required(VERSION 3.19)'
  echo 'project(stopped NONE)'
  echo 'enable_testing()'
  case $phase in
    run-building) echo 'add_custom_target(long ALL COMMAND "${CMAKE_SOURCE_DIR}/long.sh" "${CMAKE_SOURCE_DIR}/started")' ;;
    test-testing) echo 'add_test(NAME long COMMAND "${CMAKE_SOURCE_DIR}/long.sh" "${CMAKE_SOURCE_DIR}/started")' ;;
  esac
} > "$fixture/CMakeLists.txt"

# What still runs of the script, its build and its tests: each process whose
# command line or working folder lies in the fixture. Both are read for all
# processes by a few commands: two commands for each process took half a
# minute a scan on a slow machine, and minutes under load.
fixture_left() {
  # shellcheck disable=SC2046
  processes $( {
    ps -e -ww -o pid=,args= | F="$fixture/" awk 'index($0, ENVIRON["F"]) { print $1 }'
    pwdx $(ps -e -o pid=) 2>/dev/null |
      F="$fixture/" awk '{ folder = $0; sub(/^[0-9]+: /, "", folder) }
                         index(folder "/", ENVIRON["F"]) == 1 { print $1 + 0 }'
  } | sort -u)
}
probe=fixture_left
logs=("$log")

case $phase in
  run-building) script=run leader= ;;
  test-testing) script=test leader=setsid ;;
esac
(
  unset KX_BUILD_DIR
  exec env --default-signal=INT $leader "$fixture/scripts/$script"
) > "$log" 2>&1 &
pid=$!
wait_until "$pid" "the long step of scripts/$script started" test -e "$fixture/started"

stop_and_check "$stop" "$pid" "scripts/$script"
echo "scripts/$script, stopped ($stop) while its $phase, left nothing running"
