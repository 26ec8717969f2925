# Settings every step shares, sourced by the step files.
# Third-party code is built without our warning flags (its warnings are not ours to fix), with
# unused sections dropped at link time, and with the build folder's paths kept out of the exe and
# the kept libraries (file names in macros and debug information alike).
set -eu
ENGINE_FLAGS="-O2 -w -ffunction-sections -fdata-sections -ffile-prefix-map=$ENGINE_WORK=engine -DOPJ_STATIC"
export CFLAGS="$ENGINE_FLAGS" CXXFLAGS="$ENGINE_FLAGS"
# Only the libraries built here may be found, never the build machine's Linux ones.
export PKG_CONFIG_LIBDIR="$ENGINE_PREFIX/lib/pkgconfig" PKG_CONFIG_PATH=
toolchain=$ENGINE_WORK/toolchain.cmake
cat > "$toolchain" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR $ENGINE_ARCH)
set(CMAKE_C_COMPILER $ENGINE_HOST-gcc-posix)
set(CMAKE_CXX_COMPILER $ENGINE_HOST-g++-posix)
set(CMAKE_RC_COMPILER $ENGINE_HOST-windres)
set(CMAKE_FIND_ROOT_PATH $ENGINE_PREFIX /usr/$ENGINE_HOST)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN

# cmake_package <source-subfolder> <options...>: configure, build and install one CMake project.
cmake_package() {
    source_dir=$1
    shift
    cmake -S "$source_dir" -B _build -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$ENGINE_PREFIX" \
        -DCMAKE_PREFIX_PATH="$ENGINE_PREFIX" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@"
    cmake --build _build -j "$ENGINE_JOBS"
    cmake --install _build
}

# license <name> <files...>: the licences of one component, for the engine's licenses folder.
license() {
    name=$1
    shift
    for file in "$@"; do
        cp "$file" "$ENGINE_OUT/licenses/$name-$(basename "$file")"
    done
}

# license_header <name> <source file>: a licence that lives only in the first comment of a source.
license_header() {
    awk '/\/\*/ { inside = 1 } inside { print } /\*\// && inside { exit }' "$2" \
        > "$ENGINE_OUT/licenses/$1-LICENSE.txt"
}
