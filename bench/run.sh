#!/usr/bin/env bash
# Builds the module and the benchmark (optimised), installs the peer tools
# where they are missing, and prints the table of time per element.
#   bench/run.sh [vardex_bench options...]   e.g. --sizes 10000,100000 --repeat 5
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VARDEX_BENCH_BUILD:-$root/build-bench}

bash "$root/scripts/install-deps.sh" libxml2-utils xmlstarlet python3-lxml

# python3-lxml belongs to the system's interpreter, which need not be the
# first python3 on PATH.
if [ -z "${VARDEX_BENCH_PYTHON:-}" ]; then
  for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c 'import lxml' >/dev/null 2>&1; then
      export VARDEX_BENCH_PYTHON=$candidate
      break
    fi
  done
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target vardex_bench >/dev/null
exec "$build/vardex_bench" "$@"
