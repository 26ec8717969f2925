# liblzma from xz-utils, for TIFs compressed with LZMA: the library only, without xz and its
# tools, single-threaded (libtiff decodes one strip at a time).
. "$(dirname "$0")/common.sh"
./configure --host="$ENGINE_HOST" --prefix="$ENGINE_PREFIX" --enable-static --disable-shared \
    --disable-xz --disable-xzdec --disable-lzmadec --disable-lzmainfo --disable-lzma-links \
    --disable-scripts --disable-doc --disable-nls --disable-threads
make -j "$ENGINE_JOBS"
make install
# liblzma itself is in the public domain; the package's other licences cover tools not built here.
license xz-utils COPYING debian/copyright
