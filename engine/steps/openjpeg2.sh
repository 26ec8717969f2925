# OpenJPEG, Poppler's decoder of JPEG 2000 images, which scanned map PDFs often hold.
. "$(dirname "$0")/common.sh"
cmake_package . -DBUILD_CODEC=OFF -DBUILD_STATIC_LIBS=ON
license openjpeg2 LICENSE debian/copyright
