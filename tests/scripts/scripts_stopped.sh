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
source "$(dirname "${BASH_SOURCE[0]}")/left_within.sh"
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
# command line or working folder lies in the fixture.
fixture_left() {
  local proc command folder
  for proc in /proc/[0-9]*; do
    command=$(tr '\0' ' ' < "$proc/cmdline" 2>/dev/null) || continue
    folder=$(readlink "$proc/cwd" 2>/dev/null)/
    if [[ $command == *"$fixture/"* || $folder == "$fixture/"* ]]; then
      echo "${proc#/proc/} $command"
    fi
  done
}

# Kills what still runs of the fixture, and again for what was being started
# meanwhile, for up to 5 s.
kill_fixture() {
  local pid pass
  for pass in $(seq 50); do
    [ -n "$(fixture_left)" ] || return 0
    for pid in $(fixture_left | awk '{ print $1 }'); do
      kill -KILL "$pid" 2>/dev/null
    done
    sleep 0.1
  done
}

fail() {
  echo "FAIL: $*" >&2
  cat "$log" >&2
  kill_fixture
  exit 1
}

# Stopped itself (a Ctrl-C to ctest), this test ends what it started first,
# also where ctest, which read its output, has ended (demo_processes.sh).
trap : PIPE
trap 'kill_fixture; exit 129' HUP
trap 'kill_fixture; exit 130' INT
trap 'kill_fixture; exit 143' TERM

case $phase in
  run-building) script=run leader= ;;
  test-testing) script=test leader=setsid ;;
esac
(
  unset KX_BUILD_DIR
  exec env --default-signal=INT $leader "$fixture/scripts/$script"
) > "$log" 2>&1 &
pid=$!
deadline=$((SECONDS + 60))
until [ -e "$fixture/started" ]; do
  [ -n "$(ps -o stat= -p "$pid" | grep -v '^Z')" ] || fail "scripts/$script ended before its long step started"
  [ "$SECONDS" -lt "$deadline" ] || fail "not within 60 s: the long step of scripts/$script"
  sleep 0.1
done

case $stop in
  term-process)
    kill -TERM "$pid"
    expected=143
    ;;
  kill-group)
    kill -KILL -- "-$pid"
    expected=137
    ;;
esac
left=$(left_within 15 fixture_left)
[ -z "$left" ] || fail "still running 15 s after the stop ($stop) of scripts/$script:"$'\n'"$left"
wait "$pid"
status=$?
[ "$status" -eq "$expected" ] || fail "scripts/$script ended with $status after the stop ($stop), not $expected"
echo "scripts/$script, stopped ($stop) while its $phase, left nothing running"
