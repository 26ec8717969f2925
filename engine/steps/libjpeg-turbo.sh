# libjpeg-turbo with its SIMD code (assembled by nasm), the JPEG decoder of GDAL's JPEG driver, of
# JPEG-compressed TIFs and of Poppler; its arithmetic decoding reads arithmetic-coded JPEGs too.
# 12-bit JPEGs go to GDAL's own 12-bit libjpeg instead. The build date it prints in its version
# is the recipe's fixed date, not the day of the build; nasm leaves its clock out of the objects.
. "$(dirname "$0")/common.sh"
cmake_package . -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON \
    -DREQUIRE_SIMD=ON -DWITH_ARITH_DEC=ON -DCMAKE_ASM_NASM_COMPILER="$(command -v nasm)" \
    -DCMAKE_ASM_NASM_FLAGS=--reproducible \
    -DBUILD="$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y%m%d)"
license libjpeg-turbo LICENSE.md README.ijg debian/copyright
