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
    if ! "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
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
