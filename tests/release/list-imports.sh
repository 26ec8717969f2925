#!/bin/sh
# Prints every function a Windows executable imports, one "dll function" a line (the DLL's name in
# lower case), sorted. Usage: list-imports.sh <objdump> <exe>
set -eu
# "DLL Name: KERNEL32.dll", then a line per function: address, hint, name.
"$1" -p "$2" |
    awk '/DLL Name:/ { dll = tolower($3); next }
         dll && /^\t[0-9a-f]+\t? *[0-9]+ +[A-Za-z_]/ { print dll, $NF }
         /^$/ { dll = "" }' |
    LC_ALL=C sort -u
