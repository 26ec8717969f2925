#!/usr/bin/env python3
"""A damaged TIF of 257 bytes whose header claims a 32,000 x 32,000 grey image (1,000 MB) in one
strip that the file does not hold, with an Orientation tag that says to turn it a quarter.

    make_damaged_turned_tif.py <output> [orientation] [side]

With orientation 1 it is the same file unturned; side, when given, is the claimed width and
height instead."""
import struct
import sys

output = sys.argv[1]
orientation = int(sys.argv[2]) if len(sys.argv) > 2 else 6
side = int(sys.argv[3]) if len(sys.argv) > 3 else 32000
SHORT, LONG = 3, 4
entries = [
    (256, LONG, side),         # ImageWidth
    (257, LONG, side),         # ImageLength
    (258, SHORT, 8),           # BitsPerSample
    (259, SHORT, 1),           # Compression: none
    (262, SHORT, 1),           # Photometric: black is zero
    (273, LONG, 200),          # StripOffsets: the image starts inside the file...
    (274, SHORT, orientation),  # Orientation
    (277, SHORT, 1),           # SamplesPerPixel
    (278, LONG, side),         # RowsPerStrip
    (279, LONG, min(side * side, 0xFFFFFFFF)),  # StripByteCounts: ...and runs far past its end
    (284, SHORT, 1),           # PlanarConfiguration: contiguous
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
