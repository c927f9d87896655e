#!/bin/sh
# Runs a command on a machine whose local time zone is another: in a user and
# mount namespace of its own, /etc/localtime shows the given zone file. Where
# the machine refuses such a namespace it says so and exits 77 (nothing run).
#
#   with_machine_zone.sh <zone file> <command> [arguments...]
if [ "$#" -lt 2 ]; then
  echo "usage: with_machine_zone.sh <zone file> <command> [arguments...]" >&2
  exit 2
fi
if ! unshare --user --map-root-user --mount true 2>/dev/null; then
  echo "machine zone: this machine refuses a user and mount namespace (unshare)" >&2
  exit 77
fi
exec unshare --user --map-root-user --mount sh -c '
  zone=$1; shift
  if ! mount --bind "$zone" /etc/localtime; then
    echo "machine zone: cannot show $zone as /etc/localtime" >&2
    exit 77
  fi
  exec "$@"' with_machine_zone "$@"
