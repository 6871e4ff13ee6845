#!/usr/bin/env bash
# Builds the libraries the Windows build links, for x86_64-w64-mingw32 with
# cmake/mingw-w64-x86_64.cmake, into DIR and installs them into DIR/prefix:
#   - libxml2 by scripts/build-libxml2.sh, without iconv;
#   - GoogleTest from Debian's /usr/src/googletest.
# The source and both builds stay in DIR, so a second run only checks that
# nothing changed and takes seconds.
#   scripts/build-windows-deps.sh DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
deps=$(cd "$1" && pwd)
prefix=$deps/prefix
jobs=${JOBS:-$(nproc)}

# logged STEP COMMAND...: runs the command with its output in DIR/STEP.log,
# which is shown when it fails.
logged() {
  local log=$deps/$1.log
  shift
  "$@" >"$log" 2>&1 || { tail -n 40 "$log"; echo "failed: $* (see $log)" >&2; exit 1; }
}

# cross_build NAME SOURCE [CMAKE OPTION...]: configures, builds and installs
# into the prefix.
cross_build() {
  local name=$1 source=$2
  shift 2
  echo "$name for Windows: $deps/$name-build"
  logged "$name-configure" cmake -S "$source" -B "$deps/$name-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
  logged "$name-build" cmake --build "$deps/$name-build" -j "$jobs"
  logged "$name-install" cmake --install "$deps/$name-build"
}

# LIBXML_STATIC also for libxml2's own files: without it they are compiled as
# exported, and every DLL linking them would export libxml2's functions too.
# Windows has no iconv: the module converts other encodings through the
# system's code pages.
bash "$root/scripts/build-libxml2.sh" "$deps" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_C_FLAGS=-DLIBXML_STATIC \
  -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_PROGRAMS=OFF
cross_build googletest /usr/src/googletest -DBUILD_GMOCK=OFF
