#!/bin/bash
# The converter program natively (built against the system's GDAL, under the sanitizers) on small
# images made here with Debian's GDAL, ImageMagick and Python: each class of behaviour, pixels
# against a reference, structure with tiffinfo, coordinates with gdalinfo, and each damaged kind
# refused with the earlier target intact.
#
#   converter_test.sh formats|colours|depths|damaged|gif_screens|orientation|newer_bmps|bmp_kinds|
#                     side_files|resolution|choices|failures|pdfs|writers|pages|codec_damage|
#                     large_jpegs
# Expects from CMake: CONVERTER, WORK and RIK_SAMPLES.
set -u -o pipefail
# The checks of results, convert_case among them, and the fixtures of the groups both tests run are
# the script tests' own.
# shellcheck source=../script/lib.sh
source "$(dirname "$0")/../script/lib.sh"

GROUP="$1"
FIX="$WORK/fixtures"
rm -rf "$WORK"
mkdir -p "$FIX"
LAST_ERR=""

# Runs the converter on SOURCE and TARGET with any options before them; sets LAST_EXIT, LAST_LOG
# (both streams) and LAST_ERR (the error stream alone).
run_converter() {
    LAST_LOG="$WORK/$CURRENT_CASE.log"
    LAST_ERR="$WORK/$CURRENT_CASE.err"
    "$CONVERTER" "$@" 2>"$LAST_ERR" >"$LAST_LOG"
    LAST_EXIT=$?
    cat "$LAST_ERR" >>"$LAST_LOG"
}

# A failure is one line on the error stream, naming the source and the reason.
expect_one_error_line() { # expect_one_error_line <source> <words of the reason>
    local lines
    lines="$(wc -l <"$LAST_ERR")"
    [ "$lines" -eq 1 ] || fail "$lines lines on the error stream, expected one"
    grep -qF -- "\"$1\"" "$LAST_ERR" || fail "the error line names not \"$1\""
    grep -qF -- "$2" "$LAST_ERR" || fail "the error line lacks: $2"
}

# A PNG whose transparent colour (tRNS) is one that its pixels have, and its twin without the
# chunk, which shows how the colours are stored. Grey of 1, 2, 4 or 16 bits, or 16-bit RGB whose
# transparent colour shares its red with a whole column.
make_trns_png() { # make_trns_png <grey|rgb> <bits> <output> <twin without tRNS>
    python3 - "$@" <<'EOF'
import struct, sys, zlib
kind, bits, output, twin = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
width, height = 29, 13
def chunk(name, data):
    return struct.pack(">I", len(data)) + name + data + struct.pack(">I", zlib.crc32(name + data))
def rows():
    if kind == "grey" and bits < 8:
        for y in range(height):
            values = [(x + y) % (1 << bits) for x in range(width)]
            packed, byte, used = bytearray(), 0, 0
            for v in values:
                byte, used = (byte << bits) | v, used + bits
                if used == 8:
                    packed.append(byte); byte, used = 0, 0
            if used:
                packed.append(byte << (8 - used))
            yield bytes(packed)
    elif kind == "grey":
        for y in range(height):
            yield b"".join(struct.pack(">H", (x * 2000 + y * 300) % 65536) for x in range(width))
    else:
        for y in range(height):
            yield b"".join(struct.pack(">HHH", x * 2000, y * 5000, 40000) for x in range(width))
# Grey: the value of pixel (3, 0); RGB: the red of column 3 with a green and blue of no pixel.
trns = {"grey": struct.pack(">H", 3 % (1 << bits) if bits < 8 else 6000),
        "rgb": struct.pack(">HHH", 6000, 1, 1)}[kind]
colour_type = 0 if kind == "grey" else 2
header = struct.pack(">IIBBBBB", width, height, bits, colour_type, 0, 0, 0)
data = zlib.compress(b"".join(b"\0" + row for row in rows()))
for name, extra in ((output, chunk(b"tRNS", trns)), (twin, b"")):
    with open(name, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", data)
                + chunk(b"IEND", b""))
EOF
}

# ---- One conversion, checked ------------------------------------------------------------------------
# For convert_case: the converter with OPTIONS before SOURCE and TARGET, which says what it converts
# and nothing on the error stream.
run_conversion() { # run_conversion <source> <target>
    # shellcheck disable=SC2086 # the options are a list
    run_converter ${OPTIONS:-} "$1" "$2"
    [ -s "$LAST_ERR" ] && fail "the error stream is not empty"
    grep -qF "Converting \"$1\"" "$LAST_LOG" || fail "does not say what it converts"
}

# The target's origin is the one given, its pixels 10 map units a side.
expect_origin() { # expect_origin <target> <x> <y>
    local got
    got="$(gdalinfo "$1" | grep -E '^(Origin|Pixel Size)')"
    [ "$got" = "Origin = ($2.000000000000000,$3.000000000000000)"$'\nPixel Size = (10.000000000000000,-10.000000000000000)' ] ||
        fail "placed at: $got"
}

# Placed as the world file beside the source says; the coordinate system is not in a world file.
keeps_world_file_position() {
    expect_origin "$1" 500000 6000000
}

keeps_position_and_system() {
    keeps_world_file_position "$1"
    grep -q 'ID\["EPSG",32633\]' <<<"$(gdalinfo "$1")" || fail "coordinate system lost"
}

has_no_coordinates() {
    grep -qE '^(Origin|GCP)' <<<"$(gdalinfo "$1")" && fail "target carries coordinates"
}

# ---- Groups ---------------------------------------------------------------------------------------
group_formats() {
    make_base
    make_format_fixtures
    make_tif_fixtures
    # Every character a file name may hold here, and those that cmd.exe treats specially.
    cp "$FIX/base.png" "$FIX/a&b ^ !x! (1) é; %x% x,y=z 'q'.png"

    #            case             source               reference           method tolerance extra
    convert_case bmp              base.bmp             base.png            exact
    convert_case jpg              base.jpg             base.jpg            within 1
    convert_case png              base.png             base.png            exact
    convert_case gif              palette.gif          palette.gif         exact  0   is_palette
    convert_case tif              plain.tif            base.png            exact  0   has_no_coordinates
    convert_case pdf              page.pdf             page_reference.png  rmse   0.06 white_background
    convert_case png_alpha        rgba.png             rgba_colour.png     exact
    convert_case grey_alpha       grey_alpha.png       grey.png            exact  0   is_grey
    convert_case names            "a&b ^ !x! (1) é; %x% x,y=z 'q'.png" base.png exact
    convert_case jpeg_ycbcr       jpeg_ycbcr.tif       base.png            rmse   0.03
    convert_case tiled            tiled.tif            base.png            exact
    convert_case lzw_predictor    lzw_predictor.tif    base.png            exact
    convert_case bigtiff          bigtiff.tif          base.png            exact
    convert_case band_interleaved band_interleaved.tif base.png            exact
    convert_case cmyk8            cmyk8.tif            base.png            within 2
    convert_case cmyk16           cmyk16.tif           base.png            within 2
    # "First page only" gives one TIF, as every conversion did before pages (group pages).
    OPTIONS=--pages=first \
    convert_case multipage        multipage.tif        base.png            exact
    convert_case bilevel_g4       bilevel_g4.tif       bilevel_g4.tif      exact  0   is_palette
    convert_case georeferenced    georeferenced.tif    base.png            exact  0   keeps_georeferencing
}

# ---- Colours as their profile defines them -------------------------------------------------------
# An embedded profile turns the pixels into sRGB as Little CMS's own tificc does; an sRGB one, none
# and one that cannot be read leave them unchanged to the bit.
group_colours() {
    make_colour_fixtures
    #            case          source           reference                       method tolerance extra
    convert_case icc_png       icc_adobe.png    icc_adobe_srgb.tif              exact
    convert_case icc_tif       icc_adobe.tif    icc_adobe_srgb.tif              exact
    convert_case icc_jpg       icc_adobe.jpg    icc_adobe_jpg_pixels_srgb.tif   within 1
    convert_case icc_bmp       icc_adobe.bmp    icc_adobe_srgb.tif              exact
    convert_case icc_grey      icc_grey.tif     icc_grey_srgb.tif               exact  0  is_grey
    convert_case icc_cmyk      icc_cmyk.tif     icc_cmyk_srgb.tif               exact
    convert_case icc_palette   icc_palette.png  icc_palette_pixels_srgb.tif     exact  0  is_palette
    convert_case icc_map       icc_map.tif      icc_adobe_srgb.tif              exact  0  keeps_georeferencing
    convert_case gamma_one     gamma_one.png    gamma_one_pixels_srgb.tif       exact
    convert_case untagged      colours.png      colours.png                     exact
    convert_case icc_srgb_png  icc_srgb.png     colours.png                     exact
    convert_case icc_srgb_tif  icc_srgb.tif     colours.png                     exact
    convert_case srgb_chunk    srgb_chunk.png   colours.png                     exact
    # sRGB as other makers write it, within half a level of the formula.
    convert_case near_srgb     icc_near_srgb.png colours.png                    exact
    convert_case icc_broken    icc_broken.png   colours.png                     exact
    convert_case icc_cut       icc_cut.tif      colours.png                     exact
}

# ---- Faithful pictures -------------------------------------------------------------------------------
# Samples become 8 bits as a viewer shows them; a PNG's transparent colour changes no pixel; only
# the stretched kinds have holes.
group_depths() {
    make_base
    make_depth_fixtures
    local bits
    for bits in 1 2 4 16; do
        make_trns_png grey "$bits" "$FIX/trns_grey$bits.png" "$FIX/trns_grey${bits}_stored.png"
    done
    make_trns_png rgb 16 "$FIX/trns_rgb16.png" "$FIX/trns_rgb16_stored.png"
    make_16bit_fixtures
    # The same elevations as floats, and those with a hole of the declared nodata value across
    # their middle rows: the hole is black and the rest stretched as before.
    gdal_translate -q -ot Float32 -scale 0 255 -1000 3000 "$FIX/ramp.png" "$FIX/float.tif"
    gdal_calc.py --quiet -A "$FIX/float.tif" --type=Float32 --NoDataValue=-9999 \
        --calc="where(abs(numpy.arange(A.shape[0])[:, None] - 22) <= 2, -9999, A)" \
        --outfile="$FIX/float_hole.tif" >/dev/null
    "$MAGICK" "$FIX/ramp.png" -fill black -draw "rectangle 0,20 60,24" "$FIX/ramp_hole.png"
    # Nothing but holes: drawn black, no damage.
    gdal_calc.py --quiet -A "$FIX/float.tif" --type=Float32 --NoDataValue=-9999 --calc="A * 0 - 9999" \
        --outfile="$FIX/float_all_holes.tif" >/dev/null
    "$MAGICK" "$FIX/ramp.png" -fill black -draw "rectangle 0,0 60,46" "$FIX/ramp_all_black.png"

    #            case         source           reference                 method tolerance extra
    convert_case grey1_png    grey1.png        grey1_png_reference.png   exact  0   is_grey
    convert_case grey2_png    grey2.png        grey2_png_reference.png   exact  0   is_grey
    convert_case grey4_png    grey4.png        grey4_png_reference.png   exact  0   is_grey
    # GDAL shows a 1-bit TIF with a black and white palette, which stays.
    convert_case grey1_tif    grey1.tif        grey1_tif_reference.png   exact  0   is_palette
    convert_case grey2_tif    grey2.tif        grey2_tif_reference.png   exact  0   is_grey
    convert_case grey4_tif    grey4.tif        grey4_tif_reference.png   exact  0   is_grey
    convert_case palette4_png palette4.png     palette8.png              exact  0   is_palette
    convert_case rgb9_tif     rgb9.tif         base.png                  within 1
    convert_case rgb12_tif    rgb12.tif        base.png                  within 1
    convert_case rgb15_tif    rgb15.tif        base.png                  within 1
    convert_case uint16       uint16.tif       uint16_reference.png      within 1
    convert_case int16        int16.tif        ramp.png                  within 1
    convert_case float_hole   float_hole.tif   ramp_hole.png             within 1
    convert_case float_all_holes float_all_holes.tif ramp_all_black.png   exact  0
    convert_case jpeg12       jpeg12.jpg       base.png                  rmse   0.02
    convert_case animated_gif animated.gif     first_frame.png           exact  0   is_palette
    for bits in 1 2 4 16; do
        convert_case "trns_grey$bits" "trns_grey$bits.png" "trns_grey${bits}_stored.png" within 1
    done
    convert_case trns_rgb16   trns_rgb16.png   trns_rgb16_stored.png     within 1
}

# ---- Damaged sources ----------------------------------------------------------------------------------
# Converts FOLDER/<source> over an earlier target and expects exit code 1 with the reason in one
# line, the earlier target as it was, and no file left behind.
expect_refused() { # expect_refused <source file in FOLDER> <words of the reason>
    local source="$1" reason="$2"
    local target="$FOLDER/tarv_converted/${source%.*}.tif" earlier
    gdal_translate -q "$FIX/base.png" "$target"
    earlier="$(checksum "$target")"
    run_converter "$FOLDER/$source" "$target"
    expect_exit 1
    expect_one_error_line "$FOLDER/$source" "$reason"
    [ "$(checksum "$target")" = "$earlier" ] || fail "earlier target changed"
    expect_only_files "$FOLDER/tarv_converted" "${source%.*}.tif"
    expect_only_files "$FOLDER" "$source" tarv_converted
}

# A copy of a JPEG with stray bytes: between its header segments (after an APP segment, before
# the quantisation or Huffman tables, an Adobe APP14 segment whose length leaves out its last seven
# bytes), or amid its compressed data, where they hold a 0xFF that libjpeg takes for a marker; and
# both at once.
make_stray_jpeg() { # make_stray_jpeg <clean jpeg> <after_app|before_dqt|before_dht|app14_short|in_scan|both> <output>
    python3 - "$@" <<'EOF'
import struct, sys
source, kind, output = sys.argv[1:4]
data = open(source, "rb").read()
def offsets(data):
    found, at = [], 2
    while True:
        found.append((at, data[at + 1]))
        if data[at + 1] == 0xda:
            return found
        at += 2 + struct.unpack(">H", data[at + 2:at + 4])[0]
def before(data, marker, junk, last=False):
    at = [o for o, m in offsets(data) if m == marker][-1 if last else 0]
    return data[:at] + junk + data[at:]
stray = b"stray\x00\x13\x37 bytes"
def in_scan(data):
    at = [o for o, m in offsets(data) if m == 0xda][0]
    middle = at + (len(data) - at) // 2
    return data[:middle] + b"stray\xff\x13 bytes" + data[middle:]
if kind == "after_app":
    result = before(data, 0xdb, stray + b"\xff\xe1" + struct.pack(">H", 10) + b"Comment!")
elif kind == "before_dqt":
    result = before(data, 0xdb, stray, last=True)
elif kind == "before_dht":
    result = before(data, 0xc4, stray)
elif kind == "app14_short":
    result = before(data, 0xdb, b"\xff\xee" + struct.pack(">H", 8) + b"Adobe\x00"
                    + struct.pack(">HHHB", 100, 0, 0, 1))
elif kind == "in_scan":
    result = in_scan(data)
else:
    result = before(in_scan(data), 0xc4, stray)
open(output, "wb").write(result)
EOF
}

group_damaged() {
    make_base
    make_photo_fixtures
    "$MAGICK" "$FIX/base.png" -resize 800% "$FIX/big.png"
    "$MAGICK" "$FIX/base.png" -resize 300% "BMP3:$FIX/big.bmp"
    gdal_translate -q -outsize 300% 300% "$FIX/base.png" "$FIX/big.tif"

    local damaged source
    for damaged in "cut.jpg|photo.jpg|2|3|damaged or cut short" \
        "cut.png|big.png|1|2|damaged or cut short" \
        "cut.bmp|big.bmp|2|3|the BMP file is cut short" \
        "cut.tif|big.tif|2|3|damaged or cut short"; do
        IFS='|' read -r source from numerator denominator reason <<<"$damaged"
        new_case "damaged_${source/./_}"
        cut_copy "$from" "$numerator" "$denominator" "$source"
        expect_refused "$source" "$reason"
    done
    new_case corrupt_jpg
    cp "$FIX/corrupt.jpg" "$FOLDER/"
    expect_refused corrupt.jpg "damaged or cut short"
    # A header that claims a huge image the file does not hold, turned by its Orientation tag: refused
    # at its first missing row, as the same file unturned is (its memory is a benchmark's).
    local orientation
    for orientation in 1 6; do
        new_case "damaged_huge_tif_$orientation"
        python3 "$(dirname "$0")/../support/make_damaged_turned_tif.py" "$FOLDER/huge.tif" "$orientation"
        expect_refused huge.tif "damaged or cut short"
    done
    # Every shape of such a header (tall, wide, turned, many bands) is refused as damaged, never
    # as too large or out of memory (its memory and time are a benchmark's).
    local shape
    for shape in turned_tall tall wide turned_wide bands; do
        new_case "hostile_$shape"
        python3 "$(dirname "$0")/../support/make_hostile_tif.py" "$FOLDER/hostile.tif" "$shape"
        expect_refused hostile.tif "damaged or cut short"
    done
    new_case not_an_image
    echo "just text" >"$FOLDER/broken.png"
    expect_refused broken.png "GDAL cannot read it as an image"
    # The whole JPEG still converts.
    convert_case photo photo.jpg photo.jpg within 1

    # Stray bytes between the segments of a JPEG's header leave its picture whole: the pixels of
    # the clean file as Debian's GDAL reads it. Amid the compressed data they are damage, also
    # when the header has stray bytes too.
    gdal_translate -q "$FIX/photo.jpg" "$FIX/photo_gdal.tif"
    local kind
    for kind in after_app before_dqt before_dht app14_short; do
        make_stray_jpeg "$FIX/photo.jpg" "$kind" "$FIX/stray_$kind.jpg"
        convert_case "stray_$kind" "stray_$kind.jpg" photo_gdal.tif exact
    done
    for kind in in_scan both; do
        new_case "stray_$kind"
        make_stray_jpeg "$FIX/photo.jpg" "$kind" "$FOLDER/stray_$kind.jpg"
        expect_refused "stray_$kind.jpg" "its image data is damaged or cut short"
        grep -qF "premature end of data segment" "$LAST_ERR" || fail "libjpeg's words missing"
        grep -q "vsi" "$LAST_ERR" && fail "the detail names a file the user does not know"
    done

    rik_sample_cases
    local sample
    # Cut inside its last block: the rows are all there, the data of that block is not. GDAL's
    # library draws the missing runs of an RLE block black without a word.
    for sample in rik3_zlib rik1_rle; do
        new_case "${sample}_last_block_cut"
        head -c $(($(stat -c %s "$FIX/$sample.rik") - 20)) "$FIX/$sample.rik" >"$FOLDER/cut.rik"
        expect_refused cut.rik "the RIK file is cut short"
    done
}

# ---- GIFs on their screens --------------------------------------------------------------------------
# The GIFs and their views as viewers show them come from lib.sh's make_screen_gif.

# The world file places the image's first pixel: the screen's lies 20 pixels left and 15 up.
placed_by_its_image() {
    expect_origin "$1" 499800 6000150
}

group_gif_screens() {
    make_base
    local layout name
    for layout in "placed 90 70 5 20 15 61 47 global" "no_global_table 90 70 5 20 15 61 47 local" \
        "background_beyond_table 90 70 200 20 15 61 47 global" "partly_outside 90 70 5 50 40 61 47 global" \
        "wholly_outside 90 70 5 95 0 61 47 global" "fills_its_screen 61 47 5 0 0 61 47 global" \
        "larger_than_screen 30 20 5 3 3 61 47 global"; do
        read -r name layout <<<"$layout"
        # shellcheck disable=SC2086 # the layout is a list of numbers
        make_screen_gif "$FIX/$name.gif" "$FIX/${name}_view.ppm" $layout
        convert_case "$name" "$name.gif" "${name}_view.ppm" exact 0 is_palette
    done
    cp "$FIX/placed.gif" "$FIX/placed_map.gif"
    make_world_file "$FIX/placed_map.gfw"
    SIDE_FILES=placed_map.gfw convert_case placed_map placed_map.gif placed_view.ppm exact 0 placed_by_its_image

    # A screen of 65535 x 65535 over an image whose data is cut: refused as it opens, before any
    # row of the screen is made.
    new_case huge_screen_cut
    head -c 120 "$FIX/placed.gif" >"$FOLDER/huge.gif"
    printf '\xff\xff\xff\xff' | dd of="$FOLDER/huge.gif" bs=1 seek=6 conv=notrunc status=none
    expect_refused huge.gif "GDAL cannot read it as an image"
}

# ---- Orientation ----------------------------------------------------------------------------------------
group_orientation() {
    make_base
    make_orientation_fixtures
    local orientation
    for orientation in 2 3 4 5 6 7 8; do
        # A TIF with the Orientation tag, which GDAL's library does not read.
        gdal_translate -q "$FIX/base.png" "$FIX/tagged$orientation.tif"
        tiffset -s 274 "$orientation" "$FIX/tagged$orientation.tif"
        "$MAGICK" "$FIX/tagged$orientation.tif" -auto-orient "PNG24:$FIX/tagged${orientation}_view.png"
        #            case                    source                   reference                        method tolerance
        convert_case "jpeg_$orientation"     "turned$orientation.jpg" "turned${orientation}_view.png" within 1
        convert_case "tif_$orientation"      "tagged$orientation.tif" "tagged${orientation}_view.png" exact
    done

    # Coordinates describe the stored pixels: a georeferenced image stays as stored, and placed.
    SIDE_FILES="placed.jgw placed.jpg.aux.xml" \
        convert_case georeferenced placed.jpg base.jpg within 1 keeps_georeferencing
}

# ---- BMPs with a V4 or V5 header -----------------------------------------------------------------------
# As screenshots and some editors save them, made by ImageMagick.
group_newer_bmps() {
    make_base
    make_newer_bmp_fixtures
    "$MAGICK" "$FIX/base.png" -define bmp:subtype=RGB555 "BMP:$FIX/rgb555.bmp"
    "$MAGICK" "$FIX/rgb555.bmp" "PNG24:$FIX/rgb555_view.png"
    # A world file beside a V5 BMP places it.
    cp "$FIX/v5_24.bmp" "$FIX/placed.bmp"
    make_world_file "$FIX/placed.bpw"

    #            case         source          reference           method tolerance extra
    convert_case v5_24        v5_24.bmp       base.png            exact
    convert_case v4_24        v4_24.bmp       base.png            exact
    convert_case v5_alpha     v5_alpha.bmp    base.png            exact
    convert_case v5_opaque32  v5_opaque32.bmp base.png            exact
    convert_case rgb565       rgb565.bmp      rgb565_view.png     within 2
    convert_case rgb555       rgb555.bmp      rgb555_view.png     within 2
    convert_case v5_palette   v5_palette.bmp  v5_palette_view.png exact  0   is_palette
    SIDE_FILES=placed.bpw convert_case placed placed.bmp base.png exact 0 keeps_world_file_position
    # With GDAL's side file beside it, its coordinate system too.
    cp "$FIX/placed.bmp" "$FIX/placed_crs.bmp"
    cp "$FIX/placed.bpw" "$FIX/placed_crs.bpw"
    make_crs_side_file "$FIX/placed_crs.bmp.aux.xml"
    SIDE_FILES="placed_crs.bpw placed_crs.bmp.aux.xml" \
        convert_case placed_crs placed_crs.bmp base.png exact 0 keeps_position_and_system

    new_case v5_cut
    cut_copy v5_alpha.bmp 2 3 cut.bmp
    expect_refused cut.bmp "the BMP file is cut short"
    # RLE4 rows of 8-bit pixels: refused with that reason.
    new_case v5_rle
    cp "$FIX/v5_palette.bmp" "$FOLDER/rle.bmp"
    printf '\x02' | dd of="$FOLDER/rle.bmp" bs=1 seek=30 conv=notrunc status=none
    expect_refused rle.bmp "this BMP does not convert"
}

# ---- Every BMP kind ------------------------------------------------------------------------------------
# BMPs of the header kinds, depths and compressions that GDAL's library misread or refused, against
# PIL's or ImageMagick's drawing of them; a JPEG and a PNG inside a BMP; each damaged kind refused.
# The whole table of kinds is in bmp_test.cpp.
group_bmp_kinds() {
    make_base
    /usr/bin/python3 "$(dirname "$0")/make_bmp_kinds.py" "$FIX" || fail "BMP fixtures not made"
    local name
    for name in os2_core_8 os2_core_4 os2_64_24 os2_64_1 rle8_40 rle8_108 rle8_124 rle4_40 \
        rle4_108 rle4_124 bitfields_rgb32; do
        convert_case "$name" "$name.bmp" "${name}_view.png" exact
    done
    # ImageMagick widens masks of fewer or more than 8 bits by its own rounding; ours is value *
    # 255 / highest, rounded.
    for name in bitfields_11_11_10 bitfields_565; do
        convert_case "$name" "$name.bmp" "${name}_view.png" within 1
    done
    # Pixels from after the palette, as viewers take them, when the file header points into it.
    convert_case offset_in_palette offset_in_palette.bmp offset_in_palette_whole_view.png exact
    convert_case inside_png inside_png.bmp inside_png.png exact
    # Placed by the BMP's world file, with the coordinate system of the side file beside it.
    make_world_file "$FIX/inside_jpeg.bpw"
    make_crs_side_file "$FIX/inside_jpeg.bmp.aux.xml"
    SIDE_FILES="inside_jpeg.bpw inside_jpeg.bmp.aux.xml" \
        convert_case inside_jpeg inside_jpeg.bmp inside_jpeg.jpeg within 1 keeps_position_and_system

    local damaged source reason
    for damaged in "rle_past_row|its compressed rows run past the end of a row" \
        "rle_past_image|its compressed rows run past the end of its image" \
        "rle_cut|the BMP file is cut short (its compressed rows end before its image does)" \
        "rle_huge|the BMP file is cut short (its compressed rows end before its image does)" \
        "masks_overlap|this BMP does not convert: its colour masks overlap" \
        "palette_outside|the BMP file is cut short (its palette is missing)" \
        "offset_outside|its header places its pixels past the end of the file" \
        "too_large|the BMP file is cut short (rows of its image are missing)"; do
        IFS='|' read -r source reason <<<"$damaged"
        new_case "damaged_$source"
        cp "$FIX/damaged_$source.bmp" "$FOLDER/"
        expect_refused "damaged_$source.bmp" "$reason"
    done
}

# ---- Side files ----------------------------------------------------------------------------------------
# A world file gives the position, an .aux.xml beside the image the coordinate system: both reach the
# target, and no .aux.xml is written anywhere.
group_side_files() {
    make_base
    make_side_file_fixtures
    # Elevations are stretched, which reads their lowest and highest values: no statistics may
    # be written beside them.
    "$MAGICK" -size 61x47 gradient: -depth 8 "$FIX/ramp.png"
    gdal_translate -q -ot Float32 -scale 0 255 -1000 3000 "$FIX/ramp.png" "$FIX/float.tif"

    #                                                 case      source   reference method tol extra
    SIDE_FILES="base.pgw base.png.aux.xml" convert_case side_png base.png base.png exact  0   keeps_georeferencing
    SIDE_FILES="base.jgw base.jpg.aux.xml" convert_case side_jpg base.jpg base.jpg within 1   keeps_georeferencing
    # A TIF without GeoTIFF tags: GDAL's TIF reader has its own order of where coordinates come from.
    SIDE_FILES="plain.tfw plain.tif.aux.xml" convert_case side_tif plain.tif base.png exact 0 keeps_sweref_from_side_files
    convert_case stretched float.tif ramp.png within 1
}

# ---- Resolution ----------------------------------------------------------------------------------------
# Every target states one: the source's own, in its unit (pixels per metre as per centimetre), its
# two values swapped when the image is turned a quarter; 72 dpi where the source states none.
group_resolution() {
    make_base
    make_format_fixtures
    make_resolution_fixtures

    #                                            case         source          reference            method tol extra
    RESOLUTION="600, 600 pixels/inch"     convert_case tif600      tif600.tif      base.png             exact  0   has_resolution
    RESOLUTION="50, 50 pixels/cm"         convert_case tif_cm      tif_cm.tif      base.png             exact  0   has_resolution
    RESOLUTION="150, 300 pixels/inch"     convert_case tif_turned  tif_turned.tif  tif_turned_view.png  exact  0   has_resolution
    RESOLUTION="300, 300 pixels/inch"     convert_case jfif300     jfif300.jpg     jfif300.jpg          within 1   has_resolution
    RESOLUTION="50, 50 pixels/cm"         convert_case jfif_cm     jfif_cm.jpg     jfif_cm.jpg          within 1   has_resolution
    RESOLUTION="150, 300 pixels/inch"     convert_case jfif_turned jfif_turned.jpg jfif_turned_view.png within 1   has_resolution
    RESOLUTION="200, 200 pixels/inch"     convert_case exif200     exif200.jpg     exif200.jpg          within 1   has_resolution
    RESOLUTION="157.48, 157.48 pixels/cm" convert_case png400      png400.png      base.png             exact  0   has_resolution
    RESOLUTION="100, 100 pixels/cm"       convert_case bmp254      bmp254.bmp      base.png             exact  0   has_resolution
    RESOLUTION="100, 100 pixels/cm"       convert_case v5_254      v5_254.bmp      base.png             exact  0   has_resolution
    OPTIONS=--pdf-dpi=150 RESOLUTION="150, 150 pixels/inch" \
        convert_case pdf150 page300.pdf base.png rmse 0.05 has_resolution
    # None stated: 72 dpi.
    RESOLUTION="72, 72 pixels/inch"       convert_case none_tif    plain.tif       base.png             exact  0   has_resolution
    RESOLUTION="72, 72 pixels/inch"       convert_case none_gif    palette.gif     palette.gif          exact  0   has_resolution
    RESOLUTION="72, 72 pixels/inch"       convert_case none_png    base.png        base.png             exact  0   has_resolution
}

group_choices() {
    make_base
    gdal_copy georeferenced.tif -a_srs EPSG:32633 -a_ullr 500000 6000000 500610 5999530

    OPTIONS=--compression=LZW COMPRESSION_SHOWN=LZW convert_case lzw base.png base.png exact
    OPTIONS=--compression=none COMPRESSION_SHOWN=None convert_case none base.png base.png exact

    # A world file instead of GeoTIFF tags; one left from an earlier target without it goes.
    OPTIONS=--georeferencing=WORLDFILE TARGET_SIDE_FILES=georeferenced.tfw \
        convert_case world_file georeferenced.tif base.png exact
    local target="$FOLDER/tarv_converted/georeferenced.tif"
    grep -qi 'geokey\|Tag 34735' <<<"$(tiffinfo "$target" 2>&1)" && fail "has GeoTIFF tags"
    local want got
    want="$(gdalinfo "$FIX/georeferenced.tif" | grep -E '^(Origin|Pixel Size)')"
    got="$(gdalinfo "$target" | grep -E '^(Origin|Pixel Size)')"
    [ "$want" = "$got" ] || fail "world file places the image at: $got"
    cp "$FIX/base.png" "$FOLDER/"
    run_converter --georeferencing=WORLDFILE "$FOLDER/base.png" "$target"
    expect_exit 0
    expect_only_files "$FOLDER/tarv_converted" georeferenced.tif

    # Half the resolution, half the size.
    "$MAGICK" "$FIX/base.png" -resize 200% "$FIX/double.png"
    gdal_translate -q -of PDF -co DPI=300 "$FIX/double.png" "$FIX/page.pdf"
    OPTIONS=--pdf-dpi=150 convert_case pdf_dpi page.pdf base.png rmse 0.05
}

group_failures() {
    make_base
    local earlier

    # Wrong arguments: exit code 2 and the usage.
    local arguments
    for arguments in "" "only_one.png" "a.png b.tif --compression=JPEG" "a.png b.tif --pdf-dpi=0" \
        "a.png b.tif c.tif"; do
        CURRENT_CASE="arguments_${arguments//[^a-z0-9]/_}"
        # shellcheck disable=SC2086 # the arguments are a list
        run_converter $arguments
        expect_exit 2
        grep -q "usage: tarv_convert SOURCE TARGET" "$LAST_ERR" || fail "no usage"
    done

    # A good conversion replaces an earlier target.
    new_case replaces_earlier
    cp "$FIX/base.png" "$FOLDER/"
    echo "old" >"$FOLDER/tarv_converted/base.tif"
    run_converter "$FOLDER/base.png" "$FOLDER/tarv_converted/base.tif"
    expect_exit 0
    check_standard_tif "$FOLDER/tarv_converted/base.tif" PackBits
    check_pixels "$FOLDER/tarv_converted/base.tif" "$FIX/base.png" exact

    # A failed first conversion leaves no target at all, and no partial file.
    new_case first_failure
    "$MAGICK" "$FIX/base.png" -resize 800% "$FIX/big.png"
    head -c $(($(stat -c %s "$FIX/big.png") / 2)) "$FIX/big.png" >"$FOLDER/cut.png"
    run_converter "$FOLDER/cut.png" "$FOLDER/tarv_converted/cut.tif"
    expect_exit 1
    expect_only_files "$FOLDER/tarv_converted"

    # The failure's line, as printed, is added to the file named in TARV_REASON_FILE; a conversion
    # that succeeds leaves that file as it was, and a named file that is missing is not made.
    new_case reason_file
    cp "$FIX/base.png" "$FOLDER/"
    : >"$FOLDER/reason"
    TARV_REASON_FILE="$FOLDER/reason" run_converter "$FOLDER/base.png" "$FOLDER/tarv_converted/base.tif"
    expect_exit 0
    [ ! -s "$FOLDER/reason" ] || fail "a conversion that succeeded left a reason"
    TARV_REASON_FILE="$FOLDER/reason" run_converter "$FOLDER/gone.png" "$FOLDER/tarv_converted/gone.tif"
    expect_exit 1
    [ "$(tr -d '\r' <"$FOLDER/reason")" = "$(cat "$LAST_ERR")" ] ||
        fail "the file for the reason holds '$(cat "$FOLDER/reason")', not the error line"
    TARV_REASON_FILE="$FOLDER/missing" run_converter "$FOLDER/gone.png" "$FOLDER/tarv_converted/gone.tif"
    expect_exit 1
    [ ! -e "$FOLDER/missing" ] || fail "a missing file for the reason was made"
    # A variable left naming some other file adds the line after what the file holds.
    printf 'a file of the user\n' >"$FOLDER/theirs"
    TARV_REASON_FILE="$FOLDER/theirs" run_converter "$FOLDER/gone.png" "$FOLDER/tarv_converted/gone.tif"
    [ "$(head -n 1 "$FOLDER/theirs")" = "a file of the user" ] ||
        fail "the file named for the reason lost what it held"

    # Paths that cannot be converted: each one line naming the source.
    local layout source target reason
    for layout in "folder_source|old.TIF/|tarv_converted/old.tif|the source is a folder" \
        "missing_source|gone.png|tarv_converted/gone.tif|the source is not found" \
        "target_is_folder|base.png|tarv_converted|is a folder" \
        "missing_target_folder|base.png|elsewhere/base.tif|the target folder" \
        "same_file|base.png|base.png|the same file"; do
        IFS='|' read -r CURRENT_CASE source target reason <<<"$layout"
        new_case "$CURRENT_CASE"
        case "$source" in
            */) mkdir "$FOLDER/$source" ;;
            gone.png) ;;
            *) cp "$FIX/base.png" "$FOLDER/$source" ;;
        esac
        earlier="$(checksum "$FIX/base.png")"
        run_converter "$FOLDER/${source%/}" "$FOLDER/$target"
        expect_exit 1
        expect_one_error_line "$FOLDER/${source%/}" "$reason"
        if [ -f "$FOLDER/$source" ]; then
            [ "$(checksum "$FOLDER/$source")" = "$earlier" ] || fail "source changed"
        fi
    done

    # Sealed: GDAL and PROJ settings of the environment change nothing, and a run says nothing
    # beyond what it converts.
    new_case sealed
    cp "$FIX/base.png" "$FOLDER/"
    GDAL_SKIP=PNG CPL_DEBUG=ON GDAL_PAM_ENABLED=YES GDAL_PDF_DPI=20 PROJ_NETWORK=ON \
        CPL_LOG="$FOLDER/gdal.log" run_converter "$FOLDER/base.png" "$FOLDER/tarv_converted/base.tif"
    expect_exit 0
    [ -s "$LAST_ERR" ] && fail "the error stream is not empty"
    [ "$(wc -l <"$LAST_LOG")" -eq 1 ] || fail "more than one line said"
    expect_only_files "$FOLDER" base.png tarv_converted
    check_pixels "$FOLDER/tarv_converted/base.tif" "$FIX/base.png" exact
    # libtiff's own: a limit of one scan would refuse a progressive JPEG strip.
    "$MAGICK" -size 64x48 gradient:black-white pgm:- | cjpeg -grayscale -progressive \
        >"$FIX/progressive_grey.jpg"
    python3 "$(dirname "$0")/../support/make_jpeg_strip_tif.py" "$FIX/progressive_grey.jpg" 64 48 \
        "$FOLDER/progressive_strip.tif"
    LIBTIFF_JPEG_MAX_ALLOWED_SCAN_NUMBER=1 run_converter "$FOLDER/progressive_strip.tif" \
        "$FOLDER/tarv_converted/progressive_strip.tif"
    expect_exit 0
    check_pixels "$FOLDER/tarv_converted/progressive_strip.tif" "$FIX/progressive_grey.jpg" exact

    # An uncompressed image beyond what a classic TIFF holds: refused before anything is written,
    # with the way out (here one of 70,000 x 70,000 grey pixels in a sparse strip, read as zeros).
    new_case classic_tiff_limit
    python3 "$(dirname "$0")/../support/make_sparse_tif.py" "$FOLDER/huge.tif" 70000
    run_converter --compression=NONE "$FOLDER/huge.tif" "$FOLDER/tarv_converted/huge.tif"
    expect_exit 1
    expect_one_error_line "$FOLDER/huge.tif" "larger than 4 GB, the most a classic TIFF can hold (choose LZW"
    expect_only_files "$FOLDER/tarv_converted"

    # An image that takes more than a moment shows a progress bar.
    new_case progress
    "$MAGICK" -size 4000x4000 gradient:red-blue "PNG24:$FOLDER/large.png"
    run_converter "$FOLDER/large.png" "$FOLDER/tarv_converted/large.tif"
    expect_exit 0
    grep -q '0\.\.\.10\.\.\..*100 - done' "$LAST_LOG" || fail "no progress bar"

}

# ---- One writer per file --------------------------------------------------------------------------
# Two conversions of one target at once each write a partial file of their own and put it in place
# in one step: every target that exists opens and holds the whole picture, and no conversion says
# it converted without one. Partial files left by conversions that were killed go with the next
# conversion into their folder; those of running conversions stay.
group_writers() {
    make_base
    "$MAGICK" -size 1000x800 gradient:red-blue "PNG24:$FIX/large.png"
    new_case at_once
    cp "$FIX/large.png" "$FOLDER/"
    local target="$FOLDER/tarv_converted/large.tif" try first second
    for try in $(seq 1 20); do
        rm -f "$target"
        "$CONVERTER" "$FOLDER/large.png" "$target" >"$WORK/first.log" 2>&1 &
        first=$!
        "$CONVERTER" "$FOLDER/large.png" "$target" >"$WORK/second.log" 2>&1 &
        second=$!
        wait "$first"
        local first_exit=$?
        wait "$second"
        local second_exit=$?
        if [ "$first_exit" -eq 0 ] || [ "$second_exit" -eq 0 ]; then
            [ -f "$target" ] || fail "try $try: exit code 0 without a target"
        fi
        if [ -f "$target" ]; then
            tiffinfo "$target" >/dev/null 2>&1 || fail "try $try: the target does not open"
            check_pixels "$target" "$FIX/large.png" exact
        fi
        local exit_code
        for exit_code in "$first_exit" "$second_exit"; do
            [ "$exit_code" -eq 0 ] || [ "$exit_code" -eq 1 ] || fail "try $try: exit code $exit_code"
        done
        grep -h "not converted" "$WORK/first.log" "$WORK/second.log" | grep -q "damaged" &&
            fail "try $try: a failure blames the source"
        expect_only_files "$FOLDER/tarv_converted" large.tif
    done

    new_case left_behind
    cp "$FIX/base.png" "$FOLDER/"
    local converted="$FOLDER/tarv_converted" gone live locker
    # A process that has ended, and one that runs and holds its partial file locked.
    sh -c 'exit 0' &
    gone=$!
    wait "$gone"
    sleep 60 &
    live=$!
    printf 'half a TIF' >"$converted/other.~converting-$gone-0badf00d.tif"
    printf 'world' >"$converted/other.~converting-$gone-0badf00d.tfw"
    printf 'half a TIF' >"$converted/older.~converting.tif"
    printf 'being written' >"$converted/busy.~converting-$live-12345678.tif"
    flock "$converted/busy.~converting-$live-12345678.tif" sleep 60 &
    locker=$!
    sleep 0.5
    # Not partial files, only alike.
    printf 'mine' >"$converted/notes.~converting.txt"
    run_converter "$FOLDER/base.png" "$converted/base.tif"
    expect_exit 0
    expect_only_files "$converted" base.tif "busy.~converting-$live-12345678.tif" \
        notes.~converting.txt
    kill "$locker" "$live"
    wait "$locker" "$live" 2>/dev/null

    # A conversion killed while it writes: the next one into the folder leaves no partial file.
    new_case killed
    cp "$FIX/large.png" "$FOLDER/"
    cp "$FIX/base.png" "$FOLDER/"
    "$CONVERTER" "$FOLDER/large.png" "$FOLDER/tarv_converted/large.tif" >/dev/null 2>&1 &
    local killed=$!
    sleep 0.7
    kill -9 "$killed"
    wait "$killed" 2>/dev/null
    run_converter "$FOLDER/base.png" "$FOLDER/tarv_converted/base.tif"
    expect_exit 0
    if [ -f "$FOLDER/tarv_converted/large.tif" ]; then
        expect_only_files "$FOLDER/tarv_converted" base.tif large.tif
    else
        expect_only_files "$FOLDER/tarv_converted" base.tif
    fi
}

# The map coordinates of the window gdal_translate cuts from the drawn page.
keeps_cropped_map_origin() {
    local got expected
    got="$(gdalinfo "$1" | grep -E '^(Origin|Pixel Size)')"
    expected="$(gdalinfo "$FIX/cropped_map_reference.tif" | grep -E '^(Origin|Pixel Size)')"
    [ -n "$got" ] && [ "$got" = "$expected" ] || fail "map coordinates $got, expected $expected"
    grep -q 'ID\["EPSG",32633\]' <<<"$(gdalinfo "$1")" || fail "coordinate system lost"
}

group_pdfs() {
    make_base
    # Fonts drawn with substitutes are no failure and are not printed as errors.
    make_font_fixtures
    # Bytes before the header, as a mail program leaves them: viewers show the page.
    { printf 'From: someone\r\nSubject: map sheet\r\n\r\n'; cat "$FIX/fonts.pdf"; } >"$FIX/after_mail.pdf"

    # A page that viewers show turned a quarter clockwise (/Rotate 90).
    sed 's|/MediaBox \[0 0 200 80\]|/MediaBox [0 0 200 80] /Rotate 90|' "$FIX/fonts.pdf" >"$FIX/rotated.pdf"
    "$MAGICK" "$FIX/fonts_reference.png" -rotate 90 "$FIX/rotated_reference.png"

    convert_case fonts      fonts.pdf      fonts_reference.png   rmse 0.03
    convert_case after_mail after_mail.pdf fonts_reference.png   rmse 0.03
    # Turned text is drawn with other anti-aliasing: a wrong turn differs by 0.37.
    convert_case rotated    rotated.pdf    rotated_reference.png rmse 0.08

    # A CropBox hides the margins a printer trims: viewers show that box alone, also turned.
    # The reference is Poppler's own pdftoppm showing the CropBox. It draws the box from its
    # edge, a fraction of a pixel away from the drawn page's pixels: 0.08 to 0.13, against 0.34
    # for a window four pixels off.
    local rotate
    for rotate in 0 90 180 270; do
        sed "s|/MediaBox \[0 0 200 80\]|/MediaBox [0 0 200 80] /CropBox [15.3 9.7 121 70.2] /Rotate $rotate|" \
            "$FIX/fonts.pdf" >"$FIX/cropped_$rotate.pdf"
        pdftoppm -cropbox -r 300 -png -singlefile "$FIX/cropped_$rotate.pdf" "$FIX/cropped_${rotate}_reference"
        convert_case "cropped_$rotate" "cropped_$rotate.pdf" "cropped_${rotate}_reference.png" rmse 0.15
    done
    # Poppler finds the boxes past bytes before the header too.
    { printf 'From: someone\r\n\r\n'; cat "$FIX/cropped_90.pdf"; } >"$FIX/cropped_after_mail.pdf"
    convert_case cropped_after_mail cropped_after_mail.pdf cropped_90_reference.png rmse 0.15
    # A map's coordinates follow the window: its first pixel is 83 x 125 pixels into the page
    # drawn at 300 dpi.
    "$MAGICK" -size 200x100 gradient:red-blue -depth 8 "$FIX/map.png"
    gdal_translate -q -of PDF -co DPI=72 -a_srs EPSG:32633 -a_ullr 500000 6001000 502000 6000000 \
        "$FIX/map.png" "$FIX/map_page.pdf"
    sed 's|/MediaBox \[ 0 0 200 100 \]|/MediaBox [ 0 0 200 100 ] /CropBox [20 10 120 70]|' \
        "$FIX/map_page.pdf" >"$FIX/cropped_map.pdf"
    gdal_translate -q --config GDAL_PDF_DPI 300 -srcwin 83 125 417 250 "$FIX/map_page.pdf" \
        "$FIX/cropped_map_reference.tif"
    convert_case cropped_map cropped_map.pdf cropped_map_reference.tif exact 0 keeps_cropped_map_origin

    new_case locked
    make_locked_pdf "$FOLDER/locked.pdf"
    expect_refused locked.pdf "the PDF is protected by a password"

    # A small damaged file whose cross-reference table claims nine million objects: refused before
    # Poppler sizes a table of hundreds of megabytes by the claim.
    new_case claims_too_many_objects
    sed 's|^0000000000 65535 f|0009000000 65535 f|; s|^0 \([0-9]*\)\r*$|0 0|' "$FIX/fonts.pdf" \
        >"$FOLDER/claims.pdf"
    grep -q "^0009000000 65535 f" "$FOLDER/claims.pdf" || fail "the fixture claims nothing"
    expect_refused claims.pdf "its cross-reference table claims more objects than the file holds"

    # Encrypted by every revision of the standard security handler: what opens with an empty
    # password (user or owner) converts to the page, only what needs one is refused.
    make_encrypted_pdfs
    local encrypted
    for encrypted in "$FIX"/r[2-6]_*.pdf; do
        encrypted="${encrypted##*/}"
        case "$encrypted" in
        r[56]_user_empty.pdf | *_empty_owner.pdf)
            convert_case "${encrypted%.pdf}" "$encrypted" fonts_reference.png rmse 0.03
            ;;
        *)
            new_case "${encrypted%.pdf}"
            cp "$FIX/$encrypted" "$FOLDER/"
            expect_refused "$encrypted" "the PDF is protected by a password"
            ;;
        esac
    done
}

# ---- Documents of many pages ------------------------------------------------------------------
# Each page file of a converted document: a standard TIF with the pixels of the page as Poppler's
# pdftoppm draws its CropBox at 72 dpi.
expect_pdf_pages() { # expect_pdf_pages <pdf> <stem in FOLDER/tarv_converted> <width> <pages...>
    local pdf="$1" stem="$2" width="$3" page name
    shift 3
    for page in "$@"; do
        name="$stem.tif"
        [ "$page" -gt 1 ] && name="$(printf '%s~page%0*d.tif' "$stem" "$width" "$page")"
        pdftoppm -r 72 -cropbox -f "$page" -l "$page" -singlefile -png "$pdf" "$WORK/reference_$page"
        check_standard_tif "$FOLDER/tarv_converted/$name" PackBits
        check_pixels "$FOLDER/tarv_converted/$name" "$WORK/reference_$page.png" rmse 0.02
    done
}

# The pages named in a file's DocumentName (tag 269), as tiffinfo reads it.
document_name() {
    tiffinfo "$1" 2>/dev/null | sed -n 's/^ *DocumentName: //p'
}

group_pages() {
    make_base
    # Every page of a PDF: page 1 at the target, the others beside it numbered to sort in order,
    # each drawn at its own size and turn; the program is told how many were written.
    new_case every_page
    make_pages_pdf "$FOLDER/plan.pdf" 12
    : >"$FOLDER/reason"
    TARV_REASON_FILE="$FOLDER/reason" run_converter --pdf-dpi=72 "$FOLDER/plan.pdf" \
        "$FOLDER/tarv_converted/plan.tif"
    expect_exit 0
    [ -s "$LAST_ERR" ] && fail "the error stream is not empty"
    grep -qx "Page 3 of 12" "$LAST_LOG" || fail "the console does not count the pages"
    expect_only_files "$FOLDER/tarv_converted" plan.tif plan~page{02..12}.tif
    expect_pdf_pages "$FOLDER/plan.pdf" plan 2 {1..12}
    [ "$(tr -d '\r' <"$FOLDER/reason")" = "tarv_convert pages: 12 of 12" ] ||
        fail "the program is told '$(cat "$FOLDER/reason")'"
    [ "$(document_name "$FOLDER/tarv_converted/plan~page07.tif")" = "plan.pdf, page 7 of 12" ] ||
        fail "page 7 carries no mark of its source"
    [ -z "$(document_name "$FOLDER/tarv_converted/plan.tif")" ] || fail "page 1 carries a mark"

    # The same document again with 10 pages: pages 11 and 12 go, and so does nothing else, not a
    # TIF of another source named like a page, nor a page of another source.
    cp "$FOLDER/tarv_converted/plan~page11.tif" "$WORK/page11.tif"
    make_pages_pdf "$FOLDER/plan.pdf" 10
    "$MAGICK" -size 5x5 xc:white "$FOLDER/tarv_converted/plan~page13.tif"
    cp "$WORK/page11.tif" "$FOLDER/tarv_converted/plan~page011.tif"
    local foreign
    foreign="$(checksum "$FOLDER/tarv_converted/plan~page13.tif")"
    run_converter --pdf-dpi=72 "$FOLDER/plan.pdf" "$FOLDER/tarv_converted/plan.tif"
    expect_exit 0
    expect_only_files "$FOLDER/tarv_converted" plan.tif plan~page{02..10}.tif plan~page13.tif
    [ "$(checksum "$FOLDER/tarv_converted/plan~page13.tif")" = "$foreign" ] ||
        fail "another TIF named like a page changed"
    expect_pdf_pages "$FOLDER/plan.pdf" plan 2 1 10

    # "First page only" writes what a conversion of page 1 always wrote, and nothing beside it;
    # the page files of an earlier run of every page go.
    local first
    first="$(checksum "$FOLDER/tarv_converted/plan.tif")"
    : >"$FOLDER/reason"
    TARV_REASON_FILE="$FOLDER/reason" run_converter --pdf-dpi=72 --pages=first "$FOLDER/plan.pdf" \
        "$FOLDER/tarv_converted/plan.tif"
    expect_exit 0
    expect_only_files "$FOLDER/tarv_converted" plan.tif plan~page13.tif
    [ "$(checksum "$FOLDER/tarv_converted/plan.tif")" = "$first" ] || fail "page 1 differs"
    [ ! -s "$FOLDER/reason" ] || fail "one page told as pages: $(cat "$FOLDER/reason")"

    # A damaged page fails the document, naming it; every other page is written.
    new_case damaged_page
    make_pages_pdf "$FOLDER/report.pdf" 12 7
    : >"$FOLDER/reason"
    TARV_REASON_FILE="$FOLDER/reason" run_converter --pdf-dpi=72 "$FOLDER/report.pdf" \
        "$FOLDER/tarv_converted/report.tif"
    expect_exit 1
    expect_one_error_line "$FOLDER/report.pdf" "not converted: page 7 of 12: its content is damaged"
    grep -qF "11 pages of 12 were converted" "$LAST_ERR" || fail "the written pages are not told"
    expect_only_files "$FOLDER/tarv_converted" report.tif report~page{02..06}.tif \
        report~page{08..12}.tif
    expect_pdf_pages "$FOLDER/report.pdf" report 2 1 6 8 12
    grep -qx "tarv_convert pages: 11 of 12" <(tr -d '\r' <"$FOLDER/reason") ||
        fail "the program is not told the pages: $(cat "$FOLDER/reason")"

    # A page's name taken by another source's TIF: neither replaces the other, whichever comes
    # first, and the one refused says why.
    new_case clash_page_first
    make_pages_pdf "$FOLDER/plan.pdf" 3
    cp "$FIX/base.png" "$FOLDER/plan~page2.png"
    run_converter "$FOLDER/plan~page2.png" "$FOLDER/tarv_converted/plan~page2.tif"
    expect_exit 0
    local theirs
    theirs="$(checksum "$FOLDER/tarv_converted/plan~page2.tif")"
    run_converter --pdf-dpi=72 "$FOLDER/plan.pdf" "$FOLDER/tarv_converted/plan.tif"
    expect_exit 1
    expect_one_error_line "$FOLDER/plan.pdf" \
        "page 2 of 3: its file \"plan~page2.tif\" is taken by another image's TIF"
    [ "$(checksum "$FOLDER/tarv_converted/plan~page2.tif")" = "$theirs" ] ||
        fail "another source's TIF was replaced"
    expect_only_files "$FOLDER/tarv_converted" plan.tif plan~page2.tif plan~page3.tif
    expect_pdf_pages "$FOLDER/plan.pdf" plan 1 1 3

    new_case clash_document_first
    make_pages_pdf "$FOLDER/plan.pdf" 3
    cp "$FIX/base.png" "$FOLDER/plan~page2.png"
    run_converter --pdf-dpi=72 "$FOLDER/plan.pdf" "$FOLDER/tarv_converted/plan.tif"
    expect_exit 0
    local page2
    page2="$(checksum "$FOLDER/tarv_converted/plan~page2.tif")"
    run_converter "$FOLDER/plan~page2.png" "$FOLDER/tarv_converted/plan~page2.tif"
    expect_exit 1
    expect_one_error_line "$FOLDER/plan~page2.png" \
        "its TIF \"plan~page2.tif\" is page 2 of \"plan.pdf\""
    [ "$(checksum "$FOLDER/tarv_converted/plan~page2.tif")" = "$page2" ] ||
        fail "the document's page was replaced"

    # A conversion killed amid a long document (as the program's End does) leaves the files of
    # its earlier run as they were and no page file half-made; its partial files go with the next
    # conversion into the folder.
    new_case killed
    make_pages_pdf "$FOLDER/long.pdf" 40
    run_converter --pdf-dpi=72 "$FOLDER/long.pdf" "$FOLDER/tarv_converted/long.tif"
    expect_exit 0
    local before
    before="$(cd "$FOLDER/tarv_converted" && md5sum ./* | sort)"
    "$CONVERTER" --pdf-dpi=600 "$FOLDER/long.pdf" "$FOLDER/tarv_converted/long.tif" \
        >"$WORK/killed.log" 2>&1 &
    local converter=$! waited
    for waited in $(seq 100); do
        grep -q "Page 4 of 40" "$WORK/killed.log" && break
        sleep 0.1
    done
    kill -KILL "$converter"
    wait "$converter" 2>/dev/null
    grep -q "Page 4 of 40" "$WORK/killed.log" || fail "the conversion never reached page 4"
    [ "$(cd "$FOLDER/tarv_converted" && md5sum ./*.tif | grep -v '~converting' | sort)" = "$before" ] ||
        fail "the earlier pages changed"
    cp "$FIX/base.png" "$FOLDER/"
    run_converter "$FOLDER/base.png" "$FOLDER/tarv_converted/base.tif"
    expect_exit 0
    expect_only_files "$FOLDER/tarv_converted" long.tif long~page{02..40}.tif base.tif

    # Stop asked amid the long document (natively the variable names a file whose being there is
    # the ask): the document ends as a whole, soon, with no page put in place and no partial file
    # left, the files of its earlier run as they were, and the program told it was a stop.
    : >"$FOLDER/reason"
    rm -f "$WORK/stop"
    TARV_STOP_EVENT="$WORK/stop" TARV_REASON_FILE="$FOLDER/reason" \
        "$CONVERTER" --pdf-dpi=600 "$FOLDER/long.pdf" "$FOLDER/tarv_converted/long.tif" \
        >"$WORK/stopped.log" 2>"$WORK/stopped.err" &
    converter=$!
    for waited in $(seq 300); do
        grep -q "Page 3 of 40" "$WORK/stopped.log" && break
        sleep 0.1
    done
    : >"$WORK/stop"
    # Far more than a stop takes, far less than the 37 pages left would.
    for waited in $(seq 300); do
        kill -0 "$converter" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$converter" 2>/dev/null && { kill -KILL "$converter"; fail "the stop was not heard"; }
    wait "$converter"
    [ $? = 1 ] || fail "a stopped document does not fail"
    grep -q "Page 3 of 40" "$WORK/stopped.log" || fail "the conversion never reached page 3"
    grep -q "Page 40 of 40" "$WORK/stopped.log" && fail "the stop came after the last page"
    grep -qF "\"$FOLDER/long.pdf\" not converted: stopped by the user before its last page" \
        "$WORK/stopped.err" || fail "the reason is: $(cat "$WORK/stopped.err")"
    grep -qx "tarv_convert stopped" <(tr -d '\r' <"$FOLDER/reason") ||
        fail "the program is not told of the stop: $(cat "$FOLDER/reason")"
    expect_only_files "$FOLDER/tarv_converted" long.tif long~page{02..40}.tif base.tif
    [ "$(cd "$FOLDER/tarv_converted" && md5sum ./long*.tif | sort)" = "$before" ] ||
        fail "the earlier pages changed"
    # An image of one page is finished whatever is asked.
    TARV_STOP_EVENT="$WORK/stop" run_converter "$FOLDER/base.png" "$FOLDER/tarv_converted/base.tif"
    expect_exit 0

    # A TIF's pages are its full images: no thumbnail, no reduced copy.
    new_case tif_pages
    make_pages_tif "$FOLDER/fax.tif"
    run_converter "$FOLDER/fax.tif" "$FOLDER/tarv_converted/fax.tif"
    expect_exit 0
    expect_only_files "$FOLDER/tarv_converted" fax.tif fax~page2.tif fax~page3.tif
    local page name
    for page in 1 2 3; do
        name="fax~page$page.tif"
        [ "$page" = 1 ] && name=fax.tif
        check_standard_tif "$FOLDER/tarv_converted/$name" PackBits
        check_pixels "$FOLDER/tarv_converted/$name" "$FIX/page$page.tif" exact
    done
}

# ---- Damage that a TIF's codec reports as a warning --------------------------------------------------
# libtiff's codecs hand on what they could decode of a broken strip or tile, with a warning only
# (libjpeg's "Premature end of JPEG file" inside a JPEG-compressed TIF, a fax row cut short): the
# image fails as a damaged JPEG file does. The whole files convert to the pixels that Debian's GDAL
# decodes.
group_codec_damage() {
    make_base
    make_jpeg_tif_fixtures
    # Stretched samples (16-bit signed) are decoded once for their range before their rows are
    # read, and the codec's warning comes then: a PackBits row that runs over.
    "$MAGICK" "$FIX/jpeg_tif_source.png" -colorspace Gray "$FIX/grey_source.png"
    gdal_translate -q -ot Int16 -co COMPRESS=PACKBITS -co BLOCKYSIZE=8 "$FIX/grey_source.png" \
        "$FIX/int16_packbits.tif"
    python3 "$SUPPORT/damage_tif_block.py" "$FIX/int16_packbits.tif" \
        "$FIX/int16_packbits_garbled.tif" garbled
    local name
    for name in jpeg_strips jpeg_tiles old_jpeg; do
        convert_case "$name" "$name.tif" "${name}_decoded.tif" exact
    done
    local damaged words
    for damaged in "jpeg_strips_zeroed|Premature end of JPEG file" \
        "jpeg_strips_cut|Premature end of JPEG file" \
        "jpeg_tiles_zeroed|Premature end of JPEG file" \
        "jpeg_tiles_cut|Premature end of JPEG file" \
        "old_jpeg_zeroed|Corrupt JPEG data" \
        "fax_zeroed|Premature EOL" \
        "int16_packbits_garbled|to avoid buffer overrun"; do
        IFS='|' read -r name words <<<"$damaged"
        new_case "$name"
        cp "$FIX/$name.tif" "$FOLDER/"
        expect_refused "$name.tif" "its image data is damaged or cut short"
        grep -qF "$words" "$LAST_ERR" || fail "the codec's words missing: $words"
    done
}

# ---- JPEGs that need much memory to decode ------------------------------------------------------------
# A progressive JPEG past GDAL's own cap of 500 MB converts where the machine holds it, to the
# pixels Debian's GDAL decodes with the cap lifted; one past the machine is refused in words that
# say so, before a pixel is read.
group_large_jpegs() {
    make_base
    make_large_jpeg_fixtures
    new_case large_progressive
    cp "$FIX/large_progressive.jpg" "$FOLDER/"
    local target="$FOLDER/tarv_converted/large_progressive.tif"
    run_converter "$FOLDER/large_progressive.jpg" "$target"
    expect_exit 0
    check_standard_tif "$target" PackBits
    same_band_checksums "$FIX/large_progressive.jpg" "$target"
    new_case huge_progressive
    if machine_holds_huge_jpeg; then
        echo "huge_progressive: skipped, this machine holds what it claims"
        return
    fi
    cp "$FIX/huge_progressive.jpg" "$FOLDER/"
    expect_refused huge_progressive.jpg "too large: it needs about 25.7 GB to decode (at most about"
    grep -q "damaged" "$LAST_ERR" && fail "called damaged"
}

case "$GROUP" in
    formats | colours | depths | damaged | gif_screens | orientation | newer_bmps | bmp_kinds | side_files | resolution | choices | failures | pdfs | writers | pages | codec_damage | large_jpegs)
        "group_$GROUP"
        ;;
    *)
        echo "unknown group: $GROUP"
        exit 2
        ;;
esac
finish
