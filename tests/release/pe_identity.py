#!/usr/bin/env python3
"""Prints what a Windows exe tells of itself through its resources: the sizes of its icon and the
product name and version of its version information, one line each:

    icon 16 24 32 48 256
    product Image Converter for Velunor
    version 1.01

A line is missing where the exe lacks the resource. Usage: pe_identity.py <exe>
"""
import struct
import sys

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16


def main():
    data = open(sys.argv[1], "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    resource_rva, resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
    if resource_size == 0:
        return
    table = optional + optional_size

    def offset_of(rva):
        for i in range(sections):
            entry = table + 40 * i
            size, address, raw_size, raw = struct.unpack_from("<IIII", data, entry + 8)
            if address <= rva < address + max(size, raw_size):
                return rva - address + raw
        raise ValueError("RVA %#x is in no section" % rva)

    base = offset_of(resource_rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<HH", data, base + directory + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
            yield name, target

    def leaves(kind):
        """The data of every resource of a kind, whatever its name and language."""
        for name, target in entries(0):
            if name != kind:
                continue
            for _, language_directory in entries(target & 0x7FFFFFFF):
                for _, leaf in entries(language_directory & 0x7FFFFFFF):
                    rva, size = struct.unpack_from("<II", data, base + leaf)
                    start = offset_of(rva)
                    yield data[start:start + size]

    icons = set()
    for group in leaves(RT_GROUP_ICON):
        count = struct.unpack_from("<H", group, 4)[0]
        for i in range(count):
            width = group[6 + 14 * i]
            icons.add(width or 256)
    if icons:
        print("icon " + " ".join(str(size) for size in sorted(icons)))
    for version in leaves(RT_VERSION):
        text = version.decode("utf-16-le", errors="replace")
        for key in ("ProductName", "ProductVersion"):
            at = text.find(key)
            if at >= 0:
                start = at + len(key)
                while start < len(text) and text[start] == "\0":
                    start += 1
                value = text[start:text.find("\0", start)]
                print(("product " if key == "ProductName" else "version ") + value)


if __name__ == "__main__":
    main()
