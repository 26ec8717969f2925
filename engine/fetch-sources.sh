#!/bin/sh
# fetch-sources.sh <download-folder>
# Downloads the exact source packages of sources.txt with apt-get (which checks them against the
# archive's signed checksums) into <download-folder>, once: a package already there is kept.
# When apt does not know a version, the machine's Debian entries get deb-src twins first.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
downloads=$1
mkdir -p "$downloads"
cd "$downloads"

if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi

# "apt-cache showsrc" lists every version apt can fetch.
known() { apt-cache showsrc "$1" 2>/dev/null | grep -qx "Version: $2"; }

grep -v '^#' "$here/sources.txt" | while read -r name version; do
    [ -n "$name" ] || continue
    upstream=${version#*:}
    [ -f "${name}_${upstream}.dsc" ] && continue
    if ! known "$name" "$version"; then
        $SUDO sh "$here/add-deb-src.sh"
        $SUDO apt-get update -qq
    fi
    if ! known "$name" "$version"; then
        echo "fetch-sources: apt offers no source package $name $version." >&2
        echo "  Available: $(apt-cache showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p' | tr '\n' ' ')" >&2
        echo "  Debian has replaced it: put the new version into engine/sources.txt." >&2
        exit 1
    fi
    # A partial download is never taken for a complete one: the .dsc, checked last, comes last.
    mkdir -p partial
    # The download folder belongs to the caller, not to apt's sandbox user.
    (cd partial && apt-get source --download-only -qq -o APT::Sandbox::User=root "$name=$version" >/dev/null)
    for file in partial/*; do mv "$file" .; done
    mv "${name}_${upstream}.dsc" "${name}_${upstream}.dsc.tmp" && mv "${name}_${upstream}.dsc.tmp" "${name}_${upstream}.dsc"
done
