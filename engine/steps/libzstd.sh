# Zstandard, for TIFs compressed with ZSTD: the library only, without its programs or legacy
# formats (a TIF never holds those).
. "$(dirname "$0")/common.sh"
cmake_package build/cmake -DZSTD_BUILD_STATIC=ON -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_PROGRAMS=OFF \
    -DZSTD_BUILD_TESTS=OFF -DZSTD_BUILD_CONTRIB=OFF -DZSTD_LEGACY_SUPPORT=OFF \
    -DZSTD_MULTITHREAD_SUPPORT=OFF
license zstd LICENSE COPYING debian/copyright
