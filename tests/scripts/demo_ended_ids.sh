#!/usr/bin/env bash
# scripts/demo (which scripts/run becomes) signals no process id it has
# already collected: once one of its children has ended, its id may be given
# to any new process, and the demo runs as root. Stubs stand in for the
# program, its updater and the stand-ins, and the test runs in a process id
# namespace of its own, where it gives an unrelated process the id of a child
# the demo has collected; the demo's stop must leave that process running,
# and still stop all of its own. Where the machine refuses a namespace or the
# choice of the next id in it, the test says so and is skipped (77). Run in
# the test's scratch folder.
#
#   demo_ended_ids.sh <source root> <case>
#
# <case>:
#   handed-over  the program hands over to its updater and ends, as at the
#                update the README walks; the unrelated process takes the
#                program's id, and then the demo is stopped by a SIGTERM to
#                its process;
#   stand-in     a Ctrl-C to the demo's group ends its stand-ins at once,
#                while its program takes its time to end; the unrelated
#                process takes a stand-in's id before the program has ended
#                and the demo stops what is left of its stand-ins;
#   restarted    the program hands over to its updater and ends, and the
#                program the updater starts again takes its id; a SIGTERM to
#                the demo's process must still tell that program to quit.
set -u
if [ "$#" -ne 2 ]; then
  echo "usage: demo_ended_ids.sh <source root> handed-over|stand-in|restarted" >&2
  exit 2
fi
root=$1
case_name=$2
if [ "${KX_OWN_PIDS:-}" != 1 ]; then
  if ! unshare --pid --fork --mount-proc true 2>/dev/null; then
    echo "this machine refuses a process id namespace (unshare -p): skipped"
    exit 77
  fi
  KX_OWN_PIDS=1 exec unshare --pid --fork --mount-proc --kill-child "$0" "$@"
fi
if [ ! -w /proc/sys/kernel/ns_last_pid ]; then
  echo "the next process id cannot be chosen here (/proc/sys/kernel/ns_last_pid): skipped"
  exit 77
fi

build="$PWD/stub-build"
demo="$PWD/demo"
log="$PWD/demo.log"
notes="$PWD/notes"
source "$(dirname "${BASH_SOURCE[0]}")/demo_processes.sh"
rm -rf "$build" "$notes"
mkdir -p "$build/bin" "$build/tests/bin" "$notes"
unset DISPLAY XAUTHORITY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen

# The program, and the updater under its own name: each notes its id. The
# program given KX_STUB_HANDOVER hands over as at an update: it starts the
# updater in a session of its own and ends once the updater runs. Otherwise
# it runs until a SIGTERM, which it notes with its id, and then ends once the
# test releases it.
cat > "$build/bin/Vequa" <<'STUB'
#!/bin/bash
notes=$KX_STUB_NOTES
name=${0##*/}
echo "$$" > "$notes/$name.pid.new" && mv "$notes/$name.pid.new" "$notes/$name.pid"
if [ "$name" = Vequa ] && [ -n "${KX_STUB_HANDOVER:-}" ]; then
  setsid "${0%/*}/DVNUpdate" < /dev/null > /dev/null 2>&1 &
  until [ -s "$notes/DVNUpdate.pid" ]; do sleep 0.05; done
  exit 0
fi
stopped=
trap 'stopped=1; echo "$$" >> "$notes/$name.told"' TERM
until [ -n "$stopped" ] && [ -e "$notes/release" ]; do sleep 0.05; done
STUB
cp "$build/bin/Vequa" "$build/bin/DVNUpdate"
# A stand-in: it notes its id, says that it listens, as the demo waits for,
# and runs until a SIGTERM, or a SIGINT, which the real ones take too.
cat > "$build/tests/bin/fakebackend_server" <<'STUB'
#!/bin/sh
echo "$$" >> "$KX_STUB_NOTES/stand-ins"
echo "listening on 127.0.0.1 (stub)"
exec env --default-signal=INT sleep infinity
STUB
for stand_in in samplehttp_server fakeobjectstore_server; do
  cp "$build/tests/bin/fakebackend_server" "$build/tests/bin/$stand_in"
done
# What the demo copies into its folder as an installation has it.
: > "$build/bin/DVNUpdate.bin"
: > "$build/bin/libstub.so"
chmod +x "$build/bin"/* "$build/tests/bin"/*

# Whether the process of the id given has ended and been collected.
collected() {
  [ ! -e "/proc/$1" ]
}

# take_id <id> [<command>...]: starts a process with the id given, as the
# system may give a collected process's id to any new one (the namespace's
# next id is set to it): the command given, or an unrelated process, a sleep
# that a SIGTERM ends. It fails where a process has the id, or took it first
# (the demo's own commands come and go). Sets victim.
victim=
take_id() {
  local id=$1
  shift
  [ "$#" -gt 0 ] || set -- sleep infinity
  [ ! -e "/proc/$id" ] || return 1
  echo "$((id - 1))" > /proc/sys/kernel/ns_last_pid
  "$@" &
  if [ "$!" -ne "$id" ]; then
    kill "$!"
    wait "$!" 2>/dev/null
    return 1
  fi
  victim=$!
}

program_noted() {
  [ -s "$notes/Vequa.pid" ]
}
handed_over() {
  program_noted && [ -s "$notes/DVNUpdate.pid" ] && collected "$(< "$notes/Vequa.pid")"
}
stand_ins_collected() {
  local id
  for id in $(< "$notes/stand-ins"); do
    collected "$id" || return 1
  done
}

case $case_name in
  handed-over)
    : > "$notes/release"
    start_demo KX_STUB_NOTES="$notes" KX_STUB_HANDOVER=1
    wait_until "$group" "the program handed over to its updater and ended" handed_over
    whose="program"
    taken=$(< "$notes/Vequa.pid")
    wait_until "$group" "an unrelated process took the id $taken" take_id "$taken"
    stop_and_check term-process "$group" "the demo"
    ;;
  stand-in)
    start_demo KX_STUB_NOTES="$notes"
    wait_until "$group" "the program ran" program_noted
    send_stop interrupt-group "$group"
    wait_until "$group" "the stand-ins ended by the Ctrl-C were collected" stand_ins_collected
    whose="stand-in"
    taken=$(head -n 1 "$notes/stand-ins")
    wait_until "$group" "an unrelated process took the id $taken" take_id "$taken"
    program_runs || fail "the demo's program ended before the test was ready"
    : > "$notes/release"
    check_stopped interrupt-group "$group" "the demo"
    ;;
  restarted)
    : > "$notes/release"
    start_demo KX_STUB_NOTES="$notes" KX_STUB_HANDOVER=1
    wait_until "$group" "the program handed over to its updater and ended" handed_over
    taken=$(< "$notes/Vequa.pid")
    # The updater starts the program of the folder again, in a session of
    # its own.
    wait_until "$group" "the program started again took the id $taken" \
      take_id "$taken" setsid env KX_STUB_NOTES="$notes" "$demo/Vequa"
    stop_and_check term-process "$group" "the demo"
    grep -qx "$taken" "$notes/Vequa.told" 2>/dev/null ||
      fail "the demo's stop did not tell the program started again, which had the id $taken of the one" \
        "that handed over, to quit"
    echo "the demo's stop (restarted) told the program started again with the id of the one before to quit"
    exit 0
    ;;
  *)
    echo "unknown case: $case_name" >&2
    exit 2
    ;;
esac

# The unrelated process still runs: it ends by the test's SIGKILL now, not
# by a SIGTERM of the demo's before.
if runs "$victim"; then
  kill -KILL "$victim"
fi
wait "$victim" 2>/dev/null
status=$?
[ "$status" -eq 137 ] ||
  fail "the demo's stop ended an unrelated process (status $status) that had the id $taken of its $whose," \
    "which it had collected"
echo "the demo's stop ($case_name) left alone the process that took the id of its $whose"
