#!/bin/sh
# Packs the program of one architecture into a zip for users: ImageConvertTarv.exe (without its
# debug information), image_to_tif.bat and USER-GUIDE.txt at the zip's top level, and the
# conversion engine (the converter tarv_convert.exe, PROJ's data and the licences) in the folder
# engine. The engine's own GDAL programs stay behind: nothing a user runs needs them.
# The same inputs give the same zip, byte for byte: the entries come in a fixed order, with fixed
# modes and the engine recipe's date (engine/source-date-epoch) as their time, and the program's
# PE header is stamped with that same date when it is stripped.
# Usage: make-zip.sh <program folder> <user guide> <strip tool> <zip>
set -eu
if [ $# -ne 4 ]; then
    echo "usage: $0 <program folder> <user guide> <strip tool> <zip>" >&2
    exit 2
fi
program_folder=$1
guide=$2
strip_tool=$3
zip=$4
for file in "$program_folder/ImageConvertTarv.exe" "$program_folder/image_to_tif.bat" "$guide" \
    "$program_folder/engine/tarv_convert.exe"; do
    if [ ! -f "$file" ]; then
        echo "make-zip.sh: $file is missing; build the program first" >&2
        exit 1
    fi
done
SOURCE_DATE_EPOCH=$(cat "$(dirname "$0")/../engine/source-date-epoch")
# zip writes local times: in UTC they are the same on every machine. ZIPOPT could add options.
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
unset ZIPOPT ZIP
mkdir -p "$(dirname "$zip")"
zip="$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")"
stage=$(mktemp -d)
list=$(mktemp)
trap 'rm -rf "$stage" "$list"' EXIT
# strip stamps the PE header with SOURCE_DATE_EPOCH instead of the time of the link.
"$strip_tool" --strip-all -o "$stage/ImageConvertTarv.exe" "$program_folder/ImageConvertTarv.exe"
cp "$program_folder/image_to_tif.bat" "$stage/image_to_tif.bat"
cp "$guide" "$stage/USER-GUIDE.txt"
# -L copies files, never links into the cache.
cp -RL "$program_folder/engine" "$stage/engine"
rm -f "$stage/engine/gdal_translate.exe" "$stage/engine/gdalwarp.exe"
"$strip_tool" --strip-all -o "$stage/engine/tarv_convert.exe" "$program_folder/engine/tarv_convert.exe"
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
find "$stage" -type f -name '*.exe' -exec chmod 755 {} +
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
# Files only, sorted bytewise; -X leaves out the extra fields with owners and access times.
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) > "$list"
# Written beside the zip and renamed into place, so a failed pack leaves no half zip behind.
rm -f "$zip.partial"
(cd "$stage" && zip -q -X -D "$zip.partial" -@ < "$list")
mv "$zip.partial" "$zip"
echo "Packed $zip"
