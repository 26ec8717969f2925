#!/usr/bin/env python3
"""Draws the programs' icon, a map sheet becoming a TIF, and writes it as an .ico file.

Each size is drawn on its own (at eight times its size, then scaled down), with lines no thinner
than a pixel, so that the small sizes stay sharp: 16, 24, 32 and 48 px as 32-bit bitmaps with
alpha, which every Windows reads, and 256 px as PNG, as Windows keeps its large icons.

Usage: make_icon.py <output.ico>
"""
import io
import struct
import sys

from PIL import Image, ImageDraw

SIZES = (16, 24, 32, 48, 256)
SCALE = 8

PAPER = (250, 246, 232, 255)
EDGE = (90, 84, 70, 255)
FOLD = (214, 206, 182, 255)
LAND = (150, 196, 120, 255)
WATER = (70, 140, 214, 255)
ROAD = (200, 70, 50, 255)
TAG = (32, 64, 120, 255)
ARROW = (240, 150, 30, 255)
WHITE = (255, 255, 255, 255)


def draw(size):
    big = size * SCALE
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    pen = ImageDraw.Draw(image)
    unit = big / 32.0  # the design is made on a 32 x 32 grid
    line = max(SCALE, round(unit))  # never thinner than one pixel of the result

    def box(x0, y0, x1, y1):
        return [round(x0 * unit), round(y0 * unit), round(x1 * unit), round(y1 * unit)]

    # The map sheet, its top right corner folded.
    sheet = [(2, 2), (18, 2), (23, 7), (23, 27), (2, 27)]
    pen.polygon([(x * unit, y * unit) for x, y in sheet], fill=PAPER, outline=EDGE, width=line)
    pen.polygon([(18 * unit, 2 * unit), (18 * unit, 7 * unit), (23 * unit, 7 * unit)],
                fill=FOLD, outline=EDGE, width=line)
    # Its map: a wood, a river and a road.
    pen.ellipse(box(4.5, 13, 12, 21), fill=LAND)
    pen.line([(4 * unit, 7 * unit), (9 * unit, 10 * unit), (12 * unit, 16 * unit),
              (20 * unit, 24 * unit)], fill=WATER, width=max(line, round(2 * unit)))
    pen.line([(15 * unit, 6 * unit), (15 * unit, 25 * unit)], fill=ROAD, width=line)

    # The TIF it becomes: a tag at the lower right, reached by an arrow.
    pen.rounded_rectangle(box(15, 17, 31, 31), radius=round(2 * unit), fill=TAG,
                          outline=WHITE, width=line)
    if size >= 32:
        letters(pen, box(17, 20, 29, 28), line)
    else:
        pen.rectangle(box(18, 21, 28, 23), fill=WHITE)
        pen.rectangle(box(18, 25, 25, 27), fill=WHITE)
    pen.polygon([(22 * unit, 9 * unit), (30 * unit, 9 * unit), (30 * unit, 15 * unit)],
                fill=ARROW)
    pen.line([(26 * unit, 11 * unit), (31 * unit, 9 * unit)], fill=ARROW, width=line)
    return image.resize((size, size), Image.LANCZOS)


def letters(pen, area, line):
    """T, I and F drawn from bars, so no font is needed."""
    x0, y0, x1, y1 = area
    width = (x1 - x0) / 3.0
    bar = max(line, round((y1 - y0) / 5.0))
    gap = bar // 2
    # T
    pen.rectangle([x0, y0, x0 + width - gap, y0 + bar], fill=WHITE)
    middle = x0 + (width - gap) / 2.0
    pen.rectangle([middle - bar / 2.0, y0, middle + bar / 2.0, y1], fill=WHITE)
    # I
    left = x0 + width + gap / 2.0
    pen.rectangle([left + (width - gap) / 2.0 - bar / 2.0, y0, left + (width - gap) / 2.0 + bar / 2.0,
                   y1], fill=WHITE)
    # F
    left = x0 + 2 * width + gap / 2.0
    pen.rectangle([left, y0, left + bar, y1], fill=WHITE)
    pen.rectangle([left, y0, x1, y0 + bar], fill=WHITE)
    pen.rectangle([left, (y0 + y1) / 2.0 - bar / 2.0, x1 - bar / 2.0, (y0 + y1) / 2.0 + bar / 2.0],
                  fill=WHITE)


def bitmap_entry(image):
    """A 32-bit DIB with alpha, rows bottom up, followed by its (empty) AND mask."""
    size = image.size[0]
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for y in reversed(range(size)):
        for x in range(size):
            r, g, b, a = image.getpixel((x, y))
            pixels += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    return header + bytes(pixels) + bytes(mask_row * size)


def png_entry(image):
    out = io.BytesIO()
    image.save(out, format="PNG", optimize=False)
    return out.getvalue()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py <output.ico>")
    entries = []
    for size in SIZES:
        image = draw(size)
        entries.append((size, png_entry(image) if size >= 256 else bitmap_entry(image)))
    directory = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    data = b""
    for size, entry in entries:
        side = 0 if size >= 256 else size  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(entry), offset)
        offset += len(entry)
        data += entry
    with open(sys.argv[1], "wb") as out:
        out.write(directory + data)


if __name__ == "__main__":
    main()
