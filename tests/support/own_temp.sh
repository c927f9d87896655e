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
# The command also has a runtime, configuration, cache, data and state folder
# of its own (XDG_RUNTIME_DIR, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME,
# XDG_STATE_HOME), whatever the user runs beside it: a program it starts
# never finds the user's running program over the single-instance socket in
# the user's runtime folder, nor writes the user's settings. The runtime
# folder holds sockets, so it lies in the machine's temporary folder under a
# short name, <machine temp>/kx-test-runtime-<uid>/<digest of the folder's
# path>, closed to others and made afresh at each run; the others lie inside
# the folder and are made by whoever first writes there. Nor does it reach
# the user's session bus (DBUS_SESSION_BUS_ADDRESS), where a program would put
# its tray icon beside the user's: the address "disabled:" names no bus, and,
# unlike no address, starts none for the display either.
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
# Removes what lies at a path. A link goes, never what it leads to, which
# chmod would follow; what a test left closed to its owner is opened first
# (links inside are not followed), so that an owner that is not root can
# remove it.
remove() {
  if [ -L "$1" ]; then
    rm -f "$1"
  else
    chmod -R u+rwx "$1" 2>/dev/null
    rm -rf "$1"
  fi
}
if ! remove "$folder"; then
  echo "own temp: cannot empty $folder" >&2
  exit 1
fi
if ! mkdir -p "$folder"; then
  echo "own temp: cannot make $folder" >&2
  exit 1
fi
KX_MACHINE_TEMP=${KX_MACHINE_TEMP:-${TMPDIR:-/tmp}}

# The user's runtime folders of tests: one in the machine's temporary folder,
# the user's alone (a name another user took, or a link, is refused).
runtimes=$KX_MACHINE_TEMP/kx-test-runtime-$(id -u)
if ! mkdir -m 700 "$runtimes" 2>/dev/null; then
  if [ -L "$runtimes" ] || [ ! -d "$runtimes" ] || [ ! -O "$runtimes" ] || ! chmod 700 "$runtimes"; then
    echo "own temp: $runtimes is not a folder of this user's" >&2
    exit 1
  fi
fi
runtime=$runtimes/$(printf '%s' "$folder" | md5sum | cut -c1-16)
if ! remove "$runtime"; then
  echo "own temp: cannot empty $runtime" >&2
  exit 1
fi
if ! mkdir -m 700 "$runtime"; then
  echo "own temp: cannot make $runtime" >&2
  exit 1
fi

TMPDIR=$folder
XDG_RUNTIME_DIR=$runtime
XDG_CONFIG_HOME=$folder/xdg-config
XDG_CACHE_HOME=$folder/xdg-cache
XDG_DATA_HOME=$folder/xdg-data
XDG_STATE_HOME=$folder/xdg-state
DBUS_SESSION_BUS_ADDRESS=disabled:
export KX_MACHINE_TEMP TMPDIR XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME \
  DBUS_SESSION_BUS_ADDRESS
exec "$@"
