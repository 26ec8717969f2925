# libjpeg-turbo, Poppler's decoder of JPEG images inside PDFs (GDAL's own JPEG driver uses
# GDAL's internal libjpeg, whose symbols are renamed so that both live in one exe).
. "$(dirname "$0")/common.sh"
cmake_package . -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
license libjpeg-turbo LICENSE.md README.ijg debian/copyright
