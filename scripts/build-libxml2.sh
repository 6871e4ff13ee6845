#!/usr/bin/env bash
# Builds the one libxml2 every build of Vardex links: the release named in
# scripts/libxml2.version, from Debian's source package with Debian's patches,
# static, into DIR/prefix. The source and the build stay in DIR, so a second
# run only checks that nothing changed and takes seconds.
#   scripts/build-libxml2.sh DIR [CMAKE OPTION...]
# The options are the caller's (a cross toolchain, iconv off, PIC); the
# features left out here are those no piece of Vardex uses.
#
# The source comes from Debian's `unstable` suite through a deb-src entry
# added beside the machine's own sources; no binary package of `unstable` is
# ever installed. When `unstable` no longer carries the pinned release, the
# newest one it carries is taken, and the build says so.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 DIR [CMAKE OPTION...]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
deps=$(cd "$1" && pwd)
shift
source_dir=$deps/libxml2-source
pinned=$(tr -d '[:space:]' <"$root/scripts/libxml2.version")
jobs=${JOBS:-$(nproc)}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# logged STEP COMMAND...: runs the command with its output in DIR/STEP.log,
# which is shown when it fails.
logged() {
  local log=$deps/$1.log
  shift
  "$@" >"$log" 2>&1 || { tail -n 40 "$log"; echo "failed: $* (see $log)" >&2; exit 1; }
}

source_version() { dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version 2>/dev/null; }

# A deb-src entry for Debian's unstable suite, beside the machine's sources,
# naming the archive the machine already uses; added once.
ensure_unstable_sources() {
  local debian=(--format '$(REPO_URI)' 'Origin: Debian' 'Created-By: Sources' 'Suite: unstable')
  if [ -z "$(apt-get indextargets "${debian[@]}" 2>/dev/null)" ]; then
    local parts uri
    eval "$(apt-config shell parts Dir::Etc::sourceparts/d)"
    uri=$(apt-get indextargets --format '$(REPO_URI)' 'Origin: Debian' 'Created-By: Packages' |
      grep -v security | head -n 1)
    [ -n "$uri" ] || {
      echo "libxml2: apt knows no Debian archive to take the source package from" \
        "(run apt-get update, or add a Debian archive to apt's sources)" >&2
      exit 1
    }
    echo "libxml2: adding ${parts}vardex-unstable-src.sources (deb-src only, Debian unstable)"
    printf 'Types: deb-src\nURIs: %s\nSuites: unstable\nComponents: main\nSigned-By: %s\n' \
      "$uri" /usr/share/keyrings/debian-archive-keyring.gpg |
      as_root tee "${parts}vardex-unstable-src.sources" >/dev/null
  fi
  as_root apt-get update -qq
}

# The version to fetch: the pinned one while unstable carries it, else the
# newest unstable has.
chosen_version() {
  local versions newest
  versions=$(apt-cache showsrc libxml2 2>/dev/null | sed -n 's/^Version: //p' | sort -u)
  if grep -qxF "$pinned" <<<"$versions"; then
    echo "$pinned"
    return
  fi
  newest=$(sort --version-sort <<<"$versions" | tail -n 1)
  [ -n "$newest" ] || {
    echo "libxml2: no source package of libxml2 can be had from Debian unstable" \
      "(apt-get source libxml2 finds none; is the archive reachable?)" >&2
    exit 1
  }
  echo "libxml2: Debian unstable no longer carries $pinned; taking the newest it has, $newest" >&2
  echo "$newest"
}

# The unpacked source package in DIR/libxml2-source, fetched when it is not
# the pinned release: an interrupted fetch leaves nothing that looks whole.
fetch_source() {
  [ "$(source_version)" = "$pinned" ] && return
  command -v dpkg-source >/dev/null || as_root apt-get install -y -qq --no-install-recommends dpkg-dev
  ensure_unstable_sources
  local version fetch=$deps/libxml2-fetch
  version=$(chosen_version)
  [ "$(source_version)" = "$version" ] && return
  rm -rf "$fetch" && mkdir "$fetch"
  echo "libxml2: apt-get source libxml2=$version"
  (cd "$fetch" && logged libxml2-fetch apt-get source "libxml2=$version")
  rm -rf "$source_dir"
  mv "$fetch"/libxml2-*/ "$source_dir"
  rm -rf "$fetch"
}

fetch_source
version=$(source_version)
echo "libxml2 $version (Debian's source package): $deps/libxml2-build"
# Left out: compression (zlib, lzma), ICU, the Python binding, loadable
# modules, the test programs. xmllint stays: the benchmarks measure it.
logged libxml2-configure cmake -S "$source_dir" -B "$deps/libxml2-build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$deps/prefix" -DBUILD_SHARED_LIBS=OFF \
  -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ICU=OFF \
  -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_MODULES=OFF -DLIBXML2_WITH_TESTS=OFF "$@"
logged libxml2-build cmake --build "$deps/libxml2-build" -j "$jobs"
logged libxml2-install cmake --install "$deps/libxml2-build"
# The Debian version beside the library, for the build to show.
echo "$version" >"$deps/prefix/libxml2-debian-version"
