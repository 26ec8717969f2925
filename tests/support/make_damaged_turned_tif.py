#!/usr/bin/env python3
"""A damaged TIF of 257 bytes whose header claims a 32,000 x 32,000 grey image (1,000 MB) in one
strip that the file does not hold, with an Orientation tag that says to turn it a quarter.

    make_damaged_turned_tif.py <output> [orientation] [side]

With orientation 1 it is the same file unturned; side, when given, is the claimed width and
height instead."""
import sys

from claiming_tif import write_claiming_tif

output = sys.argv[1]
orientation = int(sys.argv[2]) if len(sys.argv) > 2 else 6
side = int(sys.argv[3]) if len(sys.argv) > 3 else 32000
write_claiming_tif(output, side, side, 1, side, orientation)
