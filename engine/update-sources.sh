#!/bin/sh
# update-sources.sh [--dry-run]
# Moves the pinned versions in sources.txt on to the newest Debian 12 source package apt knows
# for each (a point release or a security fix replaces the old version in the archive, and the
# fetch of the old one then fails). Shows old -> new and rewrites sources.txt, comments kept; with
# --dry-run it only shows. The build itself always takes exactly the pinned versions.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dry_run=
[ "${1:-}" = --dry-run ] && dry_run=1
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi

# apt learns what the archive holds now; the machine's Debian entries get deb-src twins first.
$SUDO sh "$here/add-deb-src.sh"
$SUDO apt-get update -qq

newest() { # package: the highest version "apt-cache showsrc" lists
    apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | while read -r version; do
        if [ -z "${best:-}" ] || dpkg --compare-versions "$version" gt "$best"; then best=$version; fi
        echo "$best"
    done | tail -n 1
}

updated=$(mktemp)
trap 'rm -f "$updated"' EXIT
changes=0
while IFS= read -r line; do
    case "$line" in
        '#'* | '') echo "$line" >> "$updated"; continue ;;
    esac
    set -- $line
    name=$1 pinned=$2
    latest=$(newest "$name")
    if [ -z "$latest" ]; then
        echo "update-sources: apt knows no source package $name; kept at $pinned" >&2
        latest=$pinned
    elif [ "$latest" != "$pinned" ]; then
        echo "$name: $pinned -> $latest"
        changes=$((changes + 1))
    fi
    echo "$name $latest" >> "$updated"
done < "$here/sources.txt"

if [ "$changes" -eq 0 ]; then
    echo "update-sources: every package is at the newest version apt knows"
elif [ -n "$dry_run" ]; then
    echo "update-sources: $changes package(s) would change (--dry-run: sources.txt left as it is)"
else
    cp "$updated" "$here/sources.txt"
    echo "update-sources: $changes package(s) changed in engine/sources.txt; the next build makes a new engine"
fi
