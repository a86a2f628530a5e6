#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, starting from the seeds
# in fuzz/corpus/<name>; a crash or a broken property fails the run.
set -euo pipefail
build=${1:?usage: run-all.sh BUILD_DIR [SECONDS]}
seconds=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)

for target in fuzz_decode fuzz_roundtrip; do
    seeds="$here/corpus/${target#fuzz_}"
    work=$(mktemp -d)
    echo "-- $target for $seconds s"
    status=0
    "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$build/fuzz/$target-" "$work" "$seeds" >"$work.log" 2>&1 || status=$?
    grep -E "^stat::number_of_executed_units" "$work.log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$work.log" >&2
    fi
    rm -f "$work.log"
    rm -rf "$work"
    if [ "$status" -ne 0 ]; then
        echo "$target failed (status $status)" >&2
        exit 1
    fi
done
