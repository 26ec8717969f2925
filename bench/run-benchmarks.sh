#!/bin/sh
# Runs every benchmark of a Windows build under 64-bit Wine and prints the figures. `make bench`
# runs it on a virtual display, which the scripts' consoles and the program's window need.
# RUNS, when set, is the number of runs each side of the two conversion benchmarks gets, and every
# side of the scripts that time whole processes (which take 3 or 5 by default).
set -eu
build=$(cd "${1:-build/win64}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=timing.sh
. "$here/timing.sh"
runner="$build/wine-run.sh"
scan="$build/bench-scan"
inputs="$build/bench-engine"
memory=$(mktemp -d)
trap 'rm -rf "$scan" "$memory"' EXIT INT TERM

echo "Benchmarks of $build: $(nproc) cores, $(/usr/lib/wine/wine64 --version)," \
    "$(date -u '+%Y-%m-%d %H:%M UTC'), load $(load)"
# The conversions are the shipped script's and engine's, in the program folder as built.
sh "$here/make-engine-inputs.sh" "$inputs"
program=$(winpath "$build/program")
page=$(winpath "$inputs/page_a4.pdf")
"$runner" "$build/bench/bench_per_file_overhead.exe" "$program" "$page" ${RUNS:+"$RUNS"}
echo
"$runner" "$build/bench/bench_parallel_runs.exe" "$program" "$page" ${RUNS:+"$RUNS"}
echo
# Wine itself would take many minutes to fill a folder this large, so Linux makes it.
sh "$here/make-scan-folder.sh" "$scan/maps"
"$runner" "$build/bench/bench_folder_scan.exe" "$(winpath "$scan/maps")"
echo
"$runner" "$build/bench/bench_peak_memory.exe"
echo
sh "$here/engine-vs-linux.sh" "$build" ${RUNS:+"$RUNS"}
echo
sh "$here/script-vs-previous.sh" "$build" ${RUNS:+"$RUNS"}
echo
sh "$here/converter-vs-pdftoppm.sh" "$build" ${RUNS:+"$RUNS"}
echo
sh "$here/bmp-reader-vs-gdal.sh" "$build" ${RUNS:+"$RUNS"}
echo
sh "$here/pages-vs-linux.sh" "$build" ${RUNS:+"$RUNS"}
echo
# The converter's peak memory on the largest inputs: the JPEG, an A0 page at 300 dpi and a GIF's
# largest screen.
for input in big.jpg page_a0.pdf huge_screen.gif; do
    "$runner" "$build/bench/bench_converter_peak_memory.exe" \
        "$(winpath "$build/program/engine/tarv_convert.exe")" "$(winpath "$inputs/$input")" \
        "$(winpath "$memory/peak.tif")" --compression=PACKBITS --pdf-dpi=300
done
# A damaged TIF of 257 bytes that claims a huge image turned by its Orientation tag: refused as
# cheaply as the same file unturned.
python3 "$here/../tests/support/make_damaged_turned_tif.py" "$memory/damaged_turned.tif" 6
"$runner" "$build/bench/bench_converter_peak_memory.exe" --refused \
    "$(winpath "$build/program/engine/tarv_convert.exe")" "$(winpath "$memory/damaged_turned.tif")" \
    "$(winpath "$memory/peak.tif")"
# Every shape of such a header: tall, wide, turned, many bands; the turned tall one would be
# 8,126,464 pixels wide.
for shape in turned_tall tall wide turned_wide bands; do
    python3 "$here/../tests/support/make_hostile_tif.py" "$memory/hostile_$shape.tif" "$shape"
    "$runner" "$build/bench/bench_converter_peak_memory.exe" --refused \
        "$(winpath "$build/program/engine/tarv_convert.exe")" \
        "$(winpath "$memory/hostile_$shape.tif")" "$(winpath "$memory/peak.tif")"
done
echo
echo "Done $(date -u '+%Y-%m-%d %H:%M UTC'), load $(load)"
