#!/usr/bin/env bash
# Runs CTest with the given arguments and passes its output through as it
# comes. CTest prints a test only once it has ended, and a shard of the suite
# under valgrind runs for minutes: whenever INTERVAL seconds (default 30) pass
# without a line, a line says how many tests have ended and how long the run
# has taken, so a slow shard never leaves the terminal silent.
#   bash scripts/ctest-progress.sh LABEL CTEST-ARGUMENTS...
set -uo pipefail
label=$1
shift
interval=${PROGRESS_SECONDS:-30}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

ctest "$@" >"$log" 2>&1 &
ctest_pid=$!
tail -n +1 -f --pid="$ctest_pid" "$log" &
tail_pid=$!

started=$SECONDS
while kill -0 "$ctest_pid" 2>/dev/null; do
  sleep 1
  quiet=$(($(date +%s) - $(stat -c %Y "$log")))
  if ((quiet >= interval && (SECONDS - started) % interval == 0)); then
    # CTest numbers each ended test "n/N Test #k: ...".
    ended=$(grep -oE '^ *[0-9]+/[0-9]+ Test' "$log" | tail -n 1 | grep -oE '[0-9]+/[0-9]+')
    elapsed=$((SECONDS - started))
    done_text=${ended:+$ended tests ended}
    echo "$label: ${done_text:-no test ended yet} after $((elapsed / 60)) min $((elapsed % 60)) s; still running"
  fi
done
wait "$ctest_pid"
status=$?
wait "$tail_pid"
exit "$status"
