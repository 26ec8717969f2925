# make_bmp_kinds.py <folder>: BMPs of the header kinds, depths and compressions that GDAL's
# library misread or refused, written here byte by byte, each with <name>_view.png as a reference
# decoder draws it (PIL's, or ImageMagick's for the masks PIL does not read); the JPEG and PNG
# inside two of them; and damaged ones (damaged_*.bmp).
import io, struct, subprocess, sys
from PIL import Image
folder = sys.argv[1]
W, H = 23, 11

def index_at(x, y, colours):
    return (y + 1) % colours if x < 6 else (x * 3 + y * 5) % colours

def rgb_at(x, y):
    return ((x * 11 + y * 3) % 256, (y * 23) % 256, (x * y * 7 + 40) % 256)

def palette(colours, entry=4):
    out = b""
    for i in range(colours):
        r, g, b = (i * 37) % 256, (255 - i * 11) % 256, (i * 91 + 5) % 256
        out += bytes((b, g, r)) + (b"\0" if entry == 4 else b"")
    return out

def bmp(info, extra, pixels, offset=None, width=W, height=H):
    start = 14 + len(info) + len(extra)
    if offset is None:
        offset = start
    data = info + extra + pixels
    return b"BM" + struct.pack("<IHHI", 14 + len(data), 0, 0, offset) + data

def info_header(size, bits, compression, colours=0, height=H, width=W):
    head = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression, 0, 2835, 2835,
                       colours, 0)
    return head + b"\0" * (size - len(head))

def packed_rows(bits, colours):
    rows = []
    for y in range(H):
        row = bytearray()
        acc, used = 0, 0
        for x in range(W):
            acc, used = (acc << bits) | index_at(x, y, colours), used + bits
            if used == 8:
                row.append(acc); acc, used = 0, 0
        if used:
            row.append(acc << (8 - used))
        row += b"\0" * (-len(row) % 4)
        rows.append(bytes(row))
    return b"".join(reversed(rows))

def rle_rows(four, colours):
    # Encoded runs for the runs of equal indices, absolute runs of even counts for the rest (PIL
    # reads an odd one short, and no delta).
    out = bytearray()
    for y in reversed(range(H)):
        row = [index_at(x, y, colours) for x in range(W)]
        x = 0
        while x < W:
            run = 1
            while x + run < W and row[x + run] == row[x]:
                run += 1
            if run >= 2 or W - x < 4:
                out += bytes((run, row[x] * 17 if four else row[x]))
                x += run
                continue
            count = min(W - x, 8) // 2 * 2
            out += bytes((0, count))
            chunk = row[x:x + count]
            data = bytes(chunk[i] << 4 | chunk[i + 1] for i in range(0, count, 2)) if four else bytes(chunk)
            out += data + b"\0" * (len(data) % 2)
            x += count
        out += b"\0\0"
    return bytes(out + b"\0\1")

def masked_rows(bits, masks):
    rows = []
    for y in range(H):
        row = bytearray()
        for x in range(W):
            value = 0
            for channel, mask in zip(rgb_at(x, y), masks):
                shift = (mask & -mask).bit_length() - 1
                top = mask >> shift
                value |= (channel * top // 255) << shift
            row += value.to_bytes(bits // 8, "little")
        row += b"\0" * (-len(row) % 4)
        rows.append(bytes(row))
    return b"".join(reversed(rows))

def rgb24_rows():
    rows = []
    for y in range(H):
        row = bytearray()
        for x in range(W):
            r, g, b = rgb_at(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (-len(row) % 4)
        rows.append(bytes(row))
    return b"".join(reversed(rows))

def save(name, data, view="pil"):
    with open(f"{folder}/{name}.bmp", "wb") as f:
        f.write(data)
    if view == "pil":
        Image.open(io.BytesIO(data)).convert("RGB").save(f"{folder}/{name}_view.png")
    elif view == "magick":
        subprocess.run(["convert", f"{folder}/{name}.bmp", f"PNG24:{folder}/{name}_view.png"],
                       check=True)

# OS/2 1.x: 12-byte header, 16-bit sizes, 3-byte palette entries.
core = struct.pack("<IHHHH", 12, W, H, 1, 8)
save("os2_core_8", bmp(core, palette(256, 3), packed_rows(8, 256)))
save("os2_core_4", bmp(struct.pack("<IHHHH", 12, W, H, 1, 4), palette(16, 3), packed_rows(4, 16)))
# OS/2 2.x: 64-byte header.
save("os2_64_24", bmp(info_header(64, 24, 0), b"", rgb24_rows()))
save("os2_64_1", bmp(info_header(64, 1, 0), palette(2), packed_rows(1, 2)))
# RLE in the classic, V4 and V5 headers.
for size in (40, 108, 124):
    save(f"rle8_{size}", bmp(info_header(size, 8, 1, 200), palette(200), rle_rows(False, 200)))
    save(f"rle4_{size}", bmp(info_header(size, 4, 2, 16), palette(16), rle_rows(True, 16)))
# Bitfields after a classic header: 8-8-8 in another order, 11-11-10 and 5-6-5; PIL reads
# none of these, ImageMagick does.
for name, bits, masks in (("bitfields_rgb32", 32, (0xFF, 0xFF00, 0xFF0000)),
                          ("bitfields_11_11_10", 32, (0xFFE00000, 0x1FFC00, 0x3FF)),
                          ("bitfields_565", 16, (0xF800, 0x07E0, 0x001F))):
    save(name, bmp(info_header(40, bits, 3), struct.pack("<III", *masks), masked_rows(bits, masks)),
         view="magick")
# The pixel offset points into the palette: viewers take the pixels from after it.
save("offset_in_palette", bmp(info_header(40, 8, 0), palette(256), packed_rows(8, 256), offset=14 + 40 + 100),
     view=None)
save("offset_in_palette_whole", bmp(info_header(40, 8, 0), palette(256), packed_rows(8, 256)))
# A JPEG and a PNG inside.
for name, kind, compression in (("inside_jpeg", "JPEG", 4), ("inside_png", "PNG", 5)):
    picture = Image.new("RGB", (W, H))
    picture.putdata([rgb_at(x, y) for y in range(H) for x in range(W)])
    stream = io.BytesIO()
    picture.save(stream, kind, quality=95) if kind == "JPEG" else picture.save(stream, kind)
    inner = stream.getvalue()
    with open(f"{folder}/{name}.{kind.lower()}", "wb") as f:
        f.write(inner)
    head = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 0, compression, len(inner), 0, 0, 0, 0)
    save(name, bmp(head, b"", inner), view=None)

# Damaged: each refused with its reason.
def damaged(name, data):
    save("damaged_" + name, data, view=None)
damaged("rle_past_row", bmp(info_header(40, 8, 1, 2), palette(2), bytes((W + 1, 1, 0, 0, 0, 1))))
damaged("rle_past_image", bmp(info_header(40, 8, 1, 2, height=1), palette(2),
                              bytes((W, 1, 0, 0, W, 1, 0, 0, 0, 1))))
damaged("rle_cut", bmp(info_header(40, 4, 2, 2), palette(2), rle_rows(True, 2)[:30]))
damaged("masks_overlap", bmp(info_header(40, 32, 3), struct.pack("<III", 0xFFFF00, 0xFF00, 0xFF),
                             masked_rows(32, (0xFF0000, 0xFF00, 0xFF))))
damaged("palette_outside", bmp(info_header(40, 8, 0), palette(256), b"")[:400])
damaged("offset_outside", bmp(info_header(40, 24, 0), b"", rgb24_rows(), offset=100000))
damaged("too_large", bmp(info_header(40, 24, 0, height=60000, width=60000), b"", rgb24_rows()))
damaged("rle_huge", bmp(info_header(40, 8, 1, 2, height=60000, width=60000), palette(2),
                        bytes((200, 1, 0, 0, 7, 1))))
