#!/bin/sh
# build-engine.sh <x86_64|i686> <link>
# Builds the conversion engine (GDAL's gdal_translate.exe and gdalwarp.exe with PROJ, Poppler and
# their data) for one Windows architecture from Debian's source packages, once per machine: the
# result is kept in a cache folder named by the source versions, the toolchain and this recipe, and
# <link> is made a symbolic link to it. Beside it, <link>-dev links to the static libraries and
# headers the engine was linked from, for programs of our own; they are never shipped. A second
# run with the same key only renews the links.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
arch=${1:-}
link=${2:-}
case "$arch" in
    x86_64 | i686) ;;
    *) echo "usage: build-engine.sh <x86_64|i686> <link>" >&2; exit 2 ;;
esac
[ -n "$link" ] || { echo "usage: build-engine.sh <x86_64|i686> <link>" >&2; exit 2; }
host=$arch-w64-mingw32

# The same sources give the same bytes: the clock, the time zone, the locale and the umask of the
# build machine stay out of the engine. SOURCE_DATE_EPOCH is the recipe's own date, used for every
# time stamp the build writes (the exes' PE headers, libjpeg-turbo's build date, file times).
SOURCE_DATE_EPOCH=$(cat "$here/source-date-epoch")
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
umask 022

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/imageconverttarv
# The toolchain that builds the engine, with Debian's exact package versions: an update of any of
# them builds a new engine, and SOURCES.txt tells a user what built theirs.
toolchain=$(sh "$here/toolchain-versions.sh" "$arch")
# Any change to a recipe file or the toolchain gives a new key, so a stale engine is never reused.
# The two commands that only compare builds or edit sources.txt build nothing themselves.
recipe_hash=$( (echo "$toolchain"; cd "$here" && find . -type f ! -name '*.md' \
    ! -name compare-builds.sh ! -name update-sources.sh | LC_ALL=C sort | xargs cat) |
    sha256sum | cut -c 1-16)
key=$arch-$recipe_hash
engine=$cache_root/engine/$key
libraries=$engine-dev

link_to_engine() {
    mkdir -p "$(dirname "$link")"
    ln -sfn "$engine" "$link"
    ln -sfn "$libraries" "$link-dev"
}
if [ -f "$engine/SOURCES.txt" ] && [ -d "$libraries" ]; then
    link_to_engine
    exit 0
fi

started=$(date +%s)
sh "$here/fetch-sources.sh" "$cache_root/sources"

# Everything is built in a temporary folder beside the cache and renamed into place in one step
# at the end, so an interrupted build never leaves an engine that looks complete.
mkdir -p "$cache_root/engine"
work=$(mktemp -d "$cache_root/engine/.building-$key.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
log=$cache_root/engine/build-$arch.log
: > "$log"
echo "Building the $arch conversion engine (log: $log); this takes a while the first time."

export ENGINE_HOST=$host ENGINE_ARCH=$arch ENGINE_WORK=$work
export ENGINE_PREFIX=$work/prefix ENGINE_OUT=$work/out
export ENGINE_JOBS=${ENGINE_JOBS:-$(nproc)}
mkdir -p "$ENGINE_PREFIX" "$ENGINE_OUT/licenses"

# Builds one source package with its step file, after applying its patches (patches/<name>/, in
# name order); on failure the end of the log says why.
build_package() { # name version
    name=$1
    upstream=${2#*:}
    step_started=$(date +%s)
    src=$work/src/$name
    mkdir -p "$work/src"
    if ! (dpkg-source -x "$cache_root/sources/${name}_${upstream}.dsc" "$src" && cd "$src" &&
        for patch in "$here/patches/$name"/*.patch; do
            [ -f "$patch" ] || continue
            echo "build-engine: applying $patch"
            patch -p1 --forward --batch < "$patch" || exit 1
        done &&
        sh "$here/steps/$name.sh") >> "$log" 2>&1; then
        echo "build-engine: $name failed for $arch; the end of $log:" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
    echo "  $name $2: $(( $(date +%s) - step_started )) s"
    echo "$name $2" >> "$work/sources.list"
    for patch in "$here/patches/$name"/*.patch; do
        [ -f "$patch" ] || continue
        echo "    with patches/$name/$(basename "$patch"): $(sed -n 's/^Description: //p' "$patch")"
        echo "      ($(sed -n 's/^Origin: //p' "$patch"))"
    done >> "$work/sources.list"
    rm -rf "$src"
}
grep -v '^#' "$here/sources.txt" | while read -r name version; do
    [ -n "$name" ] || continue
    build_package "$name" "$version"
done

{
    echo "The conversion engine in this folder was built from these Debian 12 (bookworm) source"
    echo "packages, with the mingw-w64 cross compiler for $host:"
    echo
    sed 's/^/  /' "$work/sources.list"
    echo
    echo "Toolchain (Debian packages of the build machine, as package=version):"
    echo "$toolchain" | sed 's/^/  /; s/ /=/3'
    echo "SOURCE_DATE_EPOCH: $SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M UTC'))"
    echo "The sources are available with: apt-get source <package>=<version>"
} > "$ENGINE_OUT/SOURCES.txt"

# File modes and times are set here, not left to the umask and the clock of the build.
for folder in "$ENGINE_OUT" "$ENGINE_PREFIX"; do
    find "$folder" -type d -exec chmod 755 {} +
    find "$folder" -type f -exec chmod 644 {} +
done
chmod 755 "$ENGINE_OUT"/*.exe
find "$ENGINE_OUT" "$ENGINE_PREFIX" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# The kept libraries' pkg-config and CMake files name the folder they end up in.
grep -rlIF "$ENGINE_PREFIX" "$ENGINE_PREFIX" | while read -r file; do
    sed -i "s|$ENGINE_PREFIX|$libraries|g" "$file"
    touch -d "@$SOURCE_DATE_EPOCH" "$file"
done

rm -rf "$engine" "$libraries"
mv "$ENGINE_PREFIX" "$libraries"
mv "$ENGINE_OUT" "$engine"
link_to_engine
echo "The $arch conversion engine took $(( $(date +%s) - started )) s to build: $engine"
