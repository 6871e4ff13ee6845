#!/usr/bin/env bash
# Compares this build of the module, the host and the floor on the libxml2
# the project builds (make deps) with the last build on Debian 12's libxml2
# 2.9.14 (commit b77709b, built from a worktree of it in the compare folder,
# against the system's libxml2-dev), row by row, as whole processes in
# alternating rounds; beside them xmllint 2.15 (the project's, with --huge as
# the module parses) against the system's xmllint 2.9.14, the parse alone.
#
#   bench/compare-libxml2.sh [--variant NAME [--libxml2 "CMAKE OPTION..."]
#                             [--cmake "CMAKE OPTION..."] [--against current]]
#                            [--build-only | vardex_bench options...]
#
#   e.g. bench/compare-libxml2.sh --sizes 100000,1000000 --rounds 5 --cpus 11,12,13,14
#        bench/compare-libxml2.sh --sizes 100000 --callgrind --jobs 4 --limit 1200 --cpus 11,12,13,14
#
# A variant is this build with other options: --libxml2 builds libxml2 with
# more CMake options (scripts/build-libxml2.sh) into its own prefix, --cmake
# configures the module's build with more; a variant named again without them
# keeps its own. Each is a list of shell words, so an option holding spaces is
# quoted inside: --cmake "'-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O3 -g -DNDEBUG'".
# --against current measures the variant against this build as it is instead
# of against 2.9.14.
# Everything is built under build-compare/ (VARDEX_COMPARE_DIR), which git
# ignores; the old commit is VARDEX_OLD_COMMIT.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
compare=${VARDEX_COMPARE_DIR:-$root/build-compare}
old_commit=${VARDEX_OLD_COMMIT:-b77709b}
jobs=${JOBS:-4}

variant="" libxml2_options="" cmake_options="" against=old build_only=""
bench_options=()
while [ $# -gt 0 ]; do
  case $1 in
    --variant) variant=$2; shift 2 ;;
    --libxml2) libxml2_options=$2; shift 2 ;;
    --cmake) cmake_options=$2; shift 2 ;;
    --against) against=$2; shift 2 ;;
    --build-only) build_only=1; shift ;;
    *) bench_options+=("$1"); shift ;;
  esac
done
case $against in old | current) ;; *) echo "--against old or current" >&2; exit 2 ;; esac
if [ -z "$variant" ] && { [ -n "$libxml2_options$cmake_options" ] || [ $against = current ]; }; then
  echo "--libxml2, --cmake and --against name a --variant" >&2
  exit 2
fi

bash "$root/scripts/install-deps.sh" libxml2-dev libxml2-utils valgrind
make -C "$root" deps JOBS="$jobs" >/dev/null
mkdir -p "$compare"

# build DIR SOURCE TARGETS [CMAKE OPTION...]
build() {
  local dir=$1 source=$2 targets=$3
  shift 3
  cmake -S "$source" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  # shellcheck disable=SC2086
  cmake --build "$dir" -j "$jobs" --target $targets >/dev/null
}

# The old build: its own worktree, detached at the old commit.
old_source=$compare/old-source
if [ ! -e "$old_source/.git" ]; then
  git -C "$root" worktree add --detach "$old_source" "$old_commit" >/dev/null
fi
build "$compare/old" "$old_source" "vardex xophost vardex_floor"

# This build, and the variant where one is named.
build "$compare/new" "$root" vardex_bench
ours=$compare/new
xmllint=$root/build-deps/prefix/bin/xmllint
if [ -n "$variant" ]; then
  # A variant named again without options keeps those it was built with.
  remembered=$compare/$variant/variant-options
  if [ -z "$libxml2_options$cmake_options" ] && [ -f "$remembered" ]; then
    # shellcheck disable=SC1090
    source "$remembered"
  fi
  prefix=$root/build-deps/prefix
  if [ -n "$libxml2_options" ]; then
    deps=$compare/deps-$variant
    mkdir -p "$deps"
    # The source package the project's build fetched, shared.
    [ -e "$deps/libxml2-source" ] || ln -s "$root/build-deps/libxml2-source" "$deps/libxml2-source"
    eval "libxml2_args=($libxml2_options)"
    JOBS=$jobs bash "$root/scripts/build-libxml2.sh" "$deps" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
      "${libxml2_args[@]}" >/dev/null
    prefix=$deps/prefix
    xmllint=$prefix/bin/xmllint
  fi
  eval "cmake_args=($cmake_options)"
  build "$compare/$variant" "$root" "vardex xophost vardex_floor" \
    -DVARDEX_LIBXML2_PREFIX="$prefix" "${cmake_args[@]}"
  printf 'libxml2_options=%q\ncmake_options=%q\n' "$libxml2_options" "$cmake_options" >"$remembered"
  ours=$compare/$variant
fi

[ -z "$build_only" ] || exit 0
if [ $against = current ]; then
  baseline=$compare/new
  baseline_parse="$root/build-deps/prefix/bin/xmllint --noout --huge"
else
  baseline=$compare/old
  baseline_parse="/usr/bin/xmllint --noout"
fi
exec "$compare/new/vardex_bench" --host "$ours/xophost" --xop "$ours/vardex.xop" \
  --floor "$ours/vardex_floor" --baseline-host "$baseline/xophost" \
  --baseline-xop "$baseline/vardex.xop" --baseline-floor "$baseline/vardex_floor" \
  --parse "$xmllint --noout --huge" --baseline-parse "$baseline_parse" "${bench_options[@]}"
