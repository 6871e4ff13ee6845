#!/usr/bin/env bash
# Compiles every source of the module for Windows x64 with MinGW-w64: against
# the project's host header (src/host/XOP.h), and, given the folder of the XOP
# Toolkit's XOPSupport, against the toolkit's XOPStandardHeaders.h in its
# place. The module's sources must compile unchanged both ways, without a
# warning of their own (the toolkit's headers are included as system headers,
# so only the module's code is judged).
#
#   bash scripts/windows-compile-check.sh [XOPSUPPORT_DIR]
#
# Needs `make windows-deps` first (libxml2 for Windows in
# $WINDOWS_BUILD/deps/prefix; WINDOWS_BUILD defaults to build-windows).
# The toolkit stays where it is: what the toolkit run needs beside it is
# generated in the build folder, never in the repository: a host/XOP.h that
# includes XOPStandardHeaders.h, found before src/host/XOP.h, and a Windows.h
# that includes MinGW's windows.h (the toolkit spells it with a capital W).
# Objects go to $WINDOWS_BUILD/compile-check/project and .../toolkit.
#
# The sources are those src/CMakeLists.txt builds for Windows: every .cpp
# under src/ but the resource writer (src/tools) and the POSIX files
# (*_posix.cpp). Against the toolkit, src/host/entry_protocol.cpp is left out
# too: it is the module's own copy of what the toolkit's XOPSupport provides.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${WINDOWS_BUILD:-$root/build-windows}")
prefix=$build/deps/prefix
toolkit=${1:-}
compiler=${CXX_FOR_WINDOWS:-x86_64-w64-mingw32-g++-posix}
jobs=${JOBS:-$(nproc)}

command -v "$compiler" >/dev/null || { echo "no $compiler: run make windows-deps" >&2; exit 1; }
[ -f "$prefix/include/libxml2/libxml/parser.h" ] ||
  { echo "no libxml2 for Windows in $prefix: run make windows-deps" >&2; exit 1; }
if [ -n "$toolkit" ]; then
  toolkit=$(realpath "$toolkit")
  [ -f "$toolkit/XOPStandardHeaders.h" ] ||
    { echo "$toolkit holds no XOPStandardHeaders.h (give the toolkit's XOPSupport folder)" >&2; exit 1; }
fi

flags=(-std=c++17 -Wall -Wextra -Werror -DLIBXML_STATIC -isystem "$prefix/include/libxml2")

# compile NAME SOURCE-LIST INCLUDE-FLAGS...: one object per source, in
# parallel, in a tree of folders like src/.
compile() {
  local name=$1 list=$2
  shift 2
  local out=$build/compile-check/$name
  rm -rf "$out"
  sed -n 's|/[^/]*$||p' "$list" | sort -u | while read -r folder; do mkdir -p "$out/$folder"; done
  xargs -P "$jobs" -I{} "$compiler" "${flags[@]}" "$@" -c src/{} -o "$out/{}.o" <"$list"
  echo "$name header: $(wc -l <"$list") sources compiled for Windows into $out"
}

cd "$root"
sources=$(mktemp)
trap 'rm -f "$sources" "$sources.toolkit"' EXIT
find src -name '*.cpp' ! -path 'src/tools/*' ! -name '*_posix.cpp' -printf '%P\n' | sort >"$sources"

compile project "$sources" -I src

if [ -n "$toolkit" ]; then
  shims=$build/compile-check/toolkit-shims
  mkdir -p "$shims/host"
  printf '#include "XOPStandardHeaders.h"\n' >"$shims/host/XOP.h"
  printf '#include <windows.h>\n' >"$shims/Windows.h"
  grep -vx 'host/entry_protocol.cpp' "$sources" >"$sources.toolkit"
  compile toolkit "$sources.toolkit" -I "$shims" -isystem "$toolkit" -I src
fi
