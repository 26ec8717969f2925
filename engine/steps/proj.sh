# PROJ: coordinate systems, with its database proj.db built from the source's SQL by the build
# machine's sqlite3. No TIFF grids and no network. The install folder is not baked into the
# library: the engine finds proj.db only where PROJ_DATA points (the script sets it), never at a
# path of the machine that built it.
. "$(dirname "$0")/common.sh"
sed -i '/add_definitions(-DPROJ_DATA=/d' src/lib_proj.cmake
cmake_package . -DENABLE_TIFF=OFF -DENABLE_CURL=OFF -DBUILD_APPS=OFF -DBUILD_PROJSYNC=OFF \
    -DEXE_SQLITE3="$(command -v sqlite3)" \
    -DSQLite3_INCLUDE_DIR="$ENGINE_PREFIX/include" -DSQLite3_LIBRARY="$ENGINE_PREFIX/lib/libsqlite3.a"
mkdir -p "$ENGINE_OUT/proj"
cp "$ENGINE_PREFIX/share/proj/proj.db" "$ENGINE_OUT/proj/"
license proj COPYING debian/copyright
