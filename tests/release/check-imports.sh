#!/bin/sh
# Checks that Windows executables import only functions that the oldest Windows the user guide
# names has (windows7-imports.txt beside this script): a program that imports a newer one does not
# start there at all, with a system message about a missing entry point.
# Usage: check-imports.sh <objdump> <exe>...   Prints each import not listed and exits 1 if any.
set -eu
if [ $# -lt 2 ]; then
    echo "usage: $0 <objdump> <exe>..." >&2
    exit 2
fi
objdump=$1
shift
listed="$(dirname "$0")/windows7-imports.txt"
status=0
for exe in "$@"; do
    unlisted=$(sh "$(dirname "$0")/list-imports.sh" "$objdump" "$exe" |
        grep -vxF -f "$listed" || true)
    if [ -n "$unlisted" ]; then
        echo "$unlisted" | sed "s|^\([^ ]*\) \(.*\)|${exe#./} imports \2 of \1, which is not known to be on Windows 7|"
        status=1
    fi
done
exit $status
