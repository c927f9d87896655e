# Shared by scripts/run and scripts/test: configure and build into ./build.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${KX_BUILD_DIR:-$root/build}"

export LC_ALL=C.UTF-8
export TZ=Asia/Shanghai
# Cache hits across clones and build folders: paths relative to the checkout,
# and the build folder left out of the hash of debug-info objects.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# Parallel jobs: every core the machine gives us.
kx_jobs() { nproc 2>/dev/null || echo 2; }

# Runs a command (a configure, a build, the tests) and passes its status on,
# so that a stop sent to this script's process alone (a service manager's or
# `timeout`'s SIGTERM, `kill <pid>`) stops it too. A shell runs a trap only
# once its foreground command has ended, and a signal it takes without one
# ends the shell alone: cmake --build and ctest, left behind, go on until the
# whole build or every test has run. So the command runs beside this script,
# which waits for it, in its process group and with SIGINT and SIGQUIT at
# their defaults, as a command in the foreground has them (what stops the
# whole group, a terminal's Ctrl-C or a SIGKILL to it, reaches the command as
# ever); SIGTERM, SIGINT or SIGHUP to this script is passed on once, as
# SIGTERM: to the whole group where this script leads it, else to the command
# and every process it started, and once the command has ended the script
# ends with 128 + the signal's number.
kx_stopped=
kx_command=
kx_passed=
kx_pass_stop() {
  if [ -z "$kx_stopped" ]; then
    kx_stopped=$1
  fi
  if [ -z "$kx_command" ] || [ -n "$kx_passed" ]; then
    return 0
  fi
  kx_passed=1
  if [ "$(ps -o pgid= -p $$ | tr -d ' ')" = "$$" ]; then
    kill -TERM -- "-$$" 2>/dev/null || true
  else
    # shellcheck disable=SC2046
    kill -TERM $(kx_processes_of "$kx_command") 2>/dev/null || true
  fi
}
# A process and those it started, and those they started, and so on.
kx_processes_of() {
  local all=$1 level=$1
  while level=$(pgrep -d, -P "$level"); [ -n "$level" ]; do
    all="$all,$level"
  done
  echo "${all//,/ }"
}
kx_stoppable() {
  local status
  kx_stopped=
  kx_command=
  kx_passed=
  trap 'kx_pass_stop 129' HUP
  trap 'kx_pass_stop 130' INT
  trap 'kx_pass_stop 143' TERM
  env --default-signal=INT,QUIT "$@" &
  kx_command=$!
  # A signal that came while the command was being started.
  if [ -n "$kx_stopped" ]; then
    kx_pass_stop "$kx_stopped"
  fi
  while :; do
    status=0
    wait "$kx_command" || status=$?
    # A wait that a stop signal cut short: the command may still be ending.
    if [ -z "$kx_stopped" ] || ! kill -0 "$kx_command" 2>/dev/null; then
      break
    fi
  done
  trap - HUP INT TERM
  kx_command=
  if [ -n "$kx_stopped" ]; then
    exit "$kx_stopped"
  fi
  return "$status"
}

# A warning in our own code stops the build (KX_WERROR): the compiler's
# message names the file and line; mend the code there and build again.
kx_build() {
  # In the foreground: sudo may ask for a password there, and a stop leaves
  # a package install to finish rather than cut it short.
  "$here/setup"
  local generator=()
  command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
  if [ ! -f "$build/CMakeCache.txt" ]; then
    kx_stoppable cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKX_DEBUG_INFO=OFF -DKX_WERROR=ON "$@"
  else
    kx_stoppable cmake -S "$root" -B "$build" -DKX_WERROR=ON "$@" >/dev/null
  fi
  kx_stoppable cmake --build "$build" -j "$(kx_jobs)"
}
