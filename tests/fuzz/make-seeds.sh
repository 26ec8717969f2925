#!/bin/sh
# make-seeds.sh <folder>: the fuzzers' seeds: the RIK samples kept in the repository, small
# images of each kind made here, and the converter tests' own fixtures when they have run. Every
# target gets every seed: a reader must refuse another format's bytes calmly too.
set -eu
repository=$(cd "$(dirname "$0")/../.." && pwd)
seeds=$1
mkdir -p "$seeds"
cp "$repository"/tests/script/data/rik/*.rik "$seeds/"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for kind in bmp3:rgb.bmp bmp2:os2.bmp tif:plain.tif png:plain.png gif:plain.gif jpg:plain.jpg; do
    convert -size 7x5 gradient:red-blue "${kind%%:*}:$work/${kind#*:}" 2>/dev/null || true
done
convert -size 7x5 gradient: -colors 16 -compress RLE "bmp3:$work/rle8.bmp" 2>/dev/null || true
convert -size 7x5 gradient: -orient RightTop "tif:$work/turned.tif" 2>/dev/null || true
convert -size 7x5 gradient:red-blue -interlace JPEG "jpg:$work/progressive.jpg" 2>/dev/null || true
# Headers that claim a huge image the file does not hold, of every shape.
for shape in turned_tall tall wide turned_wide bands square; do
    python3 "$repository/tests/support/make_hostile_tif.py" "$work/hostile_$shape.tif" "$shape"
done
printf 'From: mail\r\n\r\n%%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%%%EOF\n' > "$work/mail.pdf"
for file in "$work"/* "$repository"/build/native/tests/converter/work/*/fixtures/*; do
    [ -f "$file" ] || continue
    # Small files only: the fuzzer mutates them byte by byte.
    [ "$(wc -c < "$file")" -le 65536 ] || continue
    cp "$file" "$seeds/$(sha256sum "$file" | cut -c 1-16)"
done
