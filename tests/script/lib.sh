# shellcheck shell=bash
# Shared by the tests of the script and of the converter: running the conversion script under Wine,
# the pictures they convert, and the checks of the results.
# Expects from CMake: WINE_RUN, WINE_PREFIX, SCRIPT, RUN_SCRIPT and WORK (the converter's tests:
# WORK alone); from the test: FIX, the folder of fixtures, RIK_SAMPLES, and its own run_conversion
# and expect_refused for convert_case and rik_sample_cases.

# Wine's parsing of Unix names and its console need a UTF-8 locale for non-ASCII file names.
export LC_ALL=C.UTF-8
# ImageMagick from Debian, by full path: another `convert` may come first on PATH.
# shellcheck disable=SC2034 # used by the test groups
MAGICK=/usr/bin/convert
COMPARE=/usr/bin/compare
# The checker's profile of the TIF every conversion writes (tests/converter/tif_baseline.cfg).
TIF_PROFILE="$(cd "$(dirname "${BASH_SOURCE[0]}")/../converter" && pwd)/tif_baseline.cfg"
# The Python makers of fixtures shared with other tests.
SUPPORT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)"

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
# predictor; and, by an outside checker, every field TIFF 6.0 requires and no other but GeoTIFF's
# and GDAL's own.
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
    local verdict
    if ! verdict="$(checkit_tiff -q "$TIF_PROFILE" "$tif" 2>&1)"; then
        fail "checkit_tiff $TIF_PROFILE refuses it for:" \
            "$(grep -o 'tag [0-9]* ([A-Za-z]*)' <<<"$verdict" | sort -u | tr '\n' ' ')"
    fi
}

# The resolution tiffinfo reads, as "X, Y pixels/inch" or "X, Y pixels/cm".
states_resolution() { # states_resolution <tif> <resolution>
    local got
    got="$(tiffinfo "$1" 2>/dev/null | sed -n 's/^ *Resolution: //p')"
    [ "$got" = "$2" ] || fail "resolution $got, expected $2"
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

# Placed by its world file, in SWEREF99 TM from its .aux.xml, which stays as it was.
keeps_sweref_from_side_files() {
    local target="$1" source="$2" got
    got="$(gdalinfo "$target" | grep -E '^(Origin|Pixel Size)')"
    [ "$got" = $'Origin = (500000.000000000000000,6000000.000000000000000)\nPixel Size = (10.000000000000000,-10.000000000000000)' ] ||
        fail "world file position lost: $got"
    grep -q 'ID\["EPSG",3006\]' <<<"$(gdalinfo "$target")" || fail "coordinate system lost"
    cmp -s "$source.aux.xml" "$FOLDER/${source##*/}.aux.xml" || fail "the source's .aux.xml changed"
}

# With convert_case: the resolution that RESOLUTION names, as states_resolution reads it.
has_resolution() {
    states_resolution "$1" "$RESOLUTION"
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

# A page with a line in each of "ABCDEF+Times-Roman", "Times" and "Times,Bold", none embedded, in
# a custom encoding (fractions, ß, € and the fi ligature by name), and its drawing by Poppler's
# pdftoppm with Debian's Liberation fonts alone, as the Wine prefix has them under Windows' names.
make_substituted_font_fixtures() {
    PYTHONPATH="$SUPPORT" python3 - "$FIX/substituted_fonts.pdf" <<'EOF'
import sys
from small_pdf import pdf_of
names = [b"ABCDEF+Times-Roman", b"Times", b"Times,Bold"]
encoding = b"/Encoding << /Differences [1 /threequarters /onehalf /onequarter /germandbls /Euro /fi] >>"
content = b"".join(b"BT /F%d 18 Tf 8 %d Td (AB\x01\x02\x03\x04\x05\x06 %s) Tj ET\n" % (i, 70 - 24 * i, n)
                   for i, n in enumerate(names))
objects = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
           b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 240 90] /Contents 4 0 R /Resources << /Font << "
           + b" ".join(b"/F%d %d 0 R" % (i, 5 + i) for i in range(len(names))) + b" >> >> >>",
           b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"]
objects += [b"<< /Type /Font /Subtype /Type1 /BaseFont /" + n + b" " + encoding + b" >>" for n in names]
open(sys.argv[1], "wb").write(pdf_of(objects))
EOF
    mkdir -p "$FIX/fontconfig"
    printf '%s\n' '<?xml version="1.0"?>' '<!DOCTYPE fontconfig SYSTEM "fonts.dtd">' '<fontconfig>' \
        '  <dir>/usr/share/fonts/truetype/liberation2</dir>' \
        "  <cachedir>$FIX/fontconfig/cache</cachedir>" \
        '  <include ignore_missing="yes">/etc/fonts/conf.d</include>' '</fontconfig>' \
        >"$FIX/fontconfig/fonts.conf"
    FONTCONFIG_FILE="$FIX/fontconfig/fonts.conf" pdftoppm -r 300 -png -singlefile \
        "$FIX/substituted_fonts.pdf" "$FIX/substituted_fonts_reference"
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

# A world file that places the image's corner at 500000, 6000000 with 10 m pixels.
make_world_file() { # make_world_file <output>
    printf '10\r\n0\r\n0\r\n-10\r\n500005\r\n5999995\r\n' >"$1"
}

# GDAL's side file giving the image a coordinate system: EPSG:32633 unless another is named.
make_crs_side_file() { # make_crs_side_file <output> [EPSG code]
    printf '<PAMDataset>\n  <SRS>%s</SRS>\n</PAMDataset>\n' \
        "$(gdalsrsinfo -o wkt1 "EPSG:${2:-32633}" | tr -d '\n')" >"$1"
}

# A PDF protected by a password: its Encrypt dictionary names a user password that no empty one
# matches.
make_locked_pdf() { # make_locked_pdf <output>
    PYTHONPATH="$SUPPORT" python3 - "$1" <<'EOF'
import sys
from small_pdf import pdf_of
objects = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
           b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 80] >>",
           b"<< /Filter /Standard /V 1 /R 2 /P -4 /O <" + b"11" * 32 + b"> /U <" + b"22" * 32
           + b"> >>"]
open(sys.argv[1], "wb").write(pdf_of(objects, b"/Encrypt 4 0 R /ID [<%s> <%s>]" % (b"33" * 16, b"33" * 16)))
EOF
}

# fonts.pdf encrypted by qpdf with the standard security handler, as <revision>_<user>_<owner>.pdf
# (an empty password shown as "empty"). AES-256 (revisions 6 and 5) with a user password and an
# empty owner password opens without a question in every viewer: the empty owner password unlocks
# it. In revisions 2 to 4 an empty owner password stands for the user password, so that one needs
# it. Every file is checked against Poppler's own pdftoppm: it opens those that need no password and
# refuses the others.
make_encrypted_pdfs() {
    local made encryption revision options user owner name
    for encryption in "r6|256 --allow-insecure" "r5|256 --force-R5 --allow-insecure" \
        "r4|128 --use-aes=y" "r3|128" "r2|40"; do
        revision="${encryption%%|*}"
        # shellcheck disable=SC2206 # the options are words
        options=(${encryption#*|})
        for made in "user|" "|owner" "user|owner"; do
            user="${made%%|*}" owner="${made#*|}"
            name="${revision}_${user:-empty}_${owner:-empty}.pdf"
            qpdf --allow-weak-crypto --encrypt "$user" "$owner" "${options[@]}" -- \
                "$FIX/fonts.pdf" "$FIX/$name" || fail "qpdf could not make $name"
            if pdftoppm -r 10 -singlefile "$FIX/$name" "$FIX/pdftoppm_check" 2>/dev/null; then
                [[ "$name" = r[56]_user_empty.pdf || "$name" = *_empty_owner.pdf ]] ||
                    fail "pdftoppm opens $name without a password"
            else
                [[ "$name" = *_user_* && "$name" != r[56]_user_empty.pdf ]] ||
                    fail "pdftoppm needs a password for $name"
            fi
        done
    done
    rm -f "$FIX/pdftoppm_check.ppm"
}

# A PDF of COUNT pages, each of its own size and turn (/Rotate 0, 90, 180, 270 in turn), a grey
# field with a red corner, so that a page in the wrong place or turned wrongly shows. DAMAGED names a
# page whose content stream is cut short, as a broken download leaves it.
make_pages_pdf() { # make_pages_pdf <output> <count> [damaged page]
    PYTHONPATH="$SUPPORT" python3 - "$@" <<'EOF'
import sys, zlib
from small_pdf import pdf_of
output, count = sys.argv[1], int(sys.argv[2])
damaged = int(sys.argv[3]) if len(sys.argv) > 3 else 0
objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>"}
kids = []
for page in range(1, count + 1):
    page_object, content_object = 2 * page + 1, 2 * page + 2
    width, height = 100 + 10 * page, 60 + 5 * (page % 4)
    grey = (page * 20) % 256 / 255.0
    content = zlib.compress(b"%.3f g 10 10 %d %d re f 1 0 0 rg 0 0 15 15 re f"
                            % (grey, width - 20, height - 20))
    if page == damaged:
        content = content[:5] + b"\x00cut" * 4
    kids.append(b"%d 0 R" % page_object)
    objects[page_object] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Rotate %d "
                            b"/Contents %d 0 R >>" % (width, height, 90 * (page % 4), content_object))
    objects[content_object] = (b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(content)
                               + content + b"\nendstream")
objects[2] = b"<< /Type /Pages /Kids [" + b" ".join(kids) + b"] /Count %d >>" % count
open(output, "wb").write(pdf_of([objects[number] for number in sorted(objects)]))
EOF
}

# A TIF of three pages (FIX/page1.tif to page3.tif, of three sizes) with two images that are no
# pages between them: a thumbnail of page 1 (NewSubfileType 1) and a reduced-resolution copy of
# page 2 marked only by the older SubfileType (2).
make_pages_tif() { # make_pages_tif <output>
    "$MAGICK" -size 61x47 gradient:red-blue -depth 8 -type TrueColor "$FIX/page1.tif"
    "$MAGICK" -size 40x70 gradient:green-yellow -depth 8 -type TrueColor "$FIX/page2.tif"
    "$MAGICK" -seed 3 -size 33x21 plasma:fractal -depth 8 -type TrueColor "$FIX/page3.tif"
    "$MAGICK" "$FIX/page1.tif" -resize 16x12! "$FIX/thumbnail.tif"
    "$MAGICK" "$FIX/page2.tif" -resize 20x35! "$FIX/reduced.tif"
    tiffcp -s "$FIX/page1.tif" "$FIX/thumbnail.tif" "$FIX/page2.tif" "$FIX/reduced.tif" \
        "$FIX/page3.tif" "$1"
    tiffset -d 1 -s 254 1 "$1"
    # libtiff writes no SubfileType: the directory is written again at the end with the field.
    python3 - "$1" <<'EOF'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
assert data[:4] == b"II*\0"
link, at = 4, struct.unpack_from("<I", data, 4)[0]
for _ in range(3):
    count = struct.unpack_from("<H", data, at)[0]
    link, at = at + 2 + 12 * count, struct.unpack_from("<I", data, at + 2 + 12 * count)[0]
count = struct.unpack_from("<H", data, at)[0]
entries = [bytes(data[at + 2 + 12 * i:at + 14 + 12 * i]) for i in range(count)]
following = struct.unpack_from("<I", data, at + 2 + 12 * count)[0]
entries = sorted(entries + [struct.pack("<HHIHH", 255, 3, 1, 2, 0)],
                 key=lambda e: struct.unpack_from("<H", e)[0])
if len(data) % 2:
    data += b"\0"
struct.pack_into("<I", data, link, len(data))
data += struct.pack("<H", len(entries)) + b"".join(entries) + struct.pack("<I", following)
open(sys.argv[1], "wb").write(data)
EOF
}

# The first part of a fixture, as a copy or a transfer cut off leaves it.
cut_copy() { # cut_copy <fixture> <fraction numerator> <denominator> <output in FOLDER>
    local size
    size="$(stat -c %s "$FIX/$1")"
    head -c $((size * $2 / $3)) "$FIX/$1" >"$FOLDER/$4"
}

# ---- Fixtures of the groups that both tests run --------------------------------------------------
# Each kind of source once, from base.png: BMP, JPEG, GIF, TIF, PNG with alpha in colour and grey,
# and a PDF page.
make_format_fixtures() {
    "$MAGICK" "$FIX/base.png" "BMP3:$FIX/base.bmp"
    "$MAGICK" "$FIX/base.png" -quality 92 "$FIX/base.jpg"
    "$MAGICK" "$FIX/base.png" -colors 16 "$FIX/palette.gif"
    gdal_copy plain.tif
    # Alpha between 50 and 100 %, so that no encoder may drop the colour of clear pixels.
    "$MAGICK" "$FIX/base.png" \( -size 61x47 gradient:white-gray50 \) -alpha off \
        -compose CopyOpacity -composite "PNG32:$FIX/rgba.png"
    "$MAGICK" "$FIX/rgba.png" -alpha off "PNG24:$FIX/rgba_colour.png"
    "$MAGICK" "$FIX/base.png" -colorspace Gray \( -size 61x47 gradient:white-gray50 \) -alpha off \
        -compose CopyOpacity -composite -define png:color-type=4 "$FIX/grey_alpha.png"
    "$MAGICK" "$FIX/grey_alpha.png" -alpha off "$FIX/grey.png"
    # A one-page PDF at 300 dpi whose right part is transparent.
    "$MAGICK" "$FIX/base.png" -alpha set -region 20x47+41+0 -alpha transparent +region \
        "PNG32:$FIX/page_source.png"
    gdal_translate -q -of PDF -co DPI=300 "$FIX/page_source.png" "$FIX/page.pdf"
    "$MAGICK" "$FIX/page_source.png" -background white -flatten "PNG24:$FIX/page_reference.png"
}

# The TIFs that old readers refuse, each with base.png's pixels where its kind allows: JPEG in
# YCbCr, tiles, a predictor, BigTIFF, bands apart, CMYK, two pages, bilevel Group 4; and one with
# coordinates.
make_tif_fixtures() {
    gdal_copy jpeg_ycbcr.tif -co COMPRESS=JPEG -co PHOTOMETRIC=YCBCR
    gdal_copy tiled.tif -co TILED=YES -co BLOCKXSIZE=16 -co BLOCKYSIZE=16
    gdal_copy lzw_predictor.tif -co COMPRESS=LZW -co PREDICTOR=2
    gdal_copy bigtiff.tif -co BIGTIFF=YES
    gdal_copy band_interleaved.tif -co INTERLEAVE=BAND
    gdal_copy georeferenced.tif -a_srs EPSG:32633 -a_ullr 500000 6000000 500610 5999530
    "$MAGICK" "$FIX/base.png" -colorspace CMYK -depth 8 "$FIX/cmyk8.tif"
    "$MAGICK" "$FIX/base.png" -colorspace CMYK -depth 16 "$FIX/cmyk16.tif"
    # The second page differs in size and content: only the first may come out.
    "$MAGICK" "$FIX/base.png" \( "$FIX/base.png" -negate -resize 200% \) "$FIX/multipage.tif"
    "$MAGICK" "$FIX/base.png" -colorspace Gray -threshold 50% -monochrome -compress Group4 \
        "$FIX/bilevel_g4.tif"
}

# 16-bit samples: unsigned ones with a reference of their own scale, and signed elevations.
make_16bit_fixtures() {
    # Not spanning 0..65535, so that a stretch to the image's own range would show.
    "$MAGICK" "$FIX/base.png" -depth 16 +level 10%,60% "$FIX/uint16.tif"
    "$MAGICK" "$FIX/uint16.tif" -depth 8 "$FIX/uint16_reference.png"
    # Elevations from -1000 to 3000: a type with no fixed range is stretched from its own.
    "$MAGICK" -size 61x47 gradient: -depth 8 "$FIX/ramp.png"
    gdal_translate -q -ot Int16 -scale 0 255 -1000 3000 "$FIX/ramp.png" "$FIX/int16.tif"
}

# Grey of 1, 2 and 4 bits as PNG and TIF, with ImageMagick's decodes as their references; RGB of
# 9, 12 and 15 bits in 16-bit containers; a 12-bit JPEG; a 4-bit palette PNG; an animated GIF and
# its first frame.
make_depth_fixtures() {
    "$MAGICK" "$FIX/base.png" -colorspace Gray -depth 8 -type Grayscale "$FIX/grey.png"
    local bits
    for bits in 1 2 4; do
        "$MAGICK" "$FIX/grey.png" -depth "$bits" "PNG:$FIX/grey$bits.png"
        gdal_translate -q -scale 0 255 0 $(((1 << bits) - 1)) -co NBITS="$bits" \
            "$FIX/grey.png" "$FIX/grey$bits.tif"
    done
    for bits in 9 12 15; do
        gdal_translate -q -ot UInt16 -scale 0 255 0 $(((1 << bits) - 1)) -co NBITS="$bits" \
            "$FIX/base.png" "$FIX/rgb$bits.tif"
    done
    # A 12-bit JPEG: samples 0..4095, which GDAL hands over as 16-bit with no bit depth declared.
    gdal_translate -q -ot UInt16 -scale 0 255 0 4095 -of JPEG "$FIX/base.png" "$FIX/jpeg12.jpg"
    local source
    for source in grey1.png grey2.png grey4.png grey1.tif grey2.tif grey4.tif; do
        "$MAGICK" "$FIX/$source" -depth 8 "$FIX/${source/./_}_reference.png"
    done
    # A 4-bit palette PNG: its palette already says how it looks (as for the bilevel TIFs).
    "$MAGICK" "$FIX/base.png" -colors 16 "PNG8:$FIX/palette8.png"
    gdal_translate -q -co NBITS=4 "$FIX/palette8.png" "$FIX/palette4.png"
    # Three frames of other colours and palettes: a band of each would pass for RGB.
    "$MAGICK" -delay 20 "$FIX/base.png" \( "$FIX/base.png" -negate \) \( "$FIX/base.png" -flop \) \
        -colors 32 "$FIX/animated.gif"
    "$MAGICK" "$FIX/animated.gif[0]" "PNG24:$FIX/first_frame.png"
}

# A photo-sized JPEG, and a copy with restart markers amid the scan data: libjpeg warns and goes on
# with a grey rest.
make_photo_fixtures() {
    "$MAGICK" "$FIX/base.png" -resize 300% -quality 90 "$FIX/photo.jpg"
    local size
    size="$(stat -c %s "$FIX/photo.jpg")"
    cp "$FIX/photo.jpg" "$FIX/corrupt.jpg"
    printf '\xff\xd3\xff\xd3\xff\xd3\xff\xd3\xff\xd3\xff\xd3' |
        dd of="$FIX/corrupt.jpg" bs=1 seek=$((size / 2)) conv=notrunc status=none
}

# The JPEG turned or mirrored by each EXIF orientation from 2 to 8, each with its view as a viewer
# shows it; and placed.jpg, turned a quarter, with a world file and a coordinate system beside it.
make_orientation_fixtures() {
    "$MAGICK" "$FIX/base.png" -quality 92 "$FIX/base.jpg"
    local orientation
    for orientation in 2 3 4 5 6 7 8; do
        with_orientation "$FIX/base.jpg" "$orientation" "$FIX/turned$orientation.jpg"
        "$MAGICK" "$FIX/turned$orientation.jpg" -auto-orient "PNG24:$FIX/turned${orientation}_view.png"
    done
    with_orientation "$FIX/base.jpg" 6 "$FIX/placed.jpg"
    make_world_file "$FIX/placed.jgw"
    make_crs_side_file "$FIX/placed.jpg.aux.xml"
}

# fonts.pdf, and its page as Debian's GDAL draws it with the same metric-compatible fonts.
make_font_fixtures() {
    make_font_pdf "$FIX/fonts.pdf"
    gdal_translate -q --config GDAL_PDF_DPI 300 -of PNG "$FIX/fonts.pdf" "$FIX/fonts_reference.png"
}

# BMPs with a V4 or V5 header, as screenshots and some editors save them: 24 and 32 bits, with and
# without alpha, 16-bit colours and a palette; the last two with ImageMagick's decodes as views.
make_newer_bmp_fixtures() {
    "$MAGICK" "$FIX/base.png" "BMP:$FIX/v5_24.bmp"
    # The V4 header is the V5 one without its last 16 bytes: the data offset stays where it is.
    cp "$FIX/v5_24.bmp" "$FIX/v4_24.bmp"
    printf '\x6c' | dd of="$FIX/v4_24.bmp" bs=1 seek=14 conv=notrunc status=none
    "$MAGICK" "$FIX/base.png" -alpha set -channel A -evaluate set 80% +channel "BMP:$FIX/v5_alpha.bmp"
    "$MAGICK" "$FIX/base.png" -alpha set "BMP:$FIX/v5_opaque32.bmp"
    "$MAGICK" "$FIX/base.png" -define bmp:subtype=RGB565 "BMP:$FIX/rgb565.bmp"
    "$MAGICK" "$FIX/rgb565.bmp" "PNG24:$FIX/rgb565_view.png"
    "$MAGICK" "$FIX/base.png" -colors 16 -type Palette "BMP:$FIX/v5_palette.bmp"
    "$MAGICK" "$FIX/v5_palette.bmp" "PNG24:$FIX/v5_palette_view.png"
}

# base.png and base.jpg, each with a world file and GDAL's side file with a coordinate system; and
# a TIF without GeoTIFF tags placed the same way, in SWEREF99 TM.
make_side_file_fixtures() {
    "$MAGICK" "$FIX/base.png" -quality 92 "$FIX/base.jpg"
    make_world_file "$FIX/base.pgw"
    make_world_file "$FIX/base.jgw"
    make_crs_side_file "$FIX/base.png.aux.xml"
    make_crs_side_file "$FIX/base.jpg.aux.xml"
    gdal_copy plain.tif
    make_world_file "$FIX/plain.tfw"
    make_crs_side_file "$FIX/plain.tif.aux.xml" 3006
}

# A JPEG without JFIF whose EXIF states its resolution: X and Y (whole numbers) and the unit (2 inch,
# 3 centimetre), in a big-endian TIFF structure put in place of the JFIF segment.
exif_resolution_jpeg() { # exif_resolution_jpeg <jpeg> <x> <y> <unit> <output>
    python3 - "$@" <<'EOF'
import struct, sys
source, x, y, unit, output = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
data = open(source, "rb").read()
at = 2
while data[at:at + 2] == b"\xff\xe0":
    at += 2 + struct.unpack(">H", data[at + 2:at + 4])[0]
values = 8 + 2 + 3 * 12 + 4
tiff = b"MM\0\x2a" + struct.pack(">IH", 8, 3)
tiff += struct.pack(">HHII", 282, 5, 1, values) + struct.pack(">HHII", 283, 5, 1, values + 8)
tiff += struct.pack(">HHIHH", 296, 3, 1, unit, 0) + struct.pack(">I", 0)
tiff += struct.pack(">IIII", x, 1, y, 1)
payload = b"Exif\0\0" + tiff
open(output, "wb").write(b"\xff\xd8\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload + data[at:])
EOF
}

# Sources that state their resolution, each kind as its format keeps it: a TIF's fields (600 dpi,
# 50 per cm, and 300 x 150 dpi turned a quarter by its Orientation tag), a JPEG's JFIF density
# (300 dpi, 50 per cm, and 300 x 150 dpi turned by EXIF), a JPEG's EXIF fields alone (200 dpi), a
# PNG's pHYs (400 dpi: 15748 per metre), BMPs with 10000 pixels per metre (254 dpi) in a 40-byte
# and a V5 header; and a PDF page drawn at 300 dpi from a picture twice base.png's size.
make_resolution_fixtures() {
    "$MAGICK" "$FIX/base.png" -units PixelsPerInch -density 600 "$FIX/tif600.tif"
    "$MAGICK" "$FIX/base.png" -units PixelsPerCentimeter -density 50 "$FIX/tif_cm.tif"
    "$MAGICK" "$FIX/base.png" -units PixelsPerInch -density 300x150 "$FIX/tif_turned.tif"
    tiffset -s 274 6 "$FIX/tif_turned.tif"
    "$MAGICK" "$FIX/tif_turned.tif" -auto-orient "PNG24:$FIX/tif_turned_view.png"
    "$MAGICK" "$FIX/base.png" -quality 92 -units PixelsPerInch -density 300 "$FIX/jfif300.jpg"
    "$MAGICK" "$FIX/base.png" -quality 92 -units PixelsPerCentimeter -density 50 "$FIX/jfif_cm.jpg"
    "$MAGICK" "$FIX/base.png" -quality 92 -units PixelsPerInch -density 300x150 "$FIX/jfif_wide.jpg"
    with_orientation "$FIX/jfif_wide.jpg" 6 "$FIX/jfif_turned.jpg"
    "$MAGICK" "$FIX/jfif_turned.jpg" -auto-orient "PNG24:$FIX/jfif_turned_view.png"
    exif_resolution_jpeg "$FIX/jfif300.jpg" 200 200 2 "$FIX/exif200.jpg"
    "$MAGICK" "$FIX/base.png" -units PixelsPerInch -density 400 "$FIX/png400.png"
    "$MAGICK" "$FIX/base.png" -units PixelsPerCentimeter -density 100 "BMP3:$FIX/bmp254.bmp"
    "$MAGICK" "$FIX/base.png" -units PixelsPerCentimeter -density 100 "BMP:$FIX/v5_254.bmp"
    "$MAGICK" "$FIX/base.png" -resize 200% "$FIX/double.png"
    gdal_translate -q -of PDF -co DPI=300 "$FIX/double.png" "$FIX/page300.pdf"
}

# A GIF whose first image (16 colours, at left, top) lies on a logical screen, and the screen as
# viewers show it, computed here: the background colour of the global table (white without one, or
# for an index beyond it), the image at its place and cut at the screen's edges; an image larger
# than its screen alone.
make_screen_gif() { # make_screen_gif <output> <view.ppm> <screen w> <h> <background> <left> <top> <image w> <h> <global|local>
    python3 - "$@" <<'EOF'
import struct, sys
out, view = sys.argv[1], sys.argv[2]
sw, sh, bg, left, top, w, h = map(int, sys.argv[3:10])
kind = sys.argv[10]
colours = [((i * 37) % 256, (i * 91) % 256, (i * 53 + 40) % 256) for i in range(16)]
def pixel(x, y):
    return (x * 3 + y * 5 + x * y) % 16
def lzw(indices):
    # 5-bit codes throughout: a clear code every 14 pixels keeps the table from growing a bit.
    clear, end, width = 16, 17, 5
    codes, since = [clear], 0
    for index in indices:
        if since == 14:
            codes.append(clear)
            since = 0
        codes.append(index)
        since += 1
    codes.append(end)
    bits = acc = 0
    data = bytearray()
    for code in codes:
        acc |= code << bits
        bits += width
        while bits >= 8:
            data.append(acc & 0xff)
            acc >>= 8
            bits -= 8
    if bits:
        data.append(acc)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    return bytes([4]) + blocks + b"\0"
table = b"".join(bytes(c) for c in colours)
gif = b"GIF89a" + struct.pack("<HH", sw, sh) + bytes([0x83 if kind == "global" else 0, bg, 0])
gif += table if kind == "global" else b""
gif += b"\x2c" + struct.pack("<HHHH", left, top, w, h) + bytes([0x83 if kind == "local" else 0])
gif += table if kind == "local" else b""
gif += lzw([pixel(x, y) for y in range(h) for x in range(w)]) + b"\x3b"
open(out, "wb").write(gif)
if w > sw or h > sh:
    sw, sh, left, top = w, h, 0, 0
background = colours[bg] if kind == "global" and bg < 16 else (255, 255, 255)
rows = bytearray()
for y in range(sh):
    for x in range(sw):
        inside = left <= x < left + w and top <= y < top + h
        rows += bytes(colours[pixel(x - left, y - top)] if inside else background)
open(view, "wb").write(b"P6\n%d %d\n255\n" % (sw, sh) + bytes(rows))
EOF
}

# Each RIK sample converts to its expected picture and place, also with junk after its map, and
# cut within its last rows of blocks is refused. With the test's own expect_refused <source in
# FOLDER> <reason>.
rik_sample_cases() {
    local sample
    for sample in rik1_rle rik2_uncompressed rik2_lzw rik3_zlib; do
        cp "$RIK_SAMPLES/$sample.rik" "$RIK_SAMPLES/$sample.expected.png" \
            "$RIK_SAMPLES/$sample.gdalinfo.txt" "$FIX/"
        #            case        source        reference              method extra check
        convert_case "$sample"   "$sample.rik" "$sample.expected.png" exact  0 matches_rik_sample
        # A megabyte of junk after its map is no part of it: the same picture and place.
        cp "$FIX/$sample.rik" "$FIX/${sample}_tail.rik"
        head -c 1048576 /dev/zero | tr '\0' '\356' >>"$FIX/${sample}_tail.rik"
        cp "$FIX/$sample.gdalinfo.txt" "$FIX/${sample}_tail.gdalinfo.txt"
        convert_case "${sample}_tail" "${sample}_tail.rik" "$sample.expected.png" exact 0 \
            matches_rik_sample
        # Cut within its last rows of blocks, so that GDAL still opens it.
        new_case "${sample}_cut"
        cut_copy "$sample.rik" 3 4 "$sample.rik"
        expect_refused "$sample.rik" "the RIK file is cut short"
    done
}

# JPEG-compressed TIFs, each with its pixels as Debian's GDAL decodes it (<name>_decoded.tif), and
# copies with one strip or tile damaged by tests/support/damage_tif_block.py: new-style JPEG in
# RGB strips and in YCbCr tiles, old-style JPEG (one strip holding a whole JPEG file), and a
# bilevel Group 4 TIF, whose fax codec reports a broken row only as a warning too.
make_jpeg_tif_fixtures() {
    "$MAGICK" "$FIX/base.png" -resize 300% "$FIX/jpeg_tif_source.png"
    gdal_translate -q -co COMPRESS=JPEG -co BLOCKYSIZE=16 "$FIX/jpeg_tif_source.png" \
        "$FIX/jpeg_strips.tif"
    gdal_translate -q -co COMPRESS=JPEG -co PHOTOMETRIC=YCBCR -co TILED=YES -co BLOCKXSIZE=64 \
        -co BLOCKYSIZE=64 "$FIX/jpeg_tif_source.png" "$FIX/jpeg_tiles.tif"
    "$MAGICK" "$FIX/jpeg_tif_source.png" ppm:- | cjpeg -quality 90 >"$FIX/old_jpeg_stream.jpg"
    python3 "$SUPPORT/make_old_jpeg_tif.py" "$FIX/old_jpeg_stream.jpg" "$FIX/old_jpeg.tif"
    "$MAGICK" "$FIX/jpeg_tif_source.png" -colorspace Gray -threshold 50% -depth 8 "$FIX/bilevel.png"
    gdal_translate -q -co NBITS=1 -co COMPRESS=CCITTFAX4 -co BLOCKYSIZE=16 "$FIX/bilevel.png" \
        "$FIX/fax.tif"
    local name
    for name in jpeg_strips jpeg_tiles old_jpeg; do
        gdal_translate -q "$FIX/$name.tif" "$FIX/${name}_decoded.tif" 2>/dev/null
    done
    local damage
    for damage in jpeg_strips:zeroed jpeg_strips:cut jpeg_tiles:zeroed jpeg_tiles:cut \
        old_jpeg:zeroed fax:zeroed; do
        python3 "$SUPPORT/damage_tif_block.py" "$FIX/${damage%:*}.tif" \
            "$FIX/${damage%:*}_${damage#*:}.tif" "${damage#*:}"
    done
}

# Progressive JPEGs in which libjpeg must hold the whole image's coefficients before the first row:
# large_progressive.jpg, 9,400 x 9,400 with full-size colour (530 MB, past the 500 MB that GDAL's
# library allows by itself, well within a machine's memory), and huge_progressive.jpg, a small
# picture whose header claims 65,496 x 65,496 (25.7 GB), beyond this machine's memory unless it has
# more than HUGE_JPEG_MACHINE_BYTES.
HUGE_JPEG_MACHINE_BYTES=$((26800 * 1000 * 1000))
make_large_jpeg_fixtures() {
    python3 - <<'PYTHON' | cjpeg -progressive -sample 1x1 -quality 80 >"$FIX/large_progressive.jpg"
import sys
side = 9400
# A grey ramp across and a tint that changes every 100 rows: cheap to make, easy to compress.
row = bytes(v for x in range(side) for v in [x * 255 // side] * 3)
out = sys.stdout.buffer
out.write(b"P6 %d %d 255\n" % (side, side))
for y in range(side):
    if y % 100 == 0:
        tinted = bytearray(row)
        tinted[0::3] = bytes((v + y // 100) % 256 for v in row[0::3])
    out.write(tinted)
PYTHON
    "$MAGICK" "$FIX/base.png" ppm:- | cjpeg -progressive -sample 1x1 >"$FIX/huge_progressive.jpg"
    python3 - "$FIX/huge_progressive.jpg" <<'PYTHON'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = 2
while data[at + 1] != 0xC2:
    at += 2 + struct.unpack_from(">H", data, at + 2)[0]
struct.pack_into(">HH", data, at + 5, 65496, 65496)
open(sys.argv[1], "wb").write(data)
PYTHON
}

# Band for band the same checksums as GDAL's library gives the source, with libjpeg allowed 8 GB.
same_band_checksums() { # same_band_checksums <source> <target>
    local expected got
    expected="$(JPEGMEM=8000M gdalinfo -checksum "$1" | grep -o 'Checksum=[0-9]*')"
    got="$(gdalinfo -checksum "$2" | grep -o 'Checksum=[0-9]*')"
    [ -n "$expected" ] && [ "$expected" = "$got" ] ||
        fail "checksums $(echo $got), expected $(echo $expected)"
}

# Whether this machine has memory enough that huge_progressive.jpg would be decoded after all.
machine_holds_huge_jpeg() {
    local kilobytes
    kilobytes="$(awk '/^MemTotal:/ { print $2 }' /proc/meminfo)"
    [ $((kilobytes * 1024)) -gt "$HUGE_JPEG_MACHINE_BYTES" ]
}

# Images in Adobe RGB (1998), grey of gamma 1.8, a palette, a BMP and a map with profiles, in sRGB
# and with profiles that cannot be read, each with its reference made by Little CMS's own tificc
# (perceptual, black-point compensation, into sRGB or for grey into sRGB's grey curve).
make_colour_fixtures() {
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../converter/make_colour_fixtures.py" "$FIX" ||
        fail "colour fixtures not made"
    local source
    for source in icc_adobe icc_adobe_jpg_pixels icc_palette_pixels gamma_one_pixels icc_cmyk; do
        tificc -t0 -b "$FIX/$source.tif" "$FIX/${source}_srgb.tif" >/dev/null 2>&1 ||
            fail "tificc cannot transform $source.tif"
    done
    tificc -t0 -b -o "$FIX/srgb_grey.icc" "$FIX/icc_grey.tif" "$FIX/icc_grey_srgb.tif" \
        >/dev/null 2>&1 ||
        fail "tificc cannot transform icc_grey.tif"
    # GDAL copies no profile unless told.
    gdal_translate -q -a_srs EPSG:32633 -a_ullr 500000 6000000 500610 5999530 \
        -co SOURCE_ICC_PROFILE="$(base64 -w0 "$FIX/adobe_rgb.icc")" \
        "$FIX/icc_adobe.tif" "$FIX/icc_map.tif" || fail "icc_map.tif not made"
}

# ---- One conversion, checked ------------------------------------------------------------------------
# Converts FIX/<source> in a folder of its own with run_conversion <source> <target>, which each
# test defines, and checks exit code, target kind, pixels against FIX/<reference>, an unchanged
# source, and that nothing else appears in either folder. An extra check, when named, gets the
# target and the source. SIDE_FILES go beside the source; TARGET_SIDE_FILES may come beside the
# target; COMPRESSION_SHOWN is the compression that tiffinfo names (PackBits unless set).
convert_case() { # convert_case <case> <source> <reference> <method> [tolerance] [extra check]
    local name="$1" source="$2" reference="$3" method="$4" tolerance="${5:-0}" extra="${6:-}"
    new_case "$name"
    cp "$FIX/$source" "$FOLDER/"
    local side
    for side in ${SIDE_FILES:-}; do
        cp "$FIX/$side" "$FOLDER/"
    done
    local before target="$FOLDER/tarv_converted/${source%.*}.tif"
    before="$(checksum "$FOLDER/$source")"
    run_conversion "$FOLDER/$source" "$target"
    expect_exit 0
    check_standard_tif "$target" "${COMPRESSION_SHOWN:-PackBits}"
    check_pixels "$target" "$FIX/$reference" "$method" "$tolerance"
    [ "$(checksum "$FOLDER/$source")" = "$before" ] || fail "source changed"
    # shellcheck disable=SC2086 # the side files are lists of names
    expect_only_files "$FOLDER" "$source" ${SIDE_FILES:-} tarv_converted
    # shellcheck disable=SC2086
    expect_only_files "$FOLDER/tarv_converted" "${source%.*}.tif" ${TARGET_SIDE_FILES:-}
    if [ -n "$extra" ]; then
        "$extra" "$target" "$FIX/$source"
    fi
}
