#!/bin/bash
# Tests of the conversion engine itself, through the shipped script under Wine as a user runs it:
#   codecs  the kinds of TIF, JPEG and PNG that need the engine's own libraries or fixes: ZSTD, LZMA
#           and WEBP TIFs, an arithmetic-coded and a 12-bit JPEG, and a 16-bit PNG interlaced and not
#   colours images with embedded ICC profiles against Little CMS's own tificc, an sRGB one unchanged,
#           and a PDF page in an ICCBased colour space against Debian's pdftoppm (both with lcms2)
#   sealed  a conversion with a gdalrc, a Python driver, a plugin folder, a proj.ini and a broken
#           proj.db planted everywhere GDAL and PROJ used to look outside the engine's folder: it
#           converts right and Wine's file trace shows none of them opened or looked up
#   decoding  what the engine's libjpeg and libtiff tell of damage and size: JPEG-compressed and fax
#           TIFs with a damaged strip or tile refused, their whole twins converted; a progressive
#           JPEG past GDAL's own 500 MB cap converted, one past the machine refused in words
#
#   engine_test.sh codecs|colours|sealed|decoding
# Inputs are made with Debian's GDAL, ImageMagick and jpegtran. Debian's GDAL 3.6.2 reads 16-bit
# interlaced PNGs wrongly itself, so the PNGs' checks never go through it.
set -u -o pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

GROUP="$1"
FIX="$WORK/fixtures"
rm -rf "$WORK"
mkdir -p "$FIX"

# Converts FIX/<source> in a folder of its own and checks the exit code, the target's kind and its
# pixels against FIX/<reference> (see check_pixels).
convert_kind() { # convert_kind <case> <source> <reference> <method> [tolerance]
    local source="$2" reference="$3" method="$4" tolerance="${5:-0}"
    new_case "$1"
    cp "$FIX/$source" "$FOLDER/"
    local target="$FOLDER/tarv_converted/${source%.*}.tif"
    run_script "$FOLDER/$source" "$target"
    expect_exit 0
    check_standard_tif "$target" PackBits
    check_pixels "$target" "$FIX/$reference" "$method" "$tolerance"
}

group_codecs() {
    make_base
    gdal_translate -q -co COMPRESS=ZSTD "$FIX/base.png" "$FIX/zstd.tif"
    gdal_translate -q -co COMPRESS=LZMA "$FIX/base.png" "$FIX/lzma.tif"
    gdal_translate -q -co COMPRESS=WEBP -co WEBP_LOSSLESS=YES "$FIX/base.png" "$FIX/webp.tif" 2>/dev/null
    "$MAGICK" "$FIX/base.png" -quality 92 "$FIX/huffman.jpg"
    # The same picture losslessly recoded with arithmetic coding: it must decode to the same pixels.
    jpegtran -arithmetic -outfile "$FIX/arithmetic.jpg" "$FIX/huffman.jpg"
    gdal_translate -q -ot UInt16 -scale 0 255 0 4095 -of JPEG "$FIX/base.png" "$FIX/twelve_bit.jpg"
    # Samples whose two bytes differ (a plain 8-to-16-bit copy repeats the byte, which hides a
    # swap), once interlaced (Adam7) and once not.
    "$MAGICK" "$FIX/base.png" -depth 16 +level 10%,60% -interlace PNG "PNG48:$FIX/interlaced16.png"
    "$MAGICK" "$FIX/base.png" -depth 16 +level 10%,60% -interlace none "PNG48:$FIX/plain16.png"
    "$MAGICK" "$FIX/plain16.png" -depth 8 "$FIX/sixteen_reference.png"
    CURRENT_CASE=fixtures
    local kind
    for kind in "zstd.tif:Scheme: ZSTD" "lzma.tif:Scheme: LZMA" "webp.tif:Scheme: WEBP" \
        "twelve_bit.jpg:precision 12" \
        "interlaced16.png:16-bit/color RGB, interlaced" "plain16.png:16-bit/color RGB, non-interlaced"; do
        grep -q "${kind#*:}" <<<"$(file "$FIX/${kind%%:*}"; tiffinfo "$FIX/${kind%%:*}" 2>/dev/null)" ||
            fail "${kind%%:*} is not ${kind#*:}"
    done
    # SOF9, the frame marker of arithmetic coding.
    od -An -tx1 -v "$FIX/arithmetic.jpg" | tr -d ' \n' | grep -q ffc9 || fail "arithmetic.jpg has no SOF9"

    #            case        source            reference               method tolerance
    convert_kind zstd        zstd.tif          base.png                exact
    convert_kind lzma        lzma.tif          base.png                exact
    convert_kind webp        webp.tif          base.png                exact
    convert_kind arithmetic  arithmetic.jpg    huffman.jpg             within 1
    convert_kind twelve_bit  twelve_bit.jpg    base.png                rmse   0.03
    convert_kind plain16     plain16.png       sixteen_reference.png   within 1
    convert_kind interlaced16 interlaced16.png sixteen_reference.png   within 1
    CURRENT_CASE=interlaced_as_plain
    cmp -s "$WORK/plain16/tarv_converted/plain16.tif" \
        "$WORK/interlaced16/tarv_converted/interlaced16.tif" ||
        check_pixels "$WORK/interlaced16/tarv_converted/interlaced16.tif" \
            "$WORK/plain16/tarv_converted/plain16.tif" exact
}

# ---- Colours --------------------------------------------------------------------------------------
# The engine's Little CMS: profiles turn pixels into sRGB as Debian's own tificc does, and Poppler
# draws ICC-based colours as Debian's pdftoppm does.
group_colours() {
    make_colour_fixtures
    pdftoppm -r 300 -png -singlefile "$FIX/icc_page.pdf" "$FIX/icc_page_pdftoppm" ||
        fail "pdftoppm cannot draw icc_page.pdf"
    #            case        source           reference                      method tolerance
    convert_kind icc_png     icc_adobe.png    icc_adobe_srgb.tif             exact
    convert_kind icc_jpg     icc_adobe.jpg    icc_adobe_jpg_pixels_srgb.tif  within 1
    convert_kind icc_cmyk    icc_cmyk.tif     icc_cmyk_srgb.tif              exact
    convert_kind icc_srgb    icc_srgb.png     colours.png                    exact
    convert_kind icc_page    icc_page.pdf     icc_page_pdftoppm.png          within 1
    # On average within a level of 255, as the first tries of this case measured.
    local mean
    mean="$("$COMPARE" -quiet -metric MAE "$FIX/icc_page_pdftoppm.png" \
        "$FOLDER/tarv_converted/icc_page.tif" null: 2>&1 | sed 's/.*(\(.*\))/\1/')"
    awk -v d="$mean" 'BEGIN { exit !(d * 255 <= 1) }' ||
        fail "mean difference $mean of 1 from pdftoppm, expected at most a level"
}

# ---- Sealed ---------------------------------------------------------------------------------------
# The places GDAL 3.6 and PROJ 9.1 look for configuration, plugins and data by default, relative to
# the current folder C:\work on drive C: and to the user's profile, each with a file that would
# change or break the conversion if it were read: gdalrc files that skip the GTiff driver, a
# Python driver, a plugin DLL, and a proj.ini and proj.db that are not PROJ's.
plant_everywhere() { # plant_everywhere <drive_c> <profile>
    local drive_c="$1" profile="$2" folder
    local gdalrc=$'[configoptions]\nGDAL_SKIP=GTiff\nCPL_DEBUG=ON\n'
    for folder in "$drive_c/engine/etc/gdal" "$drive_c/work" "$drive_c/work/.gdal" "$profile/.gdal"; do
        mkdir -p "$folder"
        printf '%s' "$gdalrc" >"$folder/gdalrc"
    done
    mkdir -p "$drive_c/engine/lib/gdalplugins" "$drive_c/work/disable" "$drive_c/work/gdalplugins"
    echo "not a DLL" >"$drive_c/engine/lib/gdalplugins/gdal_Planted.dll"
    echo "not a DLL" >"$drive_c/work/gdalplugins/gdal_Planted.dll"
    printf '# gdal: v2\nraise SystemExit("planted driver ran")\n' >"$drive_c/work/disable/gdal_planted.py"
    for folder in "$profile/AppData/Local/proj" "$drive_c/work"; do
        mkdir -p "$folder"
        echo "not a database" >"$folder/proj.db"
        printf '[general]\nnetwork = on\n' >"$folder/proj.ini"
    done
}

group_sealed() {
    make_base
    gdal_translate -q -a_srs EPSG:32633 -a_ullr 500000 6000000 500610 5999530 \
        "$FIX/base.png" "$FIX/geo.tif"
    # A prefix of its own: the planted files must not reach the other tests.
    local prefix="$WORK/wineprefix"
    export WINEPREFIX_OVERRIDE="$prefix"
    "$WINE_RUN" cmd /c exit >/dev/null 2>&1
    local drive_c="$prefix/drive_c" profile
    profile="$drive_c/users/$(id -un)"
    [ -d "$profile" ] || fail "no profile folder $profile in the Wine prefix"
    plant_everywhere "$drive_c" "$profile"

    CURRENT_CASE=sealed
    FOLDER="$drive_c/work/images"
    mkdir -p "$FOLDER/tarv_converted"
    cp "$FIX/geo.tif" "$FOLDER/"
    local target="$FOLDER/tarv_converted/geo.tif"
    cd "$drive_c/work" || return
    WINEDEBUG=+file run_script "$FOLDER/geo.tif" "$target"
    cd - >/dev/null || return
    # The trace is long: it is kept beside the log, not printed with a failure.
    local trace="$WORK/sealed-trace.txt"
    mv "$LAST_LOG" "$trace"
    LAST_LOG=""
    expect_exit 0
    check_standard_tif "$target" PackBits
    check_pixels "$target" "$FIX/base.png" exact
    grep -q 'ID\["EPSG",32633\]' <<<"$(gdalinfo "$target" 2>&1)" || fail "coordinate system lost"
    grep -q 'tarv_convert.exe' "$trace" || fail "the trace does not show the converter running"
    grep -qiE 'engine(\\\\|/)proj(\\\\|/)proj\.db' "$trace" ||
        fail "the trace does not show the engine's own proj.db"
    # Every name that was planted, and the Python runtime the driver loader would look for, outside
    # the engine's own folder (where PROJ may look for a proj.ini of its own).
    local engine_folder name hits
    # Without its drive: Wine's trace names paths with and without one.
    engine_folder="$(winpath "$(dirname "$SCRIPT")")\\engine\\"
    engine_folder="${engine_folder#Z:\\}"
    engine_folder="${engine_folder//\\/\\\\}"
    for name in gdalrc gdalplugins 'work\\\\disable' gdal_planted proj.ini \
        'AppData\\\\Local\\\\proj' 'work\\\\proj.db' python3; do
        hits="$(grep -i -- "$name" "$trace" | grep -v -i -F -- "$engine_folder" | head -n 3)"
        [ -z "$hits" ] || fail "the engine looked for $name:"$'\n'"$hits"
    done
}

# ---- Decoding ---------------------------------------------------------------------------------
# Runs the script on FIX/<source> in a folder of its own and expects it refused with the words.
refused_by_script() { # refused_by_script <source> <words of the reason>
    new_case "${1%.*}"
    cp "$FIX/$1" "$FOLDER/"
    run_script "$FOLDER/$1" "$FOLDER/tarv_converted/${1%.*}.tif"
    expect_exit 1
    expect_message "$2"
    expect_only_files "$FOLDER/tarv_converted"
}

group_decoding() {
    make_base
    make_jpeg_tif_fixtures
    make_large_jpeg_fixtures
    #            case         source            reference                  method
    convert_kind jpeg_strips  jpeg_strips.tif   jpeg_strips_decoded.tif    within 1
    convert_kind jpeg_tiles   jpeg_tiles.tif    jpeg_tiles_decoded.tif     within 1
    convert_kind old_jpeg     old_jpeg.tif      old_jpeg_decoded.tif       within 1
    local name
    for name in jpeg_strips_zeroed jpeg_strips_cut jpeg_tiles_cut old_jpeg_zeroed fax_zeroed; do
        refused_by_script "$name.tif" "its image data is damaged or cut short"
    done
    new_case large_progressive
    cp "$FIX/large_progressive.jpg" "$FOLDER/"
    run_script "$FOLDER/large_progressive.jpg" "$FOLDER/tarv_converted/large_progressive.tif"
    expect_exit 0
    check_standard_tif "$FOLDER/tarv_converted/large_progressive.tif" PackBits
    same_band_checksums "$FIX/large_progressive.jpg" "$FOLDER/tarv_converted/large_progressive.tif"
    if machine_holds_huge_jpeg; then
        echo "huge_progressive: skipped, this machine holds what it claims"
    else
        refused_by_script huge_progressive.jpg "too large: it needs about 25.7 GB to decode"
    fi
}

case "$GROUP" in
    codecs | colours | sealed | decoding) "group_$GROUP" ;;
    *)
        echo "unknown group: $GROUP"
        exit 2
        ;;
esac
finish
