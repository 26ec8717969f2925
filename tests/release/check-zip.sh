#!/bin/sh
# Checks a release zip as a user receives it: exactly ImageConvertTarv.exe, image_to_tif.bat and
# USER-GUIDE.txt at its top level; the program a Windows GUI executable of the named architecture
# (x86: PE32 for i386, x64: PE32+ for x86-64); the script and the guide with CR LF line endings
# (cmd.exe misreads labels in a script with bare LF endings; old Notepad shows one long line).
# Usage: check-zip.sh <zip> <x86|x64>
set -eu
if [ $# -ne 2 ]; then
    echo "usage: $0 <zip> <x86|x64>" >&2
    exit 2
fi
zip=$1
case $2 in
x86) machine=332 magic=267 kind="PE32 for i386" ;;       # 0x14c, 0x10b
x64) machine=34404 magic=523 kind="PE32+ for x86-64" ;;  # 0x8664, 0x20b
*) echo "check-zip.sh: unknown architecture $2" >&2; exit 2 ;;
esac
failures=0
fail() {
    echo "check-zip.sh: $zip: $*" >&2
    failures=$((failures + 1))
}

entries=$(cmake -E tar tf "$zip" | LC_ALL=C sort | tr '\n' ' ')
expected="ImageConvertTarv.exe USER-GUIDE.txt image_to_tif.bat "
[ "$entries" = "$expected" ] || fail "holds '$entries', expected '$expected'"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
zip="$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")"
(cd "$unpacked" && cmake -E tar xf "$zip")

# Little-endian numbers of 1, 2 or 4 bytes at an offset of a file.
number() {
    od -An -tu1 -j "$2" -N "$3" "$1" | awk '{ for (i = NF; i >= 1; i--) n = n * 256 + $i } END { print n + 0 }'
}
exe="$unpacked/ImageConvertTarv.exe"
if [ -f "$exe" ]; then
    header=$(number "$exe" 60 4)
    if [ "$(number "$exe" 0 2)" != 23117 ] || [ "$(number "$exe" "$header" 4)" != 17744 ]; then
        fail "ImageConvertTarv.exe is not a Windows executable"                  # MZ, PE\0\0
    elif [ "$(number "$exe" $((header + 4)) 2)" != "$machine" ] ||
         [ "$(number "$exe" $((header + 24)) 2)" != "$magic" ]; then
        fail "ImageConvertTarv.exe is not $kind"
    elif [ "$(number "$exe" $((header + 92)) 2)" != 2 ]; then
        fail "ImageConvertTarv.exe is not a GUI program (it would open a console window)"
    fi
fi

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
echo "$zip: the three files, $kind, CR LF endings"
