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
  / | */. | */.. | */./* | */../*)
    echo "own temp: the folder must name a folder below the root without . or ..: $folder" >&2
    exit 2
    ;;
  /*) ;;
  *)
    echo "own temp: the folder must be an absolute path: $folder" >&2
    exit 2
    ;;
esac
if [ -L "$folder" ]; then
  # A link in the folder's place (made by hand, or by a test): the link goes,
  # never what it leads to, which chmod would follow.
  if ! rm -f "$folder"; then
    echo "own temp: cannot remove the link $folder" >&2
    exit 1
  fi
elif [ -e "$folder" ]; then
  # What a test left closed to its owner is opened first (links inside are
  # not followed), so that the folder can be emptied by an owner that is not
  # root.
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
