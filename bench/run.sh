#!/usr/bin/env bash
# Builds the module, the command-line host, the floor and the benchmark
# (optimised), installs the peer tools where they are missing, and prints the
# tables of per-round ratios.
#   bench/run.sh [vardex_bench options...]   e.g. --sizes 10000,100000 --rounds 7 --cpus 13,14
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VARDEX_BENCH_BUILD:-$root/build-bench}

bash "$root/scripts/install-deps.sh" libxml2-utils xmlstarlet python3-lxml
make -C "$root" deps

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target vardex_bench >/dev/null
exec "$build/vardex_bench" "$@"
