# shellcheck shell=sh
# Sourced by the benchmark scripts: Windows paths for Wine, the machine's load, and for those that
# time whole processes the seconds of one conversion, medians, ratios and a running Wine session.

# Wine sees the whole Linux file system as drive Z:.
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

# timed <target> <command...>: the seconds one conversion took, with sub-second resolution, or
# "failed" when the command failed or wrote no target: a benchmark must never time failures. The
# target is removed before and after, so every run writes it anew.
timed() {
    target=$1
    shift
    rm -f "$target"
    start=$(date +%s.%N)
    if "$@" >"$target.log" 2>&1 && [ -s "$target" ]; then
        end=$(date +%s.%N)
        echo "$start $end" | awk '{ printf "%.3f\n", $2 - $1 }'
    else
        # Why it failed goes to the console; the figure is "failed".
        echo "exit code $?, target $(if [ -s "$target" ]; then echo written; else echo missing; fi):" >&2
        tail -n 5 "$target.log" >&2
        echo failed
    fi
    rm -f "$target" "$target.log"
}

# Stops the benchmark when a run failed; called outside $(...), where an exit ends the script.
require() {
    case "$1" in
    failed)
        echo "failed: $2" >&2
        exit 1
        ;;
    esac
}

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { echo "$1 $2" | awk '{ printf "%.2f", $1 / $2 }'; }
# "met" or "missed": whether a ratio is at most its goal.
verdict() { echo "$1 $2" | awk '{ print ($1 <= $2 ? "met" : "missed") }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

# keep_wine_session <win64 build folder>: every timed Wine process starts into one running Wine
# session, as on Windows, where the system's services always run, and as in the tool, whose window
# keeps the session up while it converts a folder. Without it each process may boot a new session
# first (wineserver, services.exe, winedevice.exe and plugplay.exe: about 1.3 s here), which
# neither Windows nor the tool ever pays. The session ends 30 s after the last Wine process.
keep_wine_session() {
    wineserver=/usr/lib/wine/wineserver64
    # The build's own prefix, as its wine-run.sh uses it.
    export WINEPREFIX="${WINEPREFIX_OVERRIDE:-$1/wineprefix}"
    # A running session ends within seconds of its last process unless it was started to last:
    # wait for that end, then start one that lasts. One still there after the wait lasts already.
    if ! "$wineserver" -p30 2>/dev/null; then
        timeout 15 "$wineserver" -w || true
        "$wineserver" -p30 2>/dev/null || true
    fi
    # The session's own processes start here, untimed.
    "$1/wine-run.sh" cmd /c echo >/dev/null 2>&1
}

# engine_bench <win64 build folder> <engine program...>: what the benchmarks of conversions share.
# Sets runner, engine, inputs (made once into the build folder) and out (a scratch folder removed
# at the end), stops when a named program of the engine was not built, and starts the Wine session.
engine_bench() {
    runner="$1/wine-run.sh"
    engine="$1/program/engine"
    inputs="$1/bench-engine"
    bench_build=$1
    shift
    for program in "$@"; do
        [ -f "$engine/$program" ] || { echo "no $engine/$program: run make win64 first" >&2; exit 1; }
    done
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT INT TERM
    sh "$(dirname "$0")/make-engine-inputs.sh" "$inputs"
    keep_wine_session "$bench_build"
}
