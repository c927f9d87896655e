#!/bin/sh
# Runs a command with a temporary location of its own: TMPDIR is the given
# folder (a test's <scratch>/tmp), emptied and made again first. What the
# command and the programs it starts keep below the temporary location (the
# program's private folders with their downloaded copies, the X server's
# cookie, temporary folders) then starts afresh at each run, and is shared
# neither with another test nor with the machine's own temporary folder.
# KX_MACHINE_TEMP keeps the machine's, for what cannot lie so deep in the
# build tree (sockets, tests/support/SocketFolder.h).
#
#   own_temp.sh <folder> <command> [arguments...]
if [ "$#" -lt 2 ]; then
  echo "usage: own_temp.sh <folder> <command> [arguments...]" >&2
  exit 2
fi
folder=$1
shift
case $folder in
  /*) ;;
  *)
    echo "own temp: the folder must be an absolute path: $folder" >&2
    exit 2
    ;;
esac
# What a test left closed to its owner is opened first (links are not
# followed), so that the folder can be emptied by an owner that is not root.
if [ -e "$folder" ]; then
  chmod -R u+rwx "$folder" 2>/dev/null
  if ! rm -rf "$folder"; then
    echo "own temp: cannot empty $folder" >&2
    exit 1
  fi
fi
if ! mkdir -p "$folder"; then
  echo "own temp: cannot make $folder" >&2
  exit 1
fi
KX_MACHINE_TEMP=${KX_MACHINE_TEMP:-${TMPDIR:-/tmp}}
TMPDIR=$folder
export KX_MACHINE_TEMP TMPDIR
exec "$@"
