#!/bin/sh
# engine-vs-linux.sh <win64 build folder> [runs]
# Times one conversion under Wine, a process start included, against Debian's Linux gdal_translate
# on the same inputs: an A4 page PDF rasterised at 300 dpi, a 10,000 x 10,000 JPEG and a 1-bit G4
# sheet. The Wine side twice: GDAL's gdal_translate.exe of the engine, with the former script's
# final call, and tarv_convert.exe, which the shipped script runs. Prints the medians and their
# ratios. Inputs are made once into the build folder.
set -eu
build=$(cd "${1:-build/win64}" && pwd)
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=timing.sh
. "$here/timing.sh"
engine_bench "$build" gdal_translate.exe tarv_convert.exe
cd "$inputs"

options="-q --config GDAL_PDF_DPI 300 --config GDAL_PAM_ENABLED NO -of GTiff -ot Byte -mask none
-a_nodata none -co TILED=NO -co BIGTIFF=NO -co INTERLEAVE=PIXEL -co COMPRESS=PACKBITS -co PROFILE=GeoTIFF"
choices="--compression=PACKBITS --pdf-dpi=300 --georeferencing=GEOTIFF"

export PROJ_DATA
PROJ_DATA=$(winpath "$engine/proj")
echo "Engine and converter under Wine against Debian's gdal_translate, median of $runs runs," \
    "$(nproc) cores, load $(load), $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "| Input | Engine under Wine | Converter under Wine | Debian's gdal_translate | Engine ratio | Converter ratio |"
echo "|---|---|---|---|---|---|"
for input in page_a4.pdf big.jpg sheet_g4.tif; do
    engine_times="" converter_times="" linux_times=""
    for _ in $(seq "$runs"); do
        # shellcheck disable=SC2086 # the options are separate words
        time=$(timed "$out/engine.tif" "$runner" "$engine/gdal_translate.exe" $options \
            "$(winpath "$inputs/$input")" "$(winpath "$out/engine.tif")")
        require "$time" "engine on $input"
        engine_times="$engine_times $time"
        # shellcheck disable=SC2086
        time=$(timed "$out/converter.tif" "$runner" "$engine/tarv_convert.exe" \
            "$(winpath "$inputs/$input")" "$(winpath "$out/converter.tif")" $choices)
        require "$time" "converter on $input"
        converter_times="$converter_times $time"
        # shellcheck disable=SC2086
        time=$(timed "$out/linux.tif" gdal_translate $options "$inputs/$input" "$out/linux.tif")
        require "$time" "Debian's gdal_translate on $input"
        linux_times="$linux_times $time"
    done
    by_engine=$(echo "$engine_times" | median)
    by_converter=$(echo "$converter_times" | median)
    by_linux=$(echo "$linux_times" | median)
    echo "| $input | $by_engine s | $by_converter s | $by_linux s |" \
        "$(ratio "$by_engine" "$by_linux") | $(ratio "$by_converter" "$by_linux") |"
done
