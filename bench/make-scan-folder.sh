#!/bin/sh
# Makes the folder scan's folder of 100,000 entries: images of every accepted kind in both
# letter cases, near misses (.jpeg, .tiff), other files, and a sub-folder every thousandth entry.
# Made from Linux because Wine slows down creating files as a folder fills.
set -eu
folder=$1
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
awk 'BEGIN {
    split(".png .JPG .tif .pdf .jpeg .txt .Bmp .tiff .gif .xml", ending, " ")
    for (i = 0; i < 100000; i++) {
        name = "sheet " (100000 + i) ending[i % 10 + 1]
        print name > (i % 1000 == 999 ? "/dev/fd/3" : "/dev/stdout")
    }
}' 3>folders.list | xargs -d '\n' touch
xargs -d '\n' mkdir <folders.list
rm folders.list
