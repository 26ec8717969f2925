#!/bin/sh
# make-engine-inputs.sh <folder>
# Makes, once, the inputs of the benchmarks with real conversions: a small PNG, an A4 page PDF to
# be drawn at 300 dpi, a 10,000 x 10,000 JPEG and the same as a BMP, a 1-bit G4 sheet, a GIF of
# one pixel on the largest screen, a large square page PDF and an A0 page PDF. Made on Linux with
# Debian's GDAL and ImageMagick, as the Windows side has no tools to make them. Each file is made
# only when missing, so a folder from an earlier set gets the new ones.
set -eu
mkdir -p "$1"
cd "$1"
[ -f seed.png ] || /usr/bin/convert -size 620x877 -seed 3 plasma:fractal -blur 0x2 -depth 8 "PNG24:seed.png"
# A small image, where starting the conversion costs more than the conversion itself.
[ -f small.png ] || /usr/bin/convert seed.png -resize 73x51! -depth 8 "PNG24:small.png"
# Pages at 300 dpi, a photo-like scan as JPEG inside the PDF: A4 (2480 x 3508 pixels), a square
# page of 2,084 pt (8681 x 8681) and A0 (9933 x 14043).
page() {
    [ -f "$1" ] || gdal_translate -q -outsize "$2" "$3" -r bilinear -of PDF -co DPI=300 \
        -co COMPRESS=JPEG seed.png "$1"
}
page page_a4.pdf 2480 3508
page page_square.pdf 8681 8681
page page_a0.pdf 9933 14043
[ -f big.jpg ] || gdal_translate -q -outsize 10000 10000 -r bilinear -of JPEG -co QUALITY=90 seed.png big.jpg
# The same picture as a BMP with the classic 40-byte header, rows from the bottom, as most programs
# save one.
[ -f big.bmp ] || gdal_translate -q -of BMP big.jpg big.bmp --config GDAL_PAM_ENABLED NO
# A GIF whose one pixel lies on a screen of 65535 x 65535, the largest a GIF can state: the
# converter makes the whole screen.
[ -f huge_screen.gif ] || printf 'GIF89a\377\377\377\377\200\000\000\000\000\000\377\377\377,\000\000\000\000\001\000\001\000\000\002\002L\001\000;' >huge_screen.gif
# A sheet of black and white lines, 7016 x 9933 (A1 at 300 dpi), as 1-bit CCITT G4: drawn small
# by ImageMagick, enlarged by GDAL (ImageMagick's memory policy refuses the full size).
if [ ! -f sheet_g4.tif ]; then
    /usr/bin/convert seed.png -resize 1754x2483! -colorspace Gray -threshold 55% -edge 1 -negate \
        -depth 8 "PNG8:lines.png"
    gdal_translate -q -b 1 -outsize 7016 9933 -r nearest -scale 0 255 0 1 -co NBITS=1 \
        -co COMPRESS=CCITTFAX4 lines.png sheet_g4.tif
fi
