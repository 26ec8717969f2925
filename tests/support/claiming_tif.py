"""TIFs of 257 bytes whose headers claim an image in strips the file does not hold: one
StripOffsets entry starts inside the file and its byte count runs far past the end. Shared by
make_hostile_tif.py and make_damaged_turned_tif.py."""
import struct


def write_claiming_tif(output, width, height, samples, rows_per_strip, orientation, sparse=False):
    """With sparse, the one strip has no bytes at all (offset and count 0): libtiff and GDAL read
    such a strip as zeros, so the file is whole, only of a size it does not store."""
    strip_bytes = 0 if sparse else min(width * samples * rows_per_strip, 0xFFFFFFFF)
    SHORT, LONG = 3, 4
    entries = [
        (256, LONG, width),          # ImageWidth
        (257, LONG, height),         # ImageLength
        (258, SHORT, 8),             # BitsPerSample (one value serves every sample)
        (259, SHORT, 1),             # Compression: none
        (262, SHORT, 2 if samples == 3 else 1),  # Photometric: RGB, or black is zero
        (273, LONG, 0 if sparse else 200),  # StripOffsets: one entry, inside the file...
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
