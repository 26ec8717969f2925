#!/bin/sh
# Installs the Debian packages that building and testing need, only when one is missing.
set -eu
PACKAGES="cmake make g++ g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest
wine64 fonts-wine xvfb xauth x11-apps imagemagick gdal-bin libtiff-tools util-linux
dpkg-dev sqlite3 tcl fonts-liberation fonts-liberation2 libgdal-dev nasm zip
libjpeg-turbo-progs file poppler-utils clang libclang-rt-14-dev checkit-tiff python3-pil
qpdf liblcms2-dev liblcms2-utils"
missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
else
    SUDO=
fi
$SUDO apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
