#!/bin/sh
# engine-vs-linux.sh <win64 build folder> [runs]
# Times one conversion, the script's final gdal_translate call, by the engine we ship (under Wine,
# a process start included) against Debian's Linux gdal_translate on the same inputs: an A4 page
# PDF rasterised at 300 dpi, a 10,000 x 10,000 JPEG and a 1-bit G4 sheet. Prints the medians and
# their ratio. Inputs are made once into the build folder.
set -eu
build=$(cd "${1:-build/win64}" && pwd)
runs=${2:-3}
runner="$build/wine-run.sh"
engine="$build/program/engine"
inputs="$build/bench-engine"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT INT TERM
[ -f "$engine/gdal_translate.exe" ] || { echo "no engine in $engine: run make win64 first" >&2; exit 1; }

sh "$(dirname "$0")/make-engine-inputs.sh" "$inputs"
cd "$inputs"

options="-q --config GDAL_PDF_DPI 300 --config GDAL_PAM_ENABLED NO -of GTiff -ot Byte -mask none
-a_nodata none -co TILED=NO -co BIGTIFF=NO -co INTERLEAVE=PIXEL -co COMPRESS=PACKBITS -co PROFILE=GeoTIFF"
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

# Seconds of one run of a command, with sub-second resolution.
seconds() {
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || echo "failed: $*" >&2
    end=$(date +%s.%N)
    echo "$start $end" | awk '{ printf "%.3f\n", $2 - $1 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

export PROJ_DATA
PROJ_DATA=$(winpath "$engine/proj")
echo "Engine under Wine against Debian's gdal_translate, median of $runs runs, $(nproc) cores," \
    "load $(cut -d' ' -f1 /proc/loadavg), $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "| Input | Engine under Wine | Debian's gdal_translate | Ratio |"
echo "|---|---|---|---|"
for input in page_a4.pdf big.jpg sheet_g4.tif; do
    wine_times="" linux_times=""
    for run in $(seq "$runs"); do
        # shellcheck disable=SC2086 # the options are separate words
        wine_times="$wine_times $(seconds "$runner" "$engine/gdal_translate.exe" $options \
            "$(winpath "$inputs/$input")" "$(winpath "$out/wine.tif")")"
        # shellcheck disable=SC2086
        linux_times="$linux_times $(seconds gdal_translate $options "$inputs/$input" "$out/linux.tif")"
        rm -f "$out/wine.tif" "$out/linux.tif"
    done
    wine=$(echo "$wine_times" | tr ' ' '\n' | grep . | median)
    linux=$(echo "$linux_times" | tr ' ' '\n' | grep . | median)
    echo "| $input | $wine s | $linux s | $(echo "$wine $linux" | awk '{ printf "%.2f", $1 / $2 }') |"
done
