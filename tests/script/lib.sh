# shellcheck shell=bash
# Shared by the tests of the script and of the converter: running the conversion script under Wine,
# the pictures they convert, and the checks of the results.
# Expects from CMake: WINE_RUN, WINE_PREFIX, SCRIPT, RUN_SCRIPT and WORK.

# Wine's parsing of Unix names and its console need a UTF-8 locale for non-ASCII file names.
export LC_ALL=C.UTF-8
# ImageMagick from Debian, by full path: another `convert` may come first on PATH.
# shellcheck disable=SC2034 # used by the test groups
MAGICK=/usr/bin/convert
COMPARE=/usr/bin/compare

# The shipped script alone in a folder, without the engine beside it.
script_without_engine() {
    local copy="$WORK/without_engine/image_to_tif.bat"
    mkdir -p "${copy%/*}"
    cp "$SCRIPT" "$copy"
    echo "$copy"
}

FAILURES=0
CURRENT_CASE=""
LAST_EXIT=0
LAST_LOG=""

fail() {
    echo "FAIL [$CURRENT_CASE]: $*"
    if [ -n "$LAST_LOG" ] && [ -s "$LAST_LOG" ]; then
        sed 's/^/    | /' "$LAST_LOG"
    fi
    FAILURES=$((FAILURES + 1))
}

finish() {
    if [ "$FAILURES" -ne 0 ]; then
        echo "$FAILURES check(s) failed"
        exit 1
    fi
    echo "all checks passed"
}

# The Windows name Wine gives a Unix path (drive Z: is the Unix root).
winpath() {
    local path="$1"
    [ -n "$path" ] && echo "Z:${path//\//\\}"
}

# Runs the script on SOURCE and TARGET (Unix paths) with the tool's command line, in this console
# so that its messages land in the log; with --new-console through the tool's own runner, as the
# tool starts it. The script converts with the engine beside it. Sets LAST_EXIT and LAST_LOG.
run_script() {
    local mode=(--same-console) script="$SCRIPT"
    while [ $# -gt 2 ]; do
        case "$1" in
            --new-console) mode=() ;;
            --script=*) script="${1#--script=}" ;;
        esac
        shift
    done
    LAST_LOG="$WORK/$CURRENT_CASE.log"
    # Wine puts WINEPATH before the PATH; left empty, it would start the PATH with an empty entry,
    # on which Wine's cmd.exe fails to run "for /f" commands.
    local attempt
    for attempt in 1 2; do
        env -u WINEPATH "$WINE_RUN" "$RUN_SCRIPT" "${mode[@]}" "$(winpath "$script")" \
            "$(winpath "$1")" "$(winpath "$2")" >"$LAST_LOG" 2>&1 </dev/null
        LAST_EXIT=$?
        # In this console the script says something before any other step, so a failure with
        # nothing said is Wine failing to start a process on a busy machine: tried once more.
        if [ "$LAST_EXIT" -eq 0 ] || [ -s "$LAST_LOG" ] || [ ${#mode[@]} -eq 0 ]; then
            break
        fi
        echo "note [$CURRENT_CASE]: exit code $LAST_EXIT and no output on try $attempt" >&2
    done
}

# Starts a case in a fresh FOLDER, laid out as the tool does: the source in it, the target in its
# sub-folder tarv_converted.
new_case() {
    CURRENT_CASE="$1"
    LAST_LOG=""
    FOLDER="$WORK/$1"
    rm -rf "$FOLDER"
    mkdir -p "$FOLDER/tarv_converted"
}

expect_exit() {
    [ "$LAST_EXIT" -eq "$1" ] || fail "exit code $LAST_EXIT, expected $1"
}

expect_message() {
    grep -q -- "$1" "$LAST_LOG" || fail "console lacks: $1"
}

# Nothing but the listed names in FOLDER: no temporary, side-car or half-written files.
expect_only_files() {
    local folder="$1"
    shift
    local expected actual
    expected="$(printf '%s\n' "$@" | sort)"
    actual="$(ls -A "$folder" | sort)"
    [ "$expected" = "$actual" ] || fail "files in ${folder##*/}: $(echo "$actual" | tr '\n' ' ')"
}

# The kind of TIF that old readers take: one image, classic TIFF, strips, 8-bit unsigned samples,
# pixel-interleaved, grey, palette or RGB with no extra samples, the given compression and no
# predictor.
check_standard_tif() {
    local tif="$1" compression="$2"
    if [ ! -f "$tif" ]; then
        fail "no target written"
        return
    fi
    local info
    info="$(tiffinfo "$tif" 2>&1)"
    local magic
    magic="$(head -c 4 "$tif" | od -An -tx1 | tr -d ' \n')"
    case "$magic" in
        49492a00 | 4d4d002a) ;;
        *) fail "not a classic TIFF header: $magic" ;;
    esac
    [ "$(grep -c '^TIFF Directory at offset' <<<"$info")" -eq 1 ] || fail "more than one image"
    grep -q 'Tile Width' <<<"$info" && fail "tiled"
    grep -q 'Bits/Sample: 8$' <<<"$info" || fail "not 8 bits per sample"
    grep -q 'Sample Format: \(signed\|IEEE\)' <<<"$info" && fail "samples not unsigned integers"
    grep -q "Compression Scheme: $compression\$" <<<"$info" || fail "compression is not $compression"
    grep 'Predictor' <<<"$info" | grep -qv 'Predictor: none' && fail "has a predictor"
    grep -q 'Extra Samples' <<<"$info" && fail "has extra samples (alpha)"
    if grep -q 'Samples/Pixel: [3]$' <<<"$info"; then
        grep -q 'Photometric Interpretation: RGB color' <<<"$info" || fail "3 samples but not RGB"
        grep -q 'Planar Configuration: single image plane' <<<"$info" || fail "not interleaved"
    elif ! grep -q 'Photometric Interpretation: \(min-is-black\|min-is-white\|palette color\)' \
        <<<"$info"; then
        fail "neither RGB, grey nor palette"
    fi
}

# Same size as REFERENCE, and pixels equal to it: exactly, within TOLERANCE percent per channel,
# or for lossy sources by a root-mean-square error below TOLERANCE (a fraction).
check_pixels() {
    local tif="$1" reference="$2" method="$3" tolerance="${4:-0}"
    [ -f "$tif" ] || return
    local size_out size_ref
    size_out="$(/usr/bin/identify -format '%wx%h' "$tif" 2>/dev/null)"
    size_ref="$(/usr/bin/identify -format '%wx%h' "$reference" 2>/dev/null)"
    [ "$size_out" = "$size_ref" ] || fail "size $size_out, expected $size_ref"
    local difference
    case "$method" in
        exact | within)
            difference="$("$COMPARE" -quiet -metric AE -fuzz "${tolerance}%" "$reference" "$tif" null: 2>&1)"
            [ "$difference" = "0" ] || fail "$difference pixels differ beyond ${tolerance}%"
            ;;
        rmse)
            difference="$("$COMPARE" -quiet -metric RMSE "$reference" "$tif" null: 2>&1 | sed 's/.*(\(.*\))/\1/')"
            awk -v d="$difference" -v t="$tolerance" 'BEGIN { exit !(d < t) }' ||
                fail "root-mean-square error $difference, expected below $tolerance"
            ;;
    esac
}

checksum() {
    md5sum <"$1" | cut -d' ' -f1
}

# ---- Checks shared by the tests of the script and of the converter ------------------------------

is_palette() {
    grep -q 'Photometric Interpretation: palette color' <<<"$(tiffinfo "$1" 2>&1)" || fail "palette lost"
}

is_grey() {
    grep -q 'Photometric Interpretation: min-is-black' <<<"$(tiffinfo "$1" 2>&1)" || fail "not grey"
}

# Origin, pixel size and coordinate system as in the source, read from the TIF alone.
keeps_georeferencing() {
    local target="$1" source="$2" want got
    want="$(gdalinfo "$source" | grep -E '^(Origin|Pixel Size)')"
    got="$(gdalinfo "$target" | grep -E '^(Origin|Pixel Size)')"
    if [ -z "$want" ] || [ "$want" != "$got" ]; then
        fail "georeferencing lost: $got"
    fi
    grep -q 'ID\["EPSG",32633\]' <<<"$(gdalinfo "$target")" || fail "coordinate system lost"
}

# Size, origin, pixel size and coordinate system as the sample's gdalinfo.txt gives them.
matches_rik_sample() {
    local target="$1" source="$2" expected="${2%.rik}.gdalinfo.txt" line info
    info="$(gdalinfo "$target")"
    while IFS= read -r line; do
        case "$line" in
            "Coordinate system: EPSG:"*)
                grep -q "ID\\[\"EPSG\",${line##*:}\\]" <<<"$info" || fail "coordinate system lost" ;;
            *) grep -qxF "$line" <<<"$info" || fail "lacks: $line" ;;
        esac
    done <"$expected"
}

# The transparent right part of the page comes out white.
white_background() {
    local pixel
    pixel="$("$MAGICK" "$1" -format '%[pixel:p{55,20}]' info:)"
    [ "$pixel" = "srgb(255,255,255)" ] || [ "$pixel" = "white" ] || fail "background is $pixel"
}

# ---- Inputs shared by the tests of the script and of the converter ------------------------------
# An odd size, so that row and strip arithmetic cannot hide behind round numbers.
make_base() {
    "$MAGICK" -size 61x47 -seed 7 plasma:fractal -blur 0x1 -depth 8 -type TrueColor "PNG24:$FIX/base.png"
}

gdal_copy() { # gdal_copy <output> <gdal_translate options...>
    local output="$1"
    shift
    gdal_translate -q "$@" "$FIX/base.png" "$FIX/$output" || echo "could not make $output"
}

# A PDF page with a line in each of Courier, Helvetica and Times-Roman, none of them embedded: a
# reader draws them with fonts of its own system.
make_font_pdf() { # make_font_pdf <output>
    local text='BT /F1 20 Tf 10 58 Td (Courier 123) Tj /F2 20 Tf 0 -22 Td (Helvetica 456) Tj'
    text+=' /F3 20 Tf 0 -22 Td (Times 789) Tj ET'
    local objects=(
        '<< /Type /Catalog /Pages 2 0 R >>'
        '<< /Type /Pages /Kids [3 0 R] /Count 1 >>'
        '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 80] /Contents 4 0 R /Resources << /Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R >> >> >>'
        "<< /Length ${#text} >>"$'\nstream\n'"$text"$'\nendstream'
        '<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>'
        '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>'
        '<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>'
    )
    local pdf=$'%PDF-1.4\n' xref="" i
    for i in "${!objects[@]}"; do
        xref+="$(printf '%010d 00000 n' "${#pdf}")"$'\r\n'
        pdf+="$((i + 1)) 0 obj"$'\n'"${objects[$i]}"$'\nendobj\n'
    done
    printf '%sxref\n0 %d\n0000000000 65535 f\r\n%strailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n' \
        "$pdf" $((${#objects[@]} + 1)) "$xref" $((${#objects[@]} + 1)) "${#pdf}" >"$1"
}

# A JPEG whose EXIF orientation (1 to 8) tells viewers to turn or mirror it: a single tag in big-endian
# byte order, in an APP1 segment put first.
with_orientation() { # with_orientation <jpeg> <orientation> <output>
    {
        printf '\xff\xd8\xff\xe1\x00\x22Exif\x00\x00MM\x00\x2a\x00\x00\x00\x08\x00\x01'
        printf '\x01\x12\x00\x03\x00\x00\x00\x01\x00'"\\x0$2"'\x00\x00\x00\x00\x00\x00'
        tail -c +3 "$1"
    } >"$3"
}
