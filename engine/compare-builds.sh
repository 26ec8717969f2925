#!/bin/sh
# compare-builds.sh <x86_64|i686> [folder]
# Proves that the recipe gives the same bytes: builds the engine twice, each time into an empty
# cache of its own under [folder] (paths of different lengths, another umask and time zone for
# the second), then compares the SHA-256 of every file of the two engines. Takes two cold builds
# (about 40 minutes for x86_64 on two cores), so CI does not run it. The downloaded sources are
# copied from the machine's cache when they are there: the downloads are checked by apt, not here.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
arch=${1:-}
case "$arch" in
    x86_64 | i686) ;;
    *) echo "usage: compare-builds.sh <x86_64|i686> [folder]" >&2; exit 2 ;;
esac
top=${2:-$(mktemp -d "${TMPDIR:-/tmp}/engine-compare.XXXXXX")}
mkdir -p "$top"
top=$(cd "$top" && pwd)
shared_sources=${XDG_CACHE_HOME:-$HOME/.cache}/imageconverttarv/sources

build_once() { # run cache-folder umask time-zone
    cache=$top/$2
    rm -rf "$cache"
    mkdir -p "$cache/imageconverttarv"
    [ -d "$shared_sources" ] && cp -R "$shared_sources" "$cache/imageconverttarv/sources"
    started=$(date +%s)
    (umask "$3" && TZ=$4 XDG_CACHE_HOME=$cache sh "$here/build-engine.sh" "$arch" "$top/engine-$1")
    echo "build $1: $(( $(date +%s) - started )) s in $cache (umask $3, TZ $4)" | tee -a "$top/times.txt"
    (cd "$top/engine-$1/" && find . -type f | LC_ALL=C sort | xargs sha256sum) > "$top/hashes-$1.txt"
}
: > "$top/times.txt"
build_once 1 cache 022 UTC
build_once 2 a-second-cache-in-a-longer-path 077 America/Los_Angeles

if cmp -s "$top/hashes-1.txt" "$top/hashes-2.txt"; then
    echo "compare-builds: the two $arch engines are identical: $(wc -l < "$top/hashes-1.txt") files," \
        "SHA-256 of the list $(sha256sum < "$top/hashes-1.txt" | cut -c 1-64)"
    cat "$top/hashes-1.txt"
else
    echo "compare-builds: the two $arch engines differ:" >&2
    diff "$top/hashes-1.txt" "$top/hashes-2.txt" >&2 || true
    exit 1
fi
