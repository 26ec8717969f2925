#!/bin/sh
# Checks a release zip as a user receives it: ImageConvertTarv.exe, image_to_tif.bat,
# USER-GUIDE.txt and the folder engine at its top level and nothing else; the program a Windows
# GUI executable of the named architecture (x86: PE32 for i386, x64: PE32+ for x86-64); the
# engine's converter tarv_convert.exe a console executable of the same architecture (the 32-bit
# one large-address-aware), and no GDAL program beside it; every exe importing only functions that
# Windows 7's own DLLs have;
# PROJ's database, the source package list with the toolchain and the patches, and a licence for
# every part, Poppler's GPL among them, and the guide naming the same source package versions;
# both exes with the icon and the caption's version; the script and the guide with CR LF line
# endings
# (cmd.exe misreads labels in a script with bare LF endings; old Notepad shows one long line).
# Usage: check-zip.sh <zip> <x86|x64>
set -eu
if [ $# -ne 2 ]; then
    echo "usage: $0 <zip> <x86|x64>" >&2
    exit 2
fi
zip=$1
here=$(cd "$(dirname "$0")" && pwd)
case $2 in
x86) machine=332 magic=267 kind="PE32 for i386" objdump=i686-w64-mingw32-objdump ;;  # 0x14c, 0x10b
x64) machine=34404 magic=523 kind="PE32+ for x86-64" objdump=x86_64-w64-mingw32-objdump ;;  # 0x8664, 0x20b
*) echo "check-zip.sh: unknown architecture $2" >&2; exit 2 ;;
esac
failures=0
fail() {
    echo "check-zip.sh: $zip: $*" >&2
    failures=$((failures + 1))
}

top_level=$(cmake -E tar tf "$zip" | sed 's|/.*|/|' | LC_ALL=C sort -u | tr '\n' ' ')
expected="ImageConvertTarv.exe USER-GUIDE.txt engine/ image_to_tif.bat "
[ "$top_level" = "$expected" ] || fail "holds '$top_level' at its top level, expected '$expected'"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
zip="$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")"
(cd "$unpacked" && cmake -E tar xf "$zip")

# Little-endian numbers of 1, 2 or 4 bytes at an offset of a file.
number() {
    od -An -tu1 -j "$2" -N "$3" "$1" | awk '{ for (i = NF; i >= 1; i--) n = n * 256 + $i } END { print n + 0 }'
}
check_exe() { # check_exe <name in the zip> <subsystem: 2 GUI, 3 console>
    exe="$unpacked/$1"
    if [ ! -f "$exe" ]; then
        fail "$1 is missing"
        return
    fi
    header=$(number "$exe" 60 4)
    if [ "$(number "$exe" 0 2)" != 23117 ] || [ "$(number "$exe" "$header" 4)" != 17744 ]; then
        fail "$1 is not a Windows executable"                                   # MZ, PE\0\0
    elif [ "$(number "$exe" $((header + 4)) 2)" != "$machine" ] ||
         [ "$(number "$exe" $((header + 24)) 2)" != "$magic" ]; then
        fail "$1 is not $kind"
    elif [ "$(number "$exe" $((header + 92)) 2)" != "$2" ]; then
        fail "$1 has subsystem $(number "$exe" $((header + 92)) 2), expected $2 (2 GUI, 3 console)"
    fi
}
check_exe ImageConvertTarv.exe 2
check_exe engine/tarv_convert.exe 3
# IMAGE_FILE_LARGE_ADDRESS_AWARE: 4 GB of address space for large images on 64-bit Windows.
if [ "$2" = x86 ] && [ -f "$exe" ] && [ $(($(number "$exe" $((header + 22)) 2) & 32)) -eq 0 ]; then
    fail "engine/tarv_convert.exe is not large-address-aware"
fi

# Both programs carry the icon at every size Windows shows and the version information, with the
# version the window's caption shows, so that Explorer, the taskbar and Properties tell what they
# are and which version: the same in both zips.
caption_version=$(sed -n 's/.*(Version \([0-9.]*\)).*/\1/p' "$here/../../ui/Unit1.cpp")
for exe in ImageConvertTarv.exe engine/tarv_convert.exe; do
    [ -f "$unpacked/$exe" ] || continue
    identity=$(python3 "$here/pe_identity.py" "$unpacked/$exe" 2>&1) || fail "$exe: $identity"
    echo "$identity" | grep -qx "icon 16 24 32 48 256" ||
        fail "$exe has no icon of 16, 24, 32, 48 and 256 pixels"
    echo "$identity" | grep -qx "product Image Converter for Velunor" ||
        fail "$exe does not name the product in its version information"
    echo "$identity" | grep -qx "version $caption_version" ||
        fail "$exe does not carry the caption's version $caption_version"
done

# Both zips run on Windows 7 and later, as the guide says: every function an exe imports is one of
# Windows 7's own DLLs, so no exe needs a DLL beside it or a newer Windows.
exes=$(cd "$unpacked" && find . -iname '*.exe' | LC_ALL=C sort)
# shellcheck disable=SC2086 # the exes' names hold no spaces
newer=$(cd "$unpacked" && sh "$here/check-imports.sh" "$objdump" $exes) || fail "$newer"
# The program takes a name of any characters on each of them.
ansi=$(sh "$here/check-wide-imports.sh" "$objdump" "$unpacked/ImageConvertTarv.exe") || fail "$ansi"

for program in gdal_translate gdalwarp; do
    [ ! -e "$unpacked/engine/$program.exe" ] || fail "engine/$program.exe is shipped, but nothing runs it"
done

[ "$(head -c 15 "$unpacked/engine/proj/proj.db" 2>/dev/null)" = "SQLite format 3" ] ||
    fail "engine/proj/proj.db is not PROJ's database"
for package in sqlite3 proj freetype libjpeg-turbo libzstd libwebp openjpeg2 poppler gdal; do
    grep -q "^ *$package [0-9]" "$unpacked/engine/SOURCES.txt" 2>/dev/null ||
        fail "engine/SOURCES.txt does not name the source package $package"
done
# The toolchain that built the engine, with Debian's versions.
for package in gcc-mingw-w64 binutils-mingw-w64 mingw-w64-common cmake sqlite3 nasm; do
    grep -q "^ *${package}[a-z0-9-]*=[0-9]" "$unpacked/engine/SOURCES.txt" 2>/dev/null ||
        fail "engine/SOURCES.txt does not name the toolchain package $package"
done
# The changes made to Debian's sources, each with where it comes from.
for patch in gdal/png-16-bit-interlaced gdal/sealed proj/sealed; do
    grep -q "with patches/$patch.patch" "$unpacked/engine/SOURCES.txt" 2>/dev/null ||
        fail "engine/SOURCES.txt does not name the patch $patch"
done
for part in gdal proj sqlite3 libtiff libgeotiff libpng libjpeg giflib zlib json-c freetype poppler \
    libjpeg-turbo zstd libwebp openjpeg2; do
    ls "$unpacked/engine/licenses/$part-"* >/dev/null 2>&1 || fail "no licence of $part in engine/licenses"
done
grep -qs "GNU GENERAL PUBLIC LICENSE" "$unpacked/engine/licenses/poppler-COPYING" ||
    fail "Poppler's GPL is not in engine/licenses"
# The guide names the source package versions the engine in the zip was built from.
sed -n 's/^ *\([a-z0-9.+-]*\) \([0-9][^ ]*\)$/\1 \2/p' "$unpacked/engine/SOURCES.txt" 2>/dev/null |
    while read -r package version; do
        grep -q "^ *$package  *$version" "$unpacked/USER-GUIDE.txt" ||
            echo "USER-GUIDE.txt does not name $package $version"
    done >"$unpacked/guide-versions"
[ ! -s "$unpacked/guide-versions" ] || fail "$(cat "$unpacked/guide-versions")"

crlf_only() {
    [ -s "$1" ] || return 1
    line_feeds=$(tr -cd '\n' <"$1" | wc -c)
    returns=$(tr -cd '\r' <"$1" | wc -c)
    lines_ending_in_return=$(grep -c "$(printf '\r')\$" "$1" || true)
    [ "$line_feeds" -eq "$returns" ] && [ "$line_feeds" -eq "$lines_ending_in_return" ] &&
        [ "$(number "$1" $(($(wc -c <"$1") - 1)) 1)" = 10 ]
}
for text in image_to_tif.bat USER-GUIDE.txt; do
    if [ -f "$unpacked/$text" ] && ! crlf_only "$unpacked/$text"; then
        fail "$text does not end every line with CR LF"
    fi
done

[ "$failures" -eq 0 ] || exit 1
echo "$zip: program, script, guide and engine, $kind, icon and version $caption_version, CR LF endings"
