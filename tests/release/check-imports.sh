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
    # "DLL Name: KERNEL32.dll", then a line per function: address, hint, name.
    unlisted=$("$objdump" -p "$exe" |
        awk '/DLL Name:/ { dll = tolower($3); next }
             dll && /^\t[0-9a-f]+\t? *[0-9]+ +[A-Za-z_]/ { print dll, $NF }
             /^$/ { dll = "" }' |
        LC_ALL=C sort -u | grep -vxF -f "$listed" || true)
    if [ -n "$unlisted" ]; then
        echo "$unlisted" | sed "s|^\([^ ]*\) \(.*\)|${exe#./} imports \2 of \1, which is not known to be on Windows 7|"
        status=1
    fi
done
exit $status
