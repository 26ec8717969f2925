#!/bin/sh
# converter-vs-pdftoppm.sh <win64 build folder> [runs]
# Times tarv_convert.exe under Wine, a process start included, drawing a large PDF page (a square
# page of 2,084 pt at 300 dpi, 8681 x 8681) against Poppler's own renderer on Linux, Debian's
# pdftoppm, on the same file. Both draw with Poppler's Splash; pdftoppm writes a PackBits TIF too,
# so what is left between them is how the converter has GDAL draw the page, and Wine.
set -eu
build=$(cd "${1:-build/win64}" && pwd)
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=timing.sh
. "$here/timing.sh"
goal=2
command -v pdftoppm >/dev/null || { echo "no pdftoppm: run scripts/install-deps.sh" >&2; exit 1; }
engine_bench "$build" tarv_convert.exe
converter="$engine/tarv_convert.exe"
page="$inputs/page_square.pdf"

converter_times="" poppler_times=""
for _ in $(seq "$runs"); do
    time=$(timed "$out/converter.tif" "$runner" "$converter" "$(winpath "$page")" \
        "$(winpath "$out/converter.tif")" --compression=PACKBITS --pdf-dpi=300)
    require "$time" "converter on $page"
    converter_times="$converter_times $time"
    # -singlefile names the output <root>.tif.
    time=$(timed "$out/poppler.tif" pdftoppm -r 300 -singlefile -tiff -tiffcompression packbits \
        "$page" "$out/poppler")
    require "$time" "pdftoppm on $page"
    poppler_times="$poppler_times $time"
done
converter=$(echo "$converter_times" | median)
poppler=$(echo "$poppler_times" | median)
echo "Converter under Wine against Debian's pdftoppm -r 300, page_square.pdf (8681 x 8681)," \
    "median of $runs runs, load $(load), $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "| Converter under Wine | pdftoppm | Ratio | Goal |"
echo "|---|---|---|---|"
echo "| $converter s | $poppler s | $(ratio "$converter" "$poppler") |" \
    "≤ $goal, $(verdict "$(ratio "$converter" "$poppler")" "$goal") |"
