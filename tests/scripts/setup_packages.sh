#!/usr/bin/env bash
# scripts/setup installs what is missing, and nothing when all is there: a
# package counts as there when dpkg has it installed, whatever is wanted of
# it (held, or to be removed), and as missing when dpkg knows it not, or has
# only its configuration or half of it. setup runs as it is, with dpkg-query,
# apt-get and sudo on its PATH standing in for dpkg's database and the
# package manager (nothing is installed). Run in the test's scratch folder.
#
#   setup_packages.sh <source root>
set -u
root=$1
bin="$PWD/bin"
rm -rf "$bin"
mkdir -p "$bin"

# dpkg-query -W -f=<format> <package...>: each package of the table the test
# gives in $PWD/dpkg.table ("name arch status" a line) in format; one not in
# it is told of on stderr, as dpkg-query tells of a package it does not know.
cat > "$bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
format=
for arg; do
  case $arg in -f=*) format=${arg#-f=} ;; esac
done
shift $(( $# - $(printf '%s\n' "$@" | grep -vc '^-') ))
status=0
for p; do
  line=$(grep -m1 "^${p%%:*} " "$PWD/dpkg.table") || { echo "dpkg-query: no packages found matching $p" >&2; status=1; continue; }
  read -r name arch state <<< "$line"
  out=${format//'${Package}'/$name}
  out=${out//'${Architecture}'/$arch}
  out=${out//'${Status}'/$state}
  printf '%b' "$out"
done
exit $status
STUB
# apt-get and sudo: say what they were asked.
printf '#!/bin/sh\necho "apt-get $*" >> "$PWD/asked"\n' > "$bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' > "$bin/sudo"
chmod +x "$bin"/*

# The packages setup asks for, as its list names them.
needed=$(sed -n '/^packages=(/,/^)/p' "$root/scripts/setup" | grep -v '^ *#' | sed 's/#.*//' |
         tr ' ()' '\n\n\n' | grep -v -e '^packages=$' -e '^$')
[ -n "$needed" ] || { echo "FAIL: no packages read from scripts/setup" >&2; exit 1; }

failed=0
# case <what> <missing expected, a space between> <status of the package after
# the first>...: the first package of setup's list is in the state given, the
# others installed; setup must ask apt-get for exactly those expected.
check() {
  local what=$1 expected=$2 first=$3 asked
  : > "$PWD/dpkg.table"
  local p arch=amd64 n=0
  for p in $needed; do
    n=$((n + 1))
    if [ "$n" -eq 1 ]; then
      [ "$first" = unknown ] || echo "${p%%:*} $arch $first" >> "$PWD/dpkg.table"
    else
      echo "${p%%:*} $arch install ok installed" >> "$PWD/dpkg.table"
    fi
  done
  rm -f "$PWD/asked"
  if ! PATH="$bin:$PATH" "$root/scripts/setup" > "$PWD/setup.log" 2>&1; then
    echo "FAIL: $what: setup failed" >&2; cat "$PWD/setup.log" >&2; failed=1; return
  fi
  asked=$(grep '^apt-get install' "$PWD/asked" 2>/dev/null | sed 's/.* --no-install-recommends //')
  if [ "$asked" != "$expected" ]; then
    echo "FAIL: $what: apt-get asked to install '$asked', expected '$expected'" >&2; failed=1
  fi
}
first=$(echo "$needed" | head -n1)
check "all installed" "" "install ok installed"
check "held" "" "hold ok installed"
check "to be removed, still installed" "" "deinstall ok installed"
check "unknown to dpkg" "$first" unknown
check "its configuration alone" "$first" "deinstall ok config-files"
check "half installed" "$first" "install ok half-installed"
check "unpacked, not configured" "$first" "install ok unpacked"
[ "$failed" -eq 0 ] || exit 1
echo "setup installs what dpkg lacks and nothing else"
