# Sourced by the benchmark scripts that time whole processes: Windows paths for Wine, the seconds
# of one conversion, medians and ratios.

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
