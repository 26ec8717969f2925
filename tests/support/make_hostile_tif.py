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
import struct
import sys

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
width, height, samples, rows_per_strip, orientation = SHAPES[shape]
strip_bytes = min(width * samples * rows_per_strip, 0xFFFFFFFF)
SHORT, LONG = 3, 4
entries = [
    (256, LONG, width),          # ImageWidth
    (257, LONG, height),         # ImageLength
    (258, SHORT, 8),             # BitsPerSample (one value serves every sample)
    (259, SHORT, 1),             # Compression: none
    (262, SHORT, 2 if samples == 3 else 1),  # Photometric: RGB, or black is zero
    (273, LONG, 200),            # StripOffsets: one entry, inside the file...
    (274, SHORT, orientation),   # Orientation
    (277, SHORT, samples),       # SamplesPerPixel
    (278, LONG, rows_per_strip),  # RowsPerStrip
    (279, LONG, strip_bytes),    # StripByteCounts: ...running far past its end
    (284, SHORT, 1),             # PlanarConfiguration: contiguous
]
directory = struct.pack("<H", len(entries))
for tag, kind, value in entries:
    packed = struct.pack("<HH", value, 0) if kind == SHORT else struct.pack("<I", value)
    directory += struct.pack("<HHI", tag, kind, 1) + packed
directory += struct.pack("<I", 0)
data = b"II*\0" + struct.pack("<I", 8) + directory
data += bytes((x * 7) & 0xFF for x in range(257 - len(data)))
assert len(data) == 257
with open(output, "wb") as f:
    f.write(data)
