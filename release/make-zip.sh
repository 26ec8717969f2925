#!/bin/sh
# Packs the program of one architecture into a zip for users: ImageConvertTarv.exe (without its
# debug information), image_to_tif.bat and USER-GUIDE.txt at the zip's top level, and the
# conversion engine (gdal_translate.exe, its data and licences) in the folder engine.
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
    "$program_folder/engine/gdal_translate.exe"; do
    if [ ! -f "$file" ]; then
        echo "make-zip.sh: $file is missing; build the program first" >&2
        exit 1
    fi
done
mkdir -p "$(dirname "$zip")"
zip="$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
"$strip_tool" --strip-all -o "$stage/ImageConvertTarv.exe" "$program_folder/ImageConvertTarv.exe"
cp "$program_folder/image_to_tif.bat" "$stage/image_to_tif.bat"
cp "$guide" "$stage/USER-GUIDE.txt"
# The engine's programs are stripped when built; -L copies files, never links into the cache.
cp -RL "$program_folder/engine" "$stage/engine"
# Written beside the zip and renamed into place, so a failed pack leaves no half zip behind.
rm -f "$zip.partial"
(cd "$stage" && cmake -E tar cf "$zip.partial" --format=zip \
    ImageConvertTarv.exe image_to_tif.bat USER-GUIDE.txt engine)
mv "$zip.partial" "$zip"
echo "Packed $zip"
