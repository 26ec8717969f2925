#!/usr/bin/env python3
"""A copy of a little-endian classic TIF with one of its strips or tiles damaged the way a broken
disk or an interrupted copy leaves it, while its directory still looks whole:

    damage_tif_block.py <input> <output> <zeroed|cut|garbled> [block]

zeroed: the second half of the block's bytes are zeros; cut: its byte count says half of what it
was, so the data ends early; garbled: bytes amid it are replaced by others. block: which strip or
tile, the middle one unless told."""
import struct
import sys

source, output, kind = sys.argv[1:4]
data = bytearray(open(source, "rb").read())
if data[:4] != b"II*\x00":
    sys.exit("not a little-endian classic TIF")
SIZES = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 6: 1, 7: 1, 8: 2, 9: 4, 10: 8, 11: 4, 12: 8, 16: 8}
FORMATS = {1: "<B", 3: "<H", 4: "<I"}
directory = struct.unpack_from("<I", data, 4)[0]
count = struct.unpack_from("<H", data, directory)[0]
entries = {}
for i in range(count):
    at = directory + 2 + 12 * i
    tag, kind_of, n = struct.unpack_from("<HHI", data, at)
    # Where the values lie: in the entry itself when they fit in four bytes.
    where = at + 8 if SIZES[kind_of] * n <= 4 else struct.unpack_from("<I", data, at + 8)[0]
    entries[tag] = (kind_of, n, where)


def values(tag):
    kind_of, n, where = entries[tag]
    size = SIZES[kind_of]
    return [struct.unpack_from(FORMATS[kind_of], data, where + size * i)[0] for i in range(n)]


offsets_tag, counts_tag = (324, 325) if 324 in entries else (273, 279)
offsets, counts = values(offsets_tag), values(counts_tag)
block = int(sys.argv[4]) if len(sys.argv) > 4 else len(offsets) // 2
start, length = offsets[block], counts[block]
if kind == "zeroed":
    data[start + length // 2:start + length] = bytes(length - length // 2)
elif kind == "cut":
    kind_of, _, where = entries[counts_tag]
    struct.pack_into(FORMATS[kind_of], data, where + SIZES[kind_of] * block, length // 2)
elif kind == "garbled":
    middle = start + length // 2
    data[middle:middle + 16] = bytes((37 * i + 11) % 251 for i in range(16))
else:
    sys.exit("unknown damage: " + kind)
open(output, "wb").write(bytes(data))
