# shellcheck shell=bash
# Shared by the script tests: running the conversion script under Wine, and checking its results.
# Expects from CMake: WINE_RUN, WINE_PREFIX, SCRIPT, STANDIN_DIR, RUN_SCRIPT and WORK.

# Wine's parsing of Unix names and its console need a UTF-8 locale for non-ASCII file names.
export LC_ALL=C.UTF-8
# ImageMagick from Debian, by full path: another `convert` may come first on PATH.
# shellcheck disable=SC2034 # used by the test groups
MAGICK=/usr/bin/convert
COMPARE=/usr/bin/compare

# The shipped script alone in a folder, without the engine beside it: for the cases that need
# another GDAL or none.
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
# tool starts it. The script converts with the engine beside it; the stand-in gdal_translate.exe
# is on the Windows PATH only when STANDIN_ON_PATH is set. Sets LAST_EXIT and LAST_LOG.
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
    local path_setting=(-u WINEPATH)
    if [ -n "${STANDIN_ON_PATH:-}" ]; then
        path_setting=(WINEPATH="$(winpath "$STANDIN_DIR")")
    fi
    local attempt
    for attempt in 1 2; do
        env "${path_setting[@]}" "$WINE_RUN" "$RUN_SCRIPT" "${mode[@]}" "$(winpath "$script")" \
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
