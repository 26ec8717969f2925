# Little CMS, the colour management Poppler draws ICC-based and CMYK colours with and the converter
# turns an image's embedded profile into sRGB with: the library only, without its tools (which
# would want libjpeg and libtiff of their own).
. "$(dirname "$0")/common.sh"
./configure --host="$ENGINE_HOST" --prefix="$ENGINE_PREFIX" --enable-static --disable-shared \
    --without-jpeg --without-tiff --without-zlib
make -C src -j "$ENGINE_JOBS"
make -C src install
make -C include install
make install-pkgconfigDATA
license lcms2 COPYING debian/copyright
