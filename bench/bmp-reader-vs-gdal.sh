#!/bin/sh
# bmp-reader-vs-gdal.sh <win64 build folder> [runs]
# Times our BMP reader against GDAL's under Wine, a process start included, on a 10,000 x 10,000
# 24-bit BMP: tarv_convert.exe (our reader) and the engine's gdal_translate.exe (GDAL's BMP
# driver), both writing the same PackBits TIF, so what differs between them is the reader.
set -eu
build=$(cd "${1:-build/win64}" && pwd)
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=timing.sh
. "$here/timing.sh"
goal=1.1
engine_bench "$build" gdal_translate.exe tarv_convert.exe

options="-q --config GDAL_PAM_ENABLED NO -of GTiff -ot Byte -co TILED=NO -co BIGTIFF=NO
-co INTERLEAVE=PIXEL -co COMPRESS=PACKBITS"
ours_times="" gdal_times=""
for _ in $(seq "$runs"); do
    time=$(timed "$out/ours.tif" "$runner" "$engine/tarv_convert.exe" \
        "$(winpath "$inputs/big.bmp")" "$(winpath "$out/ours.tif")" --compression=PACKBITS)
    require "$time" "converter on big.bmp"
    ours_times="$ours_times $time"
    # shellcheck disable=SC2086 # the options are separate words
    time=$(timed "$out/gdal.tif" "$runner" "$engine/gdal_translate.exe" $options \
        "$(winpath "$inputs/big.bmp")" "$(winpath "$out/gdal.tif")")
    require "$time" "engine on big.bmp"
    gdal_times="$gdal_times $time"
done
ours=$(echo "$ours_times" | median)
gdal=$(echo "$gdal_times" | median)
echo "Our BMP reader (tarv_convert.exe) against GDAL's (the engine's gdal_translate.exe) under" \
    "Wine, big.bmp (10,000 x 10,000, 24 bits), median of $runs runs, load $(load)," \
    "$(date -u '+%Y-%m-%d %H:%M UTC')"
echo "| Our reader | GDAL's reader | Ratio | Goal |"
echo "|---|---|---|---|"
echo "| $ours s | $gdal s | $(ratio "$ours" "$gdal") |" \
    "≤ $goal, $(verdict "$(ratio "$ours" "$gdal")" "$goal") |"
