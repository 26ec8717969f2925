#!/bin/sh
# Checks that a program imports no ANSI (-A) form of a Windows function apart from the few the C
# and C++ runtime bring, none of which takes a path, a command line or a window's text: an -A call
# would pass a file name through the system's ANSI code page, which holds few of the characters a
# name may have (all of them only where the manifest's UTF-8 code page is honoured, Windows 10
# 1903 and later). Usage: check-wide-imports.sh <objdump> <exe>...
set -eu
if [ $# -lt 2 ]; then
    echo "usage: $0 <objdump> <exe>..." >&2
    exit 2
fi
objdump=$1
shift
# The runtime's own: unnamed events and semaphores, its start-up record and debugger output, and
# (32-bit) the look-up of its unwinder's DLL by a fixed name.
runtime='CreateEventA|CreateSemaphoreA|GetStartupInfoA|OutputDebugStringA|GetModuleHandleA|LoadLibraryA'
status=0
for exe in "$@"; do
    ansi=$(sh "$(dirname "$0")/list-imports.sh" "$objdump" "$exe" |
        grep -E ' [A-Za-z0-9_]+[a-z0-9]A$' | grep -vE " ($runtime)\$" || true)
    if [ -n "$ansi" ]; then
        echo "$ansi" | sed "s|^\([^ ]*\) \(.*\)|${exe#./} imports the ANSI form \2 of \1|"
        status=1
    fi
done
exit $status
