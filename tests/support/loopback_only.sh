#!/bin/sh
# Runs a command with loopback as its only network: in a network namespace of
# its own whose loopback interface is up, so nothing it starts can reach
# another machine. Where the machine refuses a namespace (no privilege, a
# container that forbids it), it says so and runs the command as is.
# KX_LOOPBACK_ONLY tells the command which: 1 isolated, 0 not.
#
#   loopback_only.sh <command> [arguments...]
if [ "$#" -eq 0 ]; then
  echo "usage: loopback_only.sh <command> [arguments...]" >&2
  exit 2
fi
if unshare -n true 2>/dev/null; then
  exec unshare -n sh -c '
    if ! ip link set lo up 2>/dev/null; then
      echo "loopback only: cannot bring loopback up in the namespace" >&2
      exit 1
    fi
    KX_LOOPBACK_ONLY=1 exec "$@"' loopback_only "$@"
fi
echo "loopback only: this machine refuses a network namespace (unshare -n); running with its network as is" >&2
KX_LOOPBACK_ONLY=0 exec "$@"
