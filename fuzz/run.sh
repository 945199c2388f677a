#!/bin/sh
# Runs every fuzz target built in BUILD_DIR for SECONDS each, one after the other. Each target grows
# a working corpus in BUILD_DIR, seeded from corpus/<reader>/ here; the first crash, leak, timeout
# or allocation above the limit stops the run and fails it, with the input saved as
# BUILD_DIR/findings/<reader>/crash-* (or leak-, timeout-, oom-).
set -eu
[ $# -eq 2 ] || {
    echo "usage: $0 BUILD_DIR SECONDS" >&2
    exit 2
}
build=$1
seconds=$2
seeds=$(dirname "$0")/corpus
for target in "$build"/fuzz_*; do
    reader=${target##*/fuzz_}
    log=$build/$reader.log
    mkdir -p "$build/corpus/$reader" "$build/findings/$reader"
    echo "== fuzz_$reader for $seconds s (log: $log)"
    # The bitmap reader may decode up to 128 MiB for the largest picture it accepts: a larger
    # allocation, or a process that grows past 2 GiB, is a finding.
    status=0
    "$target" -max_total_time="$seconds" -timeout=10 -malloc_limit_mb=128 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$reader/" \
        "$build/corpus/$reader" "$seeds/$reader" >"$log" 2>&1 || status=$?
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log" >&2
        echo "fuzz_$reader found a fault: the input is in $build/findings/$reader/" >&2
        exit 1
    fi
done
