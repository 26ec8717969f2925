#!/bin/sh
# build-engine.sh <x86_64|i686> <link>
# Builds the conversion engine (GDAL's gdal_translate.exe and gdalwarp.exe with PROJ, Poppler and
# their data) for one Windows architecture from Debian's source packages, once per machine: the
# result is kept in a cache folder named by the source versions, the compiler and this recipe, and
# <link> is made a symbolic link to it. A second run with the same key only renews the link.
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

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/imageconverttarv
compiler=$($host-g++-posix --version | head -n 1)
# Any change to a recipe file or the compiler gives a new key, so a stale engine is never reused.
recipe_hash=$( (echo "$compiler"; cd "$here" && find . -type f ! -name '*.md' | LC_ALL=C sort | xargs cat) |
    sha256sum | cut -c 1-16)
key=$arch-$recipe_hash
engine=$cache_root/engine/$key

link_to_engine() {
    mkdir -p "$(dirname "$link")"
    ln -sfn "$engine" "$link"
}
if [ -f "$engine/SOURCES.txt" ]; then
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

# Builds one source package with its step file; on failure the end of the log says why.
build_package() { # name version
    name=$1
    upstream=${2#*:}
    step_started=$(date +%s)
    src=$work/src/$name
    mkdir -p "$work/src"
    if ! (dpkg-source -x "$cache_root/sources/${name}_${upstream}.dsc" "$src" &&
        cd "$src" && sh "$here/steps/$name.sh") >> "$log" 2>&1; then
        echo "build-engine: $name failed for $arch; the end of $log:" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
    echo "  $name $2: $(( $(date +%s) - step_started )) s"
    echo "$name $2" >> "$work/sources.list"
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
    echo "Compiler: $compiler"
    echo "The sources are available with: apt-get source <package>=<version>"
} > "$ENGINE_OUT/SOURCES.txt"

rm -rf "$engine"
mv "$ENGINE_OUT" "$engine"
link_to_engine
echo "The $arch conversion engine took $(( $(date +%s) - started )) s to build: $engine"
