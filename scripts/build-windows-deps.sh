#!/usr/bin/env bash
# Builds the libraries the Windows build links, for x86_64-w64-mingw32 with
# cmake/mingw-w64-x86_64.cmake, into DIR and installs them into DIR/prefix:
#   - libxml2 from Debian's source package (apt-get source), static, without
#     iconv, lzma, zlib, ICU and Python;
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

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# apt-get source needs a deb-src entry for the machine's Debian sources; one
# is added beside them when apt has none, naming the same archives.
ensure_deb_src() {
  local debian=(--format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Origin: Debian')
  if [ -z "$(apt-get indextargets "${debian[@]}" 'Created-By: Sources')" ]; then
    local parts entries
    eval "$(apt-config shell parts Dir::Etc::sourceparts/d)"
    entries=$(apt-get indextargets "${debian[@]}" 'Created-By: Packages' | sort -u |
      while read -r uri suite component; do
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\nSigned-By: %s\n\n' \
          "$uri" "$suite" "$component" /usr/share/keyrings/debian-archive-keyring.gpg
      done)
    [ -n "$entries" ] || { echo "libxml2: apt knows no Debian archive (run apt-get update)" >&2; exit 1; }
    echo "libxml2: apt knows no deb-src entry for the Debian sources; adding ${parts}vardex-deb-src.sources"
    printf '%s\n' "$entries" | as_root tee "${parts}vardex-deb-src.sources" >/dev/null
  fi
  as_root apt-get update -qq
}

# logged STEP COMMAND...: runs the command with its output in DIR/STEP.log,
# which is shown when it fails.
logged() {
  local log=$deps/$1.log
  shift
  "$@" >"$log" 2>&1 || { tail -n 40 "$log"; echo "failed: $* (see $log)" >&2; exit 1; }
}

# The unpacked source package (with Debian's patches) in DIR/libxml2-source,
# fetched once: an interrupted fetch leaves nothing behind that looks whole.
fetch_libxml2_source() {
  [ -f "$deps/libxml2-source/CMakeLists.txt" ] && return
  ensure_deb_src
  local fetch=$deps/libxml2-fetch
  rm -rf "$fetch" && mkdir "$fetch"
  echo "libxml2: apt-get source libxml2"
  (cd "$fetch" && logged libxml2-fetch apt-get source libxml2)
  mv "$fetch"/libxml2-*/ "$deps/libxml2-source"
  rm -rf "$fetch"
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

fetch_libxml2_source
# LIBXML_STATIC also for libxml2's own files: without it they are compiled as
# exported, and every DLL linking them would export libxml2's functions too.
cross_build libxml2 "$deps/libxml2-source" \
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS=-DLIBXML_STATIC \
  -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
  -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_PYTHON=OFF \
  -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_PROGRAMS=OFF
cross_build googletest /usr/src/googletest -DBUILD_GMOCK=OFF
