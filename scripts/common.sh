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

# A warning in our own code stops the build (KX_WERROR): the compiler's
# message names the file and line; mend the code there and build again.
kx_build() {
  "$here/setup"
  local generator=()
  command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_DEBUG_INFO=OFF \
      -DKX_WERROR=ON "$@"
  else
    cmake -S "$root" -B "$build" -DKX_WERROR=ON "$@" >/dev/null
  fi
  cmake --build "$build" -j "$(kx_jobs)"
}
