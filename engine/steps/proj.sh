# PROJ: coordinate systems, with its database proj.db built from the source's SQL by the build
# machine's sqlite3. No TIFF grids and no network. Sealed (patches/proj/sealed.patch): the engine
# reads proj.db and PROJ's other files only from the folder proj beside its exe, never from the
# user's %LOCALAPPDATA%\proj, a PROJ_DATA or PROJ_LIB variable, the current folder or a path of
# the machine that built it (whose install folder is not baked into the library either).
. "$(dirname "$0")/common.sh"
export CFLAGS="$CFLAGS -DPROJ_SEALED" CXXFLAGS="$CXXFLAGS -DPROJ_SEALED"
sed -i '/add_definitions(-DPROJ_DATA=/d' src/lib_proj.cmake
cmake_package . -DENABLE_TIFF=OFF -DENABLE_CURL=OFF -DBUILD_APPS=OFF -DBUILD_PROJSYNC=OFF \
    -DEXE_SQLITE3="$(command -v sqlite3)" \
    -DSQLite3_INCLUDE_DIR="$ENGINE_PREFIX/include" -DSQLite3_LIBRARY="$ENGINE_PREFIX/lib/libsqlite3.a"
mkdir -p "$ENGINE_OUT/proj"
cp "$ENGINE_PREFIX/share/proj/proj.db" "$ENGINE_OUT/proj/"
license proj COPYING debian/copyright
