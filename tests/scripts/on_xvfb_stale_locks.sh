#!/usr/bin/env bash
# tests/support/on_xvfb.sh where every display it may take has a lock file
# left behind by a server that was killed outright (naming a process that is
# gone), as they add up on a machine that runs many tests: it must still run
# its command on an X server of its own. Run in a mount namespace of its own
# whose /tmp is fresh, so that the machine's displays are not touched; where
# the machine refuses one, it says so and is skipped (77). Run in the test's
# scratch folder, whose temporary folder (TMPDIR) holds the server's cookie.
#
#   on_xvfb_stale_locks.sh <source root>
set -u
root=$1
if [ "${KX_OWN_TMP:-}" != 1 ]; then
  if ! unshare -m --propagation private true 2>/dev/null; then
    echo "this machine refuses a mount namespace (unshare -m): skipped"
    exit 77
  fi
  KX_OWN_TMP=1 exec unshare -m --propagation private "$0" "$@"
fi
mount -t tmpfs -o mode=1777 tmpfs /tmp || {
  echo "FAIL: cannot mount a fresh /tmp in the namespace" >&2
  exit 1
}

# A process that is gone, named in a lock file of each display from :99 on,
# as the X server writes it.
true &
gone=$!
wait "$gone"
for display in $(seq 99 599); do
  printf '%10d\n' "$gone" > "/tmp/.X$display-lock"
done

status=0
timeout 60 "$root/tests/support/on_xvfb.sh" 640x480x24 sh -c 'xdpyinfo > /dev/null && echo "shown on $DISPLAY"' \
  > "$PWD/output.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || ! grep -q "^shown on :" "$PWD/output.log"; then
  echo "FAIL: the command did not run on an X server of its own (status $status):" >&2
  cat "$PWD/output.log" >&2
  exit 1
fi
echo "every display had an old lock file: the command ran on an X server of its own ($(cat "$PWD/output.log"))"
