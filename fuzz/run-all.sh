#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build, starting from the seeds in fuzz/corpus: the small
# ones for a bounded time each, fuzz_large for a bounded number of large cases. A crash
# or a broken property fails the run; each target's executions are printed.
set -euo pipefail
build=${1:?usage: run-all.sh BUILD_DIR [SECONDS] [LARGE_CASES]}
seconds=${2:-30}
large_cases=${3:-20}
here=$(cd "$(dirname "$0")" && pwd)

# fuzz TARGET LIMIT SEED_FOLDER...
fuzz() {
    local target=$1 limit=$2
    shift 2
    local work status=0
    work=$(mktemp -d)
    "$build/fuzz/$target" "$limit" -max_len=4096 -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz/$target-" "$work" "$@" >"$work.log" 2>&1 || status=$?
    local runs rate
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work.log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work.log")
    echo "-- $target: ${runs:-?} executions, ${rate:-?} per second"
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$work.log" >&2
    fi
    rm -f "$work.log"
    rm -rf "$work"
    if [ "$status" -ne 0 ]; then
        echo "$target failed (status $status)" >&2
        exit 1
    fi
}

fuzz fuzz_decode -max_total_time="$seconds" "$here/corpus/decode"
fuzz fuzz_roundtrip -max_total_time="$seconds" "$here/corpus/roundtrip"
fuzz fuzz_large -runs="$large_cases" "$here/corpus/decode" "$here/corpus/roundtrip"
