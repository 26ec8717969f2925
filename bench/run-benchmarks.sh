#!/bin/sh
# Runs every benchmark of a Windows build under 64-bit Wine and prints the figures. `make bench`
# runs it on a virtual display, which the scripts' consoles and the program's window need.
set -eu
build=$(cd "${1:-build/win64}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
runner="$build/wine-run.sh"
scan="$build/bench-scan"
trap 'rm -rf "$scan"' EXIT INT TERM

echo "Benchmarks of $build: $(nproc) cores, $(/usr/lib/wine/wine64 --version)," \
    "$(date -u '+%Y-%m-%d %H:%M UTC')"
"$runner" "$build/bench/bench_per_file_overhead.exe"
echo
"$runner" "$build/bench/bench_parallel_runs.exe"
echo
# Wine itself would take many minutes to fill a folder this large, so Linux makes it; Wine sees
# the whole Linux file system as drive Z:.
sh "$here/make-scan-folder.sh" "$scan/maps"
"$runner" "$build/bench/bench_folder_scan.exe" "Z:$(printf '%s' "$scan/maps" | tr / '\\')"
echo
"$runner" "$build/bench/bench_peak_memory.exe"
echo
sh "$here/engine-vs-linux.sh" "$build"
