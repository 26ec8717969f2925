# GDAL with only the drivers the tool reads and writes (GTiff, BMP, PNG, JPEG, GIF, RIK, PDF, VRT,
# MEM), its own copies of zlib, libtiff, libgeotiff, libpng, giflib, json-c and of the 12-bit
# libjpeg for 12-bit JPEGs, and from the steps before: libjpeg-turbo for 8-bit JPEGs (in .jpg files
# and in TIFs), Zstandard, liblzma and libwebp for TIFs compressed with ZSTD, LZMA or WEBP, PROJ and
# Poppler. Only
# gdal_translate and gdalwarp are linked, each one static exe that needs no DLL beside it.
# Sealed (patches/gdal/sealed.patch): no plugin DLLs or Python drivers are looked for, no gdalrc
# is read, and data files are found only where GDAL_DATA points.
. "$(dirname "$0")/common.sh"
# LZMA_API_STATIC: liblzma is linked statically, so its functions are not imported from a DLL.
export CFLAGS="$CFLAGS -DGDAL_NO_CONFIG_FILES -DLZMA_API_STATIC"
export CXXFLAGS="$CXXFLAGS -DGDAL_NO_CONFIG_FILES -DLZMA_API_STATIC"
# The licences first: a missing file fails the step at once, not after the long build.
license gdal LICENSE.TXT debian/copyright
license_header zlib frmts/zlib/zlib.h
license_header libtiff frmts/gtiff/libtiff/tiff.h
license_header libgeotiff frmts/gtiff/libgeotiff/geotiff.h
license libpng frmts/png/libpng/LICENSE
license libjpeg frmts/jpeg/libjpeg/README
license giflib frmts/gif/giflib/COPYING
license json-c ogr/ogrsf_frmts/geojson/libjson/COPYING
if [ "$ENGINE_ARCH" = i686 ]; then
    # A 32-bit process gets 4 GB instead of 2 GB on 64-bit Windows: room for large images.
    large_address=-Wl,--large-address-aware
else
    large_address=
fi
cmake -S . -B _build -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/engine -DCMAKE_PREFIX_PATH="$ENGINE_PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DBUILD_PYTHON_BINDINGS=OFF \
    -DBUILD_JAVA_BINDINGS=OFF -DBUILD_CSHARP_BINDINGS=OFF -DENABLE_GNM=OFF \
    -DGDAL_AUTOLOAD_PLUGINS=OFF -DBASH_COMPLETIONS_DIR= \
    -DGDAL_USE_EXTERNAL_LIBS=OFF -DGDAL_USE_INTERNAL_LIBS=ON -DGDAL_USE_POPPLER=ON \
    -DGDAL_USE_JPEG=ON -DGDAL_USE_JPEG_INTERNAL=OFF -DGDAL_USE_JPEG12_INTERNAL=ON \
    -DGDAL_USE_ZSTD=ON -DGDAL_USE_LIBLZMA=ON -DGDAL_USE_WEBP=ON \
    -DGDAL_BUILD_OPTIONAL_DRIVERS=OFF -DOGR_BUILD_OPTIONAL_DRIVERS=OFF \
    -DGDAL_ENABLE_DRIVER_BMP=ON -DGDAL_ENABLE_DRIVER_PNG=ON -DGDAL_ENABLE_DRIVER_JPEG=ON \
    -DGDAL_ENABLE_DRIVER_GIF=ON -DGDAL_ENABLE_DRIVER_RIK=ON -DGDAL_ENABLE_DRIVER_PDF=ON \
    -DPROJ_INCLUDE_DIR="$ENGINE_PREFIX/include" -DPROJ_LIBRARY_RELEASE="$ENGINE_PREFIX/lib/libproj.a" \
    -DCMAKE_CXX_STANDARD_LIBRARIES="-L$ENGINE_PREFIX/lib -lpoppler -llcms2 -lfreetype -lopenjp2 -ljpeg -lproj -lsqlite3 -lwebp -lzstd -llzma -lshell32 -lole32 -lws2_32 -lpsapi" \
    -DCMAKE_EXE_LINKER_FLAGS="-static -static-libgcc -static-libstdc++ -Wl,--gc-sections $large_address"
cmake --build _build -j "$ENGINE_JOBS" --target gdal_translate gdalwarp
for program in gdal_translate gdalwarp; do
    $ENGINE_HOST-strip -o "$ENGINE_OUT/$program.exe" "_build/apps/$program.exe"
done
# The static library and headers are kept with the other libraries for programs of our own. Only
# two of GDAL's programs were built, so the install leaves the programs out; with no folder for
# bash completions none are installed (their path would not follow --prefix).
echo "# The programs were not built; only the library is installed." > _build/apps/cmake_install.cmake
cmake --install _build --prefix "$ENGINE_PREFIX"
sed -i "s|/engine|$ENGINE_PREFIX|g" "$ENGINE_PREFIX/lib/pkgconfig/gdal.pc"
