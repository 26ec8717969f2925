#!/bin/bash
# The images for engine_run_win_test, one of each kind the program converts, and the check of the
# TIFs it leaves: standard TIFs with the sources' pixels, and the GeoTIFF's and the RIK's
# georeferencing kept; and a folder of images that fail, each for a reason of its own.
#   engine_run.sh make|check <folder>
set -u -o pipefail
WORK="$2"
# shellcheck source=../script/lib.sh
source "$(dirname "$0")/../script/lib.sh"
RIK="$(dirname "$0")/../script/data/rik"
images="$WORK/images"
references="$WORK/references"

if [ "$1" = make ]; then
    rm -rf "$WORK"
    mkdir -p "$images" "$references"
    "$MAGICK" -size 61x47 -seed 7 plasma:fractal -blur 0x1 -depth 8 -type TrueColor "PNG24:$references/base.png"
    cp "$references/base.png" "$images/sheet.png"
    "$MAGICK" "$references/base.png" "BMP3:$images/bitmap.bmp"
    "$MAGICK" "$references/base.png" -quality 92 "$images/photo.jpg"
    "$MAGICK" "$references/base.png" -colors 16 "$images/palette.gif"
    gdal_translate -q -a_srs EPSG:32633 -a_ullr 500000 6000000 500610 5999530 \
        "$references/base.png" "$images/geo.tif"
    gdal_translate -q -of PDF -co DPI=300 "$references/base.png" "$images/page.pdf"
    cp "$RIK/rik3_zlib.rik" "$images/grid.rik"
    # Images that fail, each for a reason of its own, beside one that converts: a PNG cut short, a
    # PDF protected by a password, and one whose target the test holds open.
    failing="$WORK/failing"
    mkdir -p "$failing"
    "$MAGICK" -size 400x300 -seed 3 plasma:fractal -depth 8 "PNG24:$WORK/large.png"
    head -c $(($(stat -c %s "$WORK/large.png") / 2)) "$WORK/large.png" >"$failing/sheet 1.png"
    make_locked_pdf "$failing/locked.pdf"
    cp "$references/base.png" "$failing/held.png"
    cp "$references/base.png" "$failing/good.png"
    # And a few dozen that are no images at all, two of them named in Cyrillic, for the list.
    for n in $(seq -w 1 34); do
        echo "not an image" >"$failing/scan $n.png"
    done
    echo "not an image" >"$failing/лист 1.png"
    echo "not an image" >"$failing/лист 2.png"
    # A document of one page, and the same one grown to hundreds, which the test stops amid.
    mkdir -p "$WORK/long"
    make_pages_pdf "$WORK/long/one.pdf" 1
    make_pages_pdf "$WORK/long/many.pdf" 400
    exit 0
fi

out="$images/tarv_converted"
#           target    reference                       method tolerance
for case in "sheet      $references/base.png            exact  0" \
            "bitmap     $references/base.png            exact  0" \
            "photo      $images/photo.jpg               within 1" \
            "palette    $images/palette.gif             exact  0" \
            "geo        $references/base.png            exact  0" \
            "page       $references/base.png            rmse   0.05" \
            "grid       $RIK/rik3_zlib.expected.png     exact  0"; do
    read -r name reference method tolerance <<<"$case"
    CURRENT_CASE="$name"
    check_standard_tif "$out/$name.tif" PackBits
    check_pixels "$out/$name.tif" "$reference" "$method" "$tolerance"
done
CURRENT_CASE=georeferencing
# Whole outputs, not pipes into grep -q: with pipefail an early match would fail gdalinfo.
target_info="$(gdalinfo "$out/geo.tif")"
source_info="$(gdalinfo "$images/geo.tif")"
grep -q 'ID\["EPSG",32633\]' <<<"$target_info" || fail "GeoTIFF lost its coordinate system"
[ "$(grep -E '^(Origin|Pixel Size)' <<<"$target_info")" = \
    "$(grep -E '^(Origin|Pixel Size)' <<<"$source_info")" ] || fail "GeoTIFF moved"
target_info="$(gdalinfo "$out/grid.tif")"
grep -q 'ID\["EPSG",3021\]' <<<"$target_info" || fail "RIK lost its coordinate system"
[ "$(grep -E '^(Origin|Pixel Size)' <<<"$target_info")" = \
    "$(grep -E '^(Origin|Pixel Size)' "$RIK/rik3_zlib.gdalinfo.txt")" ] || fail "RIK moved"
finish
