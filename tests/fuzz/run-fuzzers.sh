#!/bin/sh
# run-fuzzers.sh <fuzz build folder> <seconds per target> [target...]
# Runs each fuzz target (all of them unless named) for the given seconds on a corpus that starts
# from its seeds (make-seeds.sh) and grows in <build>/corpus/<target>. A finding (a crash, a
# sanitizer report, a leak or a timeout) is kept in <build>/findings/<target>/ and fails the run
# with the command that replays it. Turn a finding into a fixture of the ordinary tests.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=$2
shift 2
if [ $# -eq 0 ]; then
    set -- $(cd "$build" && ls fuzz_* | sed 's/^fuzz_//')
fi
sh "$here/make-seeds.sh" "$build/seeds"
failed=0
for target in "$@"; do
    corpus=$build/corpus/$target
    findings=$build/findings/$target
    mkdir -p "$corpus" "$findings"
    # Fresh seeds join the corpus each run; what the fuzzer found before stays.
    cp -n "$build/seeds"/* "$corpus/" 2>/dev/null || true
    limits="-timeout=10 -rss_limit_mb=2048"
    leaks_of_others=
    if [ "$target" = conversion ]; then
        # Whole conversions draw PDF pages, whose font lookup leaves system libraries' leaks.
        leaks_of_others="suppressions=$here/../converter/lsan_suppressions.txt"
        # A header's claim must cost no large allocation before its data is read: a single
        # allocation of more than 512 MB, or a process of more than 1 GB (sanitizers, GDAL and
        # its block cache included), is a finding. A whole conversion may take longer.
        limits="-timeout=30 -rss_limit_mb=1024 -malloc_limit_mb=512"
    fi
    # shellcheck disable=SC2086 # the limits are words of their own
    if ! LSAN_OPTIONS="$leaks_of_others" "$build/fuzz_$target" -max_total_time="$seconds" $limits \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" \
        > "$build/fuzz_$target.log" 2>&1; then
        failed=1
        echo "fuzz_$target found a fault; the end of $build/fuzz_$target.log:"
        tail -n 30 "$build/fuzz_$target.log"
        for finding in "$findings"/*; do
            [ -f "$finding" ] && echo "replay: $build/fuzz_$target $finding"
        done
    else
        echo "fuzz_$target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' \
            "$build/fuzz_$target.log" | grep -o '[0-9]*$') inputs in $seconds s, no fault"
    fi
done
exit $failed
