#!/bin/sh
# make-engine-inputs.sh <folder>
# Makes, once, the inputs of the benchmarks with real conversions: an A4 page PDF to be drawn at
# 300 dpi, a 10,000 x 10,000 JPEG and a 1-bit G4 sheet. Made on Linux with Debian's GDAL and
# ImageMagick, as the Windows side has no tools to make them.
set -eu
mkdir -p "$1"
cd "$1"
[ -f sheet_g4.tif ] && exit 0
/usr/bin/convert -size 620x877 -seed 3 plasma:fractal -blur 0x2 -depth 8 "PNG24:seed.png"
# An A4 page at 300 dpi (2480 x 3508 pixels), a photo-like scan as JPEG inside the PDF.
gdal_translate -q -outsize 2480 3508 -r bilinear -of PDF -co DPI=300 -co COMPRESS=JPEG seed.png page_a4.pdf
gdal_translate -q -outsize 10000 10000 -r bilinear -of JPEG -co QUALITY=90 seed.png big.jpg
# A sheet of black and white lines, 7016 x 9933 (A1 at 300 dpi), as 1-bit CCITT G4: drawn small
# by ImageMagick, enlarged by GDAL (ImageMagick's memory policy refuses the full size).
/usr/bin/convert seed.png -resize 1754x2483! -colorspace Gray -threshold 55% -edge 1 -negate \
    -depth 8 "PNG8:lines.png"
gdal_translate -q -b 1 -outsize 7016 9933 -r nearest -scale 0 255 0 1 -co NBITS=1 \
    -co COMPRESS=CCITTFAX4 lines.png sheet_g4.tif
