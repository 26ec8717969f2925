# FreeType, which Poppler draws the text of PDF pages with. No compressed fonts, PNG glyphs or
# HarfBuzz: PDF fonts need none of them.
. "$(dirname "$0")/common.sh"
cmake_package . -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
license freetype LICENSE.TXT docs/FTL.TXT docs/GPLv2.TXT debian/copyright
