#!/bin/sh
# toolchain-versions.sh <x86_64|i686>
# Prints the exact Debian versions of the build machine's packages that shape the engine of one
# architecture: the mingw-w64 cross compiler, its runtime and binutils, cmake, the host sqlite3
# that writes proj.db (its version is in the file's header) and nasm, which assembles
# libjpeg-turbo's SIMD code. A package that is missing is named as such, so the key still differs.
set -eu
case "${1:-}" in
    x86_64) debian_arch=x86-64 ;;
    i686) debian_arch=i686 ;;
    *) echo "usage: toolchain-versions.sh <x86_64|i686>" >&2; exit 2 ;;
esac
for package in gcc-mingw-w64-$debian_arch-posix g++-mingw-w64-$debian_arch-posix \
    mingw-w64-$debian_arch-dev mingw-w64-common binutils-mingw-w64-$debian_arch cmake sqlite3 nasm; do
    version=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || true)
    echo "$package ${version:-not-installed}"
done
