#!/usr/bin/env python3
"""A TIF of 257 bytes whose header claims a huge image in strips the file does not hold: the
first strip starts inside the file and its byte count runs far past the end.

    make_hostile_tif.py <output> <shape>

Shapes (width x height, samples, rows a strip, orientation):
  turned_tall  43 x 8,126,464 RGB, 5 rows a strip, one StripOffsets entry, turned by
               Orientation 8 (its turned image is 8,126,464 pixels wide)
  tall         the same, as stored
  wide         8,126,464 x 43 RGB, one row a strip, one StripOffsets entry
  turned_wide  the same, turned by Orientation 6
  bands        32,000 x 32,000 with 200 grey samples a pixel, one row a strip
  square       32,000 x 32,000 grey in one strip, turned by Orientation 6
"""
import sys

from claiming_tif import write_claiming_tif

SHAPES = {
    # width, height, samples, rows a strip, orientation
    "turned_tall": (43, 8126464, 3, 5, 8),
    "tall": (43, 8126464, 3, 5, 1),
    "wide": (8126464, 43, 3, 1, 1),
    "turned_wide": (8126464, 43, 3, 1, 6),
    "bands": (32000, 32000, 200, 1, 1),
    "square": (32000, 32000, 1, 32000, 6),
}

output, shape = sys.argv[1], sys.argv[2]
write_claiming_tif(output, *SHAPES[shape])
