#!/bin/bash
# End-to-end tests of the conversion script image_to_tif.bat: the shipped script runs under Wine,
# started as the tool starts it, and converts real files with the engine beside it (our Windows
# build of GDAL). The stand-in gdal_translate.exe (Debian's GDAL underneath) plays a GDAL found on
# PATH or in an install folder. Inputs are made here with Debian's GDAL and ImageMagick.
#
#   script_test.sh formats|hard_tifs|failures|choices|door|depths|damaged|side_files|orientation|newer_bmps|
#                  gif_screens|writers
# Under pipefail a reader that stops early (grep -q) can fail the producer with SIGPIPE, so a
# check that searches a tool's output reads it whole first.
set -u -o pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

GROUP="$1"
FIX="$WORK/fixtures"
RIK_SAMPLES="$(dirname "$0")/data/rik"
rm -rf "$WORK"
mkdir -p "$FIX"

# ---- One conversion, checked ------------------------------------------------------------------------
# For convert_case: the script in this console, or with NEW_CONSOLE set through the tool's runner.
run_conversion() { # run_conversion <source> <target>
    run_script ${NEW_CONSOLE:+--new-console} "$1" "$2"
}

# With convert_case of multipage.tif: its second page beside the first.
second_page_beside() {
    check_standard_tif "${1%.tif}~page2.tif" PackBits
    check_pixels "${1%.tif}~page2.tif" "$2[1]" exact
}

# ---- Groups ---------------------------------------------------------------------------------------
group_formats() {
    make_base
    make_format_fixtures
    make_font_fixtures
    cp "$FIX/base.png" "$FIX/a&b ^ !x! (1) é; x,y=z 'q'.png"
    # Scanned map sheets often come as PDFs holding a JPEG 2000 image.
    gdal_translate -q -of PDF -co DPI=300 -co COMPRESS=JPEG2000 "$FIX/base.png" "$FIX/jpeg2000.pdf"
    # Its CropBox, turned, as Poppler's pdftoppm shows it, under a name outside the ANSI code page
    # (Poppler reads the boxes itself).
    sed 's|/MediaBox \[0 0 200 80\]|/MediaBox [0 0 200 80] /CropBox [15.3 9.7 121 70.2] /Rotate 90|' \
        "$FIX/fonts.pdf" >"$FIX/Karte ✓ Ω.pdf"
    pdftoppm -cropbox -r 300 -png -singlefile "$FIX/Karte ✓ Ω.pdf" "$FIX/cropped_reference"
    make_encrypted_pdfs
    make_substituted_font_fixtures

    #            case       source          reference            method  tolerance extra check
    convert_case bmp        base.bmp        base.png             exact
    convert_case jpg        base.jpg        base.jpg             within  1
    convert_case png        base.png        base.png             exact
    convert_case gif        palette.gif     palette.gif          exact   0         is_palette
    convert_case tif        plain.tif       base.png             exact
    convert_case pdf        page.pdf        page_reference.png   rmse    0.06      white_background
    convert_case pdf_jpeg2000 jpeg2000.pdf  base.png             rmse    0.03
    convert_case pdf_fonts  fonts.pdf       fonts_reference.png  rmse    0.03
    convert_case pdf_crop_box "Karte ✓ Ω.pdf" cropped_reference.png rmse 0.15
    # Fonts Windows lacks, drawn with the standard font their names point to (with Arial for
    # all three, as before, the page is 0.25 off).
    convert_case pdf_substituted_fonts substituted_fonts.pdf substituted_fonts_reference.png rmse 0.02
    # AES-256 with a user password and an empty owner password: viewers open it without a question.
    convert_case pdf_r6_empty_owner r6_user_empty.pdf fonts_reference.png rmse 0.03
    convert_case pdf_r5_empty_owner r5_user_empty.pdf fonts_reference.png rmse 0.03
    new_case pdf_password_needed
    cp "$FIX/r6_user_owner.pdf" "$FOLDER/"
    expect_refused r6_user_owner.pdf "the PDF is protected by a password"
    convert_case png_alpha  rgba.png        rgba_colour.png      exact
    convert_case grey_alpha grey_alpha.png  grey.png             exact   0         is_grey
    # Every character a Windows file name may hold and cmd.exe treats specially, but %: Wine's
    # cmd.exe expands % inside parameter values (measured), which Windows' cmd.exe never does.
    # Through the tool's own runner: a UTF-8 command line into a new console.
    NEW_CONSOLE=1 convert_case "names & (x) é" "a&b ^ !x! (1) é; x,y=z 'q'.png" base.png exact
}

group_hard_tifs() {
    make_base
    make_tif_fixtures
    make_16bit_fixtures
    gdal_copy deflate.tif -co COMPRESS=DEFLATE

    #            case             source                reference             method tolerance extra
    convert_case jpeg_ycbcr       jpeg_ycbcr.tif        base.png              rmse   0.03
    convert_case tiled            tiled.tif             base.png              exact
    convert_case uint16           uint16.tif            uint16_reference.png  within 1
    convert_case int16            int16.tif             ramp.png              within 1
    convert_case cmyk8            cmyk8.tif             base.png              within 2
    convert_case cmyk16           cmyk16.tif            base.png              within 2
    convert_case lzw_predictor    lzw_predictor.tif     base.png              exact
    convert_case deflate          deflate.tif           base.png              exact
    convert_case bigtiff          bigtiff.tif           base.png              exact
    TARGET_SIDE_FILES="multipage~page2.tif" \
    convert_case multipage        multipage.tif         base.png              exact  0    second_page_beside
    convert_case band_interleaved band_interleaved.tif  base.png              exact
    convert_case bilevel_g4       bilevel_g4.tif        bilevel_g4.tif        exact
    convert_case georeferenced    georeferenced.tif     base.png              exact  0    keeps_georeferencing
}

group_failures() {
    make_base
    local earlier

    CURRENT_CASE=line_endings
    # cmd.exe misreads labels and jumps in a batch file with bare LF line ends.
    [ "$(grep -c $'\r$' "$SCRIPT")" -eq "$(wc -l <"$SCRIPT")" ] || fail "not CRLF throughout"

    # Not an image at all: GDAL refuses it at once; an earlier target stays as it was.
    new_case not_an_image
    echo "just text" >"$FOLDER/broken.png"
    gdal_translate -q "$FIX/base.png" "$FOLDER/tarv_converted/broken.tif"
    earlier="$(checksum "$FOLDER/tarv_converted/broken.tif")"
    run_script "$FOLDER/broken.png" "$FOLDER/tarv_converted/broken.tif"
    expect_exit 1
    expect_message "GDAL cannot read it as an image"
    [ "$(checksum "$FOLDER/tarv_converted/broken.tif")" = "$earlier" ] || fail "earlier target changed"
    expect_only_files "$FOLDER/tarv_converted" broken.tif

    # A PNG cut short: it opens, and fails only while the pixels are written out. The half-written
    # file must go, and the earlier target stay.
    new_case truncated
    "$MAGICK" "$FIX/base.png" -resize 800% "$FIX/big.png"
    head -c "$(($(stat -c %s "$FIX/big.png") / 2))" "$FIX/big.png" >"$FOLDER/cut.png"
    gdal_translate -q "$FIX/base.png" "$FOLDER/tarv_converted/cut.tif"
    earlier="$(checksum "$FOLDER/tarv_converted/cut.tif")"
    run_script "$FOLDER/cut.png" "$FOLDER/tarv_converted/cut.tif"
    expect_exit 1
    expect_message "not converted"
    [ "$(checksum "$FOLDER/tarv_converted/cut.tif")" = "$earlier" ] || fail "earlier target changed"
    expect_only_files "$FOLDER/tarv_converted" cut.tif

    # A failed first conversion leaves no target at all.
    new_case truncated_no_earlier
    cp "$WORK/truncated/cut.png" "$FOLDER/"
    run_script --new-console "$FOLDER/cut.png" "$FOLDER/tarv_converted/cut.tif"
    expect_exit 1
    expect_only_files "$FOLDER/tarv_converted"

    # A good conversion replaces an earlier target.
    new_case replaces_earlier
    cp "$FIX/base.png" "$FOLDER/"
    echo "old" >"$FOLDER/tarv_converted/base.tif"
    run_script "$FOLDER/base.png" "$FOLDER/tarv_converted/base.tif"
    expect_exit 0
    check_standard_tif "$FOLDER/tarv_converted/base.tif" PackBits
    check_pixels "$FOLDER/tarv_converted/base.tif" "$FIX/base.png" exact

    # The tool hands over sub-folders whose names end in an image extension.
    new_case folder_source
    mkdir "$FOLDER/old.TIF"
    run_script "$FOLDER/old.TIF" "$FOLDER/tarv_converted/old.tif"
    expect_exit 1
    expect_message "the source is a folder"
    expect_only_files "$FOLDER/tarv_converted"

    new_case missing_source
    run_script "$FOLDER/gone.png" "$FOLDER/tarv_converted/gone.tif"
    expect_exit 1
    expect_message "the source is not found"
    expect_only_files "$FOLDER/tarv_converted"

    # The tool runs the script even when it could not make the output folder.
    new_case missing_target_folder
    cp "$FIX/base.png" "$FOLDER/"
    rmdir "$FOLDER/tarv_converted"
    run_script "$FOLDER/base.png" "$FOLDER/tarv_converted/base.tif"
    expect_exit 1
    expect_message "the target folder .* is not found"
    expect_only_files "$FOLDER" base.png

    new_case no_target
    cp "$FIX/base.png" "$FOLDER/"
    run_script "$FOLDER/base.png" ""
    expect_exit 2
    expect_message "image_to_tif: usage"
}

# ---- Faithful pictures -------------------------------------------------------------------------------
# Grey of fewer than 8 bits comes out as it looks, palettes stay palettes, samples of 9 to 15 bits
# in 16-bit containers are scaled from their declared depth (a 12-bit JPEG from 12 bits), and an animated GIF gives its first
# frame. References are ImageMagick's decodes of the sources.
group_depths() {
    make_base
    make_depth_fixtures

    #            case         source        reference                method tolerance extra check
    convert_case grey1_png    grey1.png     grey1_png_reference.png  exact  0         is_grey
    convert_case grey2_png    grey2.png     grey2_png_reference.png  exact  0         is_grey
    convert_case grey4_png    grey4.png     grey4_png_reference.png  exact  0         is_grey
    # GDAL shows a 1-bit TIF with a black and white palette, which stays.
    convert_case grey1_tif    grey1.tif     grey1_tif_reference.png  exact  0         is_palette
    convert_case grey2_tif    grey2.tif     grey2_tif_reference.png  exact  0         is_grey
    convert_case grey4_tif    grey4.tif     grey4_tif_reference.png  exact  0         is_grey
    convert_case palette4_png palette4.png  palette8.png             exact  0         is_palette
    convert_case rgb9_tif     rgb9.tif      base.png                 within 1
    convert_case rgb12_tif    rgb12.tif     base.png                 within 1
    convert_case rgb15_tif    rgb15.tif     base.png                 within 1
    convert_case twelve_jpg   jpeg12.jpg    base.png                 rmse   0.03
    convert_case animated_gif animated.gif  first_frame.png          exact  0         is_palette
}

# ---- Damaged sources and failing steps ----------------------------------------------------------------
# Converts FOLDER/<source> over an earlier target and expects a failure with MESSAGE, the earlier
# target as it was, and no file left behind.
expect_refused() { # expect_refused <source file in FOLDER> <message> [run_script options...]
    local source="$1" message="$2"
    shift 2
    local target="$FOLDER/tarv_converted/${source%.*}.tif" earlier
    gdal_translate -q "$FIX/base.png" "$target"
    earlier="$(checksum "$target")"
    run_script "$@" "$FOLDER/$source" "$target"
    expect_exit 1
    expect_message "$message"
    [ "$(checksum "$target")" = "$earlier" ] || fail "earlier target changed"
    expect_only_files "$FOLDER/tarv_converted" "${source%.*}.tif"
    expect_only_files "$FOLDER" "$source" tarv_converted
}

# A copy of the script whose console wait runs the stub instead, which leaves a mark when started;
# beside the engine, where the shipped script has one.
WAIT_STUB=""
script_with_wait_stub() {
    mkdir -p "$WORK/wait"
    if [ -d "$(dirname "$SCRIPT")/engine" ]; then
        ln -sfn "$(dirname "$SCRIPT")/engine" "$WORK/wait/engine"
    fi
    cp "$STUB_PROGRAM" "$WORK/wait/wait.exe"
    WAIT_STUB="$WORK/wait/wait.exe"
    CHOICE_SCRIPT="$WORK/wait/image_to_tif.bat"
    local text from='%SystemRoot%\System32\timeout.exe'
    text="$(cat "$SCRIPT")"
    grep -qF "$from" <<<"$text" || fail "the script runs no timeout.exe"
    printf '%s\r\n' "${text//"$from"/"$(winpath "$WAIT_STUB")"}" | sed 's/\r\r$/\r/' >"$CHOICE_SCRIPT"
}

group_damaged() {
    make_base
    make_photo_fixtures
    local size
    size="$(stat -c %s "$FIX/photo.jpg")"
    head -c $((size * 2 / 3)) "$FIX/photo.jpg" >"$FIX/cut.jpg"

    rik_sample_cases
    # Cut inside its last block: the rows are all there, the zlib data of that block is not.
    new_case rik3_zlib_last_block_cut
    head -c $(($(stat -c %s "$FIX/rik3_zlib.rik") - 20)) "$FIX/rik3_zlib.rik" >"$FOLDER/cut.rik"
    expect_refused cut.rik "the RIK file is cut short"

    echo "just text" >"$FIX/not_a_bmp.bmp"
    local damaged
    for damaged in "cut.jpg|damaged or cut short" "corrupt.jpg|damaged or cut short" \
        "not_a_bmp.bmp|GDAL cannot read it as an image"; do
        new_case "damaged_${damaged%%.*}"
        cp "$FIX/${damaged%%|*}" "$FOLDER/"
        expect_refused "${damaged%%|*}" "${damaged#*|}"
    done
    # The whole JPEG still converts.
    convert_case photo photo.jpg photo.jpg within 1

    # The console wait after a failure, unless the caller watches (IMAGE_TO_TIF_WATCHED=1).
    script_with_wait_stub
    local watched expected
    for watched in "unset|waits" "1|no wait" "0|waits" "yes|waits"; do
        new_case "watched_${watched%%|*}"
        echo "just text" >"$FOLDER/broken.png"
        rm -f "$WAIT_STUB.started"
        unset IMAGE_TO_TIF_WATCHED
        if [ "${watched%%|*}" != unset ]; then
            export IMAGE_TO_TIF_WATCHED="${watched%%|*}"
        fi
        expect_refused broken.png "GDAL cannot read it as an image" --script="$CHOICE_SCRIPT"
        unset IMAGE_TO_TIF_WATCHED
        expected="${watched#*|}"
        if [ "$expected" = waits ] && [ ! -f "$WAIT_STUB.started" ]; then
            fail "no wait after the failure"
        elif [ "$expected" = "no wait" ] && [ -f "$WAIT_STUB.started" ]; then
            fail "waited although the caller watches"
        fi
    done
}

# ---- BMPs with a V4 or V5 header -----------------------------------------------------------------------
# As screenshots and some editors save them.
group_newer_bmps() {
    make_base
    make_newer_bmp_fixtures

    #            case         source          reference method
    convert_case v5_24        v5_24.bmp       base.png  exact
    convert_case v4_24        v4_24.bmp       base.png  exact
    convert_case v5_alpha     v5_alpha.bmp    base.png  exact
    convert_case v5_opaque32  v5_opaque32.bmp base.png  exact

    # 16-bit colours and palettes.
    convert_case rgb565       rgb565.bmp      rgb565_view.png     within 2
    convert_case v5_palette   v5_palette.bmp  v5_palette_view.png exact  0   is_palette

    new_case v5_cut
    cut_copy v5_alpha.bmp 2 3 cut.bmp
    expect_refused cut.bmp "the BMP file is cut short"
    # RLE4 and 11-11-10 bitfields, through the Windows converter's own BMP reader.
    /usr/bin/python3 "$(dirname "$0")/../converter/make_bmp_kinds.py" "$FIX" || fail "BMP fixtures not made"
    convert_case rle4 rle4_40.bmp rle4_40_view.png exact 0 is_palette
    convert_case bitfields bitfields_11_11_10.bmp bitfields_11_11_10_view.png within 1
}

# ---- Orientation ----------------------------------------------------------------------------------------
group_orientation() {
    make_base
    make_orientation_fixtures
    local orientation
    for orientation in 2 3 4 5 6 7 8; do
        #            case                       source                     reference                          method tolerance
        convert_case "orientation_$orientation" "turned$orientation.jpg" "turned${orientation}_view.png" within 1
    done

    # Coordinates describe the stored pixels: a georeferenced image stays as stored, and placed.
    SIDE_FILES="placed.jgw placed.jpg.aux.xml" \
        convert_case georeferenced placed.jpg base.jpg within 1 keeps_georeferencing
}

# ---- Side files ----------------------------------------------------------------------------------------
# A world file gives the position, an .aux.xml beside the image the coordinate system: both reach the
# target, and no .aux.xml is written anywhere.
group_side_files() {
    make_base
    make_side_file_fixtures

    #                                                 case      source   reference method tol extra
    SIDE_FILES="base.pgw base.png.aux.xml" convert_case side_png base.png base.png exact  0   keeps_georeferencing
    SIDE_FILES="base.jgw base.jpg.aux.xml" convert_case side_jpg base.jpg base.jpg within 1   keeps_georeferencing
    # A TIF without GeoTIFF tags: GDAL's TIF reader has its own order of where coordinates come from.
    SIDE_FILES="plain.tfw plain.tif.aux.xml" convert_case side_tif plain.tif base.png exact 0 keeps_sweref_from_side_files
}

# CHOICE_SCRIPT: a copy of the shipped script with one choice line changed, beside the engine.
script_with() {
    local from="$1" to="$2"
    mkdir -p "$WORK/choices"
    ln -sfn "$(dirname "$SCRIPT")/engine" "$WORK/choices/engine"
    CHOICE_SCRIPT="$WORK/choices/choice_${2//[^A-Za-z0-9]/_}.bat"
    grep -q "^$from"$'\r$' "$SCRIPT" || fail "no line $from in the script"
    sed "s/^$from\r\$/$to\r/" "$SCRIPT" >"$CHOICE_SCRIPT"
}

group_choices() {
    make_base
    gdal_copy georeferenced.tif -a_srs EPSG:32633 -a_ullr 500000 6000000 500610 5999530

    local choice shown_as
    for choice in "LZW LZW" "NONE None"; do
        read -r choice shown_as <<<"$choice"
        new_case "compression_$choice"
        script_with 'set "COMPRESSION=PACKBITS"' "set \"COMPRESSION=$choice\""
        cp "$FIX/base.png" "$FOLDER/"
        run_script --script="$CHOICE_SCRIPT" "$FOLDER/base.png" "$FOLDER/tarv_converted/base.tif"
        expect_exit 0
        check_standard_tif "$FOLDER/tarv_converted/base.tif" "$shown_as"
        check_pixels "$FOLDER/tarv_converted/base.tif" "$FIX/base.png" exact
    done

    # A world file instead of GeoTIFF tags; one left from an earlier target without it goes.
    new_case world_file
    script_with 'set "GEOREFERENCING=GEOTIFF"' 'set "GEOREFERENCING=WORLDFILE"'
    cp "$FIX/georeferenced.tif" "$FIX/base.png" "$FOLDER/"
    run_script --script="$CHOICE_SCRIPT" "$FOLDER/georeferenced.tif" "$FOLDER/tarv_converted/geo.tif"
    expect_exit 0
    check_standard_tif "$FOLDER/tarv_converted/geo.tif" PackBits
    grep -qi 'geokey\|Tag 34735' <<<"$(tiffinfo "$FOLDER/tarv_converted/geo.tif" 2>&1)" &&
        fail "has GeoTIFF tags"
    local want got
    want="$(gdalinfo "$FIX/georeferenced.tif" | grep -E '^(Origin|Pixel Size)')"
    got="$(gdalinfo "$FOLDER/tarv_converted/geo.tif" | grep -E '^(Origin|Pixel Size)')"
    [ "$want" = "$got" ] || fail "world file places the image at: $got"
    expect_only_files "$FOLDER/tarv_converted" geo.tif geo.tfw
    run_script --script="$CHOICE_SCRIPT" "$FOLDER/base.png" "$FOLDER/tarv_converted/geo.tif"
    expect_exit 0
    expect_only_files "$FOLDER/tarv_converted" geo.tif

    # Every page of a document, unless the choice is its first page only, which leaves nothing of
    # an earlier run of every page beside it.
    new_case pages
    make_pages_pdf "$FOLDER/plan.pdf" 3
    run_script "$FOLDER/plan.pdf" "$FOLDER/tarv_converted/plan.tif"
    expect_exit 0
    expect_message "Page 3 of 3"
    expect_only_files "$FOLDER/tarv_converted" plan.tif plan~page2.tif plan~page3.tif
    script_with 'set "PAGES=EVERY"' 'set "PAGES=FIRST"'
    run_script --script="$CHOICE_SCRIPT" "$FOLDER/plan.pdf" "$FOLDER/tarv_converted/plan.tif"
    expect_exit 0
    expect_only_files "$FOLDER/tarv_converted" plan.tif

    # Half the resolution, half the size.
    new_case pdf_dpi
    script_with 'set "PDF_DPI=300"' 'set "PDF_DPI=150"'
    "$MAGICK" "$FIX/base.png" -resize 200% "$FIX/double.png"
    gdal_translate -q -of PDF -co DPI=300 "$FIX/double.png" "$FOLDER/page.pdf"
    run_script --script="$CHOICE_SCRIPT" "$FOLDER/page.pdf" "$FOLDER/tarv_converted/page.tif"
    expect_exit 0
    check_pixels "$FOLDER/tarv_converted/page.tif" "$FIX/base.png" rmse 0.05
}

# What the script itself still does around the converter: its arguments, its exit codes, and the
# missing engine. (The wait after a failure is in the damaged group.)
group_door() {
    make_base

    # The caller that offers a file for the reason gets the script's own line there.
    new_case no_engine
    cp "$FIX/base.png" "$FOLDER/"
    : >"$FOLDER/reason"
    TARV_REASON_FILE="$(winpath "$FOLDER/reason")" run_script --script="$(script_without_engine)" \
        "$FOLDER/base.png" "$FOLDER/tarv_converted/base.tif"
    expect_exit 3
    expect_message "the folder \"engine\" with tarv_convert.exe is missing"
    expect_only_files "$FOLDER/tarv_converted"
    expect_reason "$FOLDER/reason" "^image_to_tif: the folder \"engine\" with tarv_convert.exe is missing beside the conversion script; unpack the whole zip again\$"

    # A converter that cannot be started (a file cut short while the zip was unpacked, or rewritten
    # under a running run) leaves no line of its own: the script's line says so in its place.
    new_case unstartable_engine
    cp "$FIX/base.png" "$FOLDER/"
    : >"$FOLDER/reason"
    local broken_script
    broken_script="$(script_without_engine)"
    mkdir -p "${broken_script%/*}/engine"
    : >"${broken_script%/*}/engine/tarv_convert.exe"
    TARV_REASON_FILE="$(winpath "$FOLDER/reason")" run_script --script="$broken_script" \
        "$FOLDER/base.png" "$FOLDER/tarv_converted/base.tif"
    rm -r "${broken_script%/*}/engine"
    [ "$LAST_EXIT" -ne 0 ] || fail "an unstartable converter ended with exit code 0"
    expect_only_files "$FOLDER/tarv_converted"
    expect_reason "$FOLDER/reason" "^image_to_tif: tarv_convert.exe .*\(could not be started\|gave no reason\)"

    local arguments name source target
    for arguments in "no_source||x.tif" "no_target|base.png|"; do
        IFS='|' read -r name source target <<<"$arguments"
        new_case "$name"
        cp "$FIX/base.png" "$FOLDER/"
        : >"$FOLDER/reason"
        TARV_REASON_FILE="$(winpath "$FOLDER/reason")" \
            run_script "${source:+$FOLDER/$source}" "${target:+$FOLDER/tarv_converted/$target}"
        expect_exit 2
        expect_message "image_to_tif: usage"
        expect_only_files "$FOLDER/tarv_converted"
        expect_reason "$FOLDER/reason" "^image_to_tif: the conversion script was not given both"
    done

    # The converter's own code comes back: 1 for a failure, 0 for a conversion. Its failure line
    # reaches the file for the reason through the script; a conversion leaves that file empty.
    new_case failure_code
    echo "just text" >"$FOLDER/broken.png"
    : >"$FOLDER/reason"
    TARV_REASON_FILE="$(winpath "$FOLDER/reason")" \
        run_script "$FOLDER/broken.png" "$FOLDER/tarv_converted/broken.tif"
    expect_exit 1
    expect_message "tarv_convert: .*broken.png\" not converted"
    expect_reason "$FOLDER/reason" "^tarv_convert: .*broken.png\" not converted: GDAL cannot read it"
    new_case success_code
    cp "$FIX/base.png" "$FOLDER/"
    : >"$FOLDER/reason"
    TARV_REASON_FILE="$(winpath "$FOLDER/reason")" \
        run_script "$FOLDER/base.png" "$FOLDER/tarv_converted/base.tif"
    expect_exit 0
    check_pixels "$FOLDER/tarv_converted/base.tif" "$FIX/base.png" exact
    [ ! -s "$FOLDER/reason" ] || fail "a conversion left a reason: $(cat "$FOLDER/reason")"
}

# ---- GIFs on their screens ------------------------------------------------------------------------
# A GIF whose first image lies at an offset on a larger logical screen comes out at the screen's
# size, the image at its place and the rest in the background colour: the views are computed by
# make_screen_gif from the same numbers, not decoded.
group_gif_screens() {
    make_base
    local layout name
    for layout in "placed 90 70 5 20 15 61 47 global" "no_global_table 90 70 5 20 15 61 47 local" \
        "partly_outside 90 70 5 50 40 61 47 global"; do
        read -r name layout <<<"$layout"
        # shellcheck disable=SC2086 # the layout is a list of numbers
        make_screen_gif "$FIX/$name.gif" "$FIX/${name}_view.ppm" $layout
        convert_case "$name" "$name.gif" "${name}_view.ppm" exact 0 is_palette
    done
}

# ---- One writer per file -------------------------------------------------------------------------
# The Windows converter itself, with no script around it: two of them started at once leave the
# tightest race.
converter_exe() {
    echo "$(dirname "$SCRIPT")/engine/tarv_convert.exe"
}

# Starts the converter on SOURCE and TARGET in the background, its messages in LOG; sets STARTED
# to the process of the Windows program (wine-run.sh ends in exec).
start_converter() { # start_converter <source> <target> <log>
    env -u WINEPATH "$WINE_RUN" "$(converter_exe)" "$(winpath "$1")" "$(winpath "$2")" \
        >"$3" 2>&1 </dev/null &
    STARTED=$!
}

# A failure of the converter names the reason; none may blame the source, and none is a crash.
no_blame_in() { # no_blame_in <log>...
    local log
    for log in "$@"; do
        grep -q "damaged" "$log" && fail "a failure blames the source: $(cat "$log")"
        grep -q "crashed" "$log" && fail "a converter crashed: $(cat "$log")"
    done
    return 0
}

# Two conversions of one source to one target at once, many times, over an earlier target or none,
# the second at the same moment or a little later: every target that exists opens and holds the
# whole picture, no conversion reports success without one, and no partial file stays once both
# ended. Wine's exit codes are the converter's own here (neither is killed).
group_writers() {
    make_base
    # Noise, so that writing takes long enough under Wine for two conversions to overlap.
    "$MAGICK" -size 2000x1500 xc: +noise Random -depth 8 "PNG24:$FIX/large.png"
    new_case at_once
    cp "$FIX/large.png" "$FOLDER/"
    local target="$FOLDER/tarv_converted/large.tif" try first second first_exit second_exit earlier
    local delays=(0 0 0.05 0 0.1)
    for try in $(seq 1 15); do
        CURRENT_CASE="at_once try $try"
        # Every other try replaces an earlier target.
        [ $((try % 2)) -eq 1 ] && rm -f "$target"
        earlier=no
        [ -f "$target" ] && earlier=yes
        start_converter "$FOLDER/large.png" "$target" "$WORK/first.log"
        first=$STARTED
        sleep "${delays[$((try % ${#delays[@]}))]}"
        start_converter "$FOLDER/large.png" "$target" "$WORK/second.log"
        second=$STARTED
        wait "$first"
        first_exit=$?
        wait "$second"
        second_exit=$?
        local exit_code
        for exit_code in "$first_exit" "$second_exit"; do
            [ "$exit_code" -eq 0 ] || [ "$exit_code" -eq 1 ] || fail "exit code $exit_code"
        done
        if { [ "$first_exit" -eq 0 ] || [ "$second_exit" -eq 0 ]; } && [ ! -f "$target" ]; then
            fail "exit code 0 without a target"
        fi
        if [ -f "$target" ]; then
            tiffinfo "$target" >/dev/null 2>&1 || fail "the target does not open"
            check_pixels "$target" "$FIX/large.png" exact
        elif [ "$earlier" = yes ]; then
            fail "the earlier target is gone"
        fi
        no_blame_in "$WORK/first.log" "$WORK/second.log"
        if [ -f "$target" ]; then
            expect_only_files "$FOLDER/tarv_converted" large.tif
        else
            expect_only_files "$FOLDER/tarv_converted"
        fi
        expect_only_files "$FOLDER" large.png tarv_converted
    done

    # A conversion killed while it writes leaves its partial file; the next conversion into the
    # folder, of another image through the shipped script, removes it. Wine gives a killed process
    # exit code 0, so the killed one is judged by its files alone.
    new_case killed
    "$MAGICK" -size 3000x3000 xc: +noise Random -depth 8 "PNG24:$FOLDER/noise.png"
    cp "$FIX/base.png" "$FOLDER/"
    local converted="$FOLDER/tarv_converted" waited=0
    start_converter "$FOLDER/noise.png" "$converted/noise.tif" "$WORK/killed_converter.log"
    local killed=$STARTED
    # Killed a moment after its partial file appears, long before a picture this size is written.
    while [ "$waited" -lt 600 ] &&
        [ "$(find "$converted" -name 'noise.~converting-*.tif' | wc -l)" -eq 0 ]; do
        sleep 0.05
        waited=$((waited + 1))
    done
    sleep 0.2
    kill -9 "$killed"
    wait "$killed" 2>/dev/null
    if [ -f "$converted/noise.tif" ]; then
        fail "the conversion ended before it was killed; a larger image is needed"
    elif [ "$(find "$converted" -name 'noise.~converting-*.tif' | wc -l)" -ne 1 ]; then
        fail "no partial file left by the killed conversion: $(ls -A "$converted" | tr '\n' ' ')"
    fi
    run_script "$FOLDER/base.png" "$converted/base.tif"
    expect_exit 0
    check_pixels "$converted/base.tif" "$FIX/base.png" exact
    expect_only_files "$converted" base.tif
}

# The file for the reason holds one line, ended by CR LF, that matches the pattern.
expect_reason() { # expect_reason <file> <pattern>
    local lines
    lines="$(wc -l <"$1")"
    [ "$lines" -eq 1 ] || fail "$lines lines in the file for the reason, expected one"
    tr -d '\r' <"$1" | grep -q -- "$2" || fail "the file for the reason holds: $(cat "$1")"
}

case "$GROUP" in
    formats | hard_tifs | failures | choices | door | depths | damaged | side_files | orientation | newer_bmps | \
        gif_screens | writers)
        "group_$GROUP"
        ;;
    *)
        echo "unknown group: $GROUP"
        exit 2
        ;;
esac
finish
