#!/usr/bin/env python3
"""A grey TIF with new-style JPEG compression (Compression 7) whose one strip is a whole JPEG
stream, tables and all, as libtiff reads it: with a progressive JPEG, a strip whose scans libtiff
counts.

    make_jpeg_strip_tif.py <grey jpeg> <width> <height> <output>"""
import struct
import sys

jpeg = open(sys.argv[1], "rb").read()
width, height = int(sys.argv[2]), int(sys.argv[3])
SHORT, LONG = 3, 4
entries = [
    (256, LONG, width),      # ImageWidth
    (257, LONG, height),     # ImageLength
    (258, SHORT, 8),         # BitsPerSample
    (259, SHORT, 7),         # Compression: JPEG
    (262, SHORT, 1),         # Photometric: black is zero
    (273, LONG, None),       # StripOffsets: right after the directory
    (277, SHORT, 1),         # SamplesPerPixel
    (278, LONG, height),     # RowsPerStrip
    (279, LONG, len(jpeg)),  # StripByteCounts
]
jpeg_at = 8 + 2 + 12 * len(entries) + 4
directory = struct.pack("<H", len(entries))
for tag, kind, value in entries:
    value = jpeg_at if value is None else value
    if kind == SHORT:
        directory += struct.pack("<HHIHH", tag, kind, 1, value, 0)
    else:
        directory += struct.pack("<HHII", tag, kind, 1, value)
directory += struct.pack("<I", 0)
open(sys.argv[4], "wb").write(b"II*\x00" + struct.pack("<I", 8) + directory + jpeg)
