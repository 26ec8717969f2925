#!/usr/bin/env python3
"""A TIF with old-style JPEG compression (Compression 6), as scanners of the 1990s wrote it: the
whole JPEG stream of a baseline YCbCr JPEG with 2 x 2 subsampling (cjpeg's default) lies in the
file, named by JPEGInterchangeFormat, and is the image's one strip.

    make_old_jpeg_tif.py <jpeg> <output>"""
import struct
import sys

jpeg = open(sys.argv[1], "rb").read()


def frame_size(data):
    at = 2
    while True:
        marker = data[at + 1]
        length = struct.unpack_from(">H", data, at + 2)[0]
        if marker in (0xC0, 0xC1):
            height, width = struct.unpack_from(">HH", data, at + 5)
            return width, height
        at += 2 + length


width, height = frame_size(jpeg)
SHORT, LONG = 3, 4
header_size = 8
entries_count = 14
directory_size = 2 + 12 * entries_count + 4
bits_at = header_size + directory_size
jpeg_at = bits_at + 6
entries = [
    (256, LONG, 1, width),        # ImageWidth
    (257, LONG, 1, height),       # ImageLength
    (258, SHORT, 3, bits_at),     # BitsPerSample: 8, 8, 8 (beside the directory)
    (259, SHORT, 1, 6),           # Compression: old-style JPEG
    (262, SHORT, 1, 6),           # Photometric: YCbCr
    (273, LONG, 1, jpeg_at),      # StripOffsets
    (277, SHORT, 1, 3),           # SamplesPerPixel
    (278, LONG, 1, height),       # RowsPerStrip
    (279, LONG, 1, len(jpeg)),    # StripByteCounts
    (284, SHORT, 1, 1),           # PlanarConfiguration: contiguous
    (512, SHORT, 1, 1),           # JPEGProc: baseline
    (513, LONG, 1, jpeg_at),      # JPEGInterchangeFormat
    (514, LONG, 1, len(jpeg)),    # JPEGInterchangeFormatLength
    (530, SHORT, 2, 2 | (2 << 16)),  # YCbCrSubSampling: 2, 2
]
assert len(entries) == entries_count
directory = struct.pack("<H", entries_count)
for tag, kind, count, value in entries:
    if kind == SHORT and count == 1:
        directory += struct.pack("<HHIHH", tag, kind, count, value, 0)
    else:
        directory += struct.pack("<HHII", tag, kind, count, value)
directory += struct.pack("<I", 0)
out = b"II*\x00" + struct.pack("<I", header_size) + directory + struct.pack("<HHH", 8, 8, 8)
assert len(out) == jpeg_at
open(sys.argv[2], "wb").write(out + jpeg)
