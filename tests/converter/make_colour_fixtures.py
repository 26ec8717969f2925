# make_colour_fixtures.py <folder>: images that state their colours, for the tests of colour
# management (run with Debian's Python, which has PIL). The profiles are made here with Little CMS
# itself: Adobe RGB (1998) from its published primaries and curve, a grey of gamma 1.8, and sRGB's
# grey curve as the references' grey target. Each image comes with the same pixels in a TIF that
# carries the same profile, from which Little CMS's own tificc makes the reference.
import ctypes
import io
import struct
import sys
import zlib

from PIL import Image, ImageCms

folder = sys.argv[1]
lcms = ctypes.CDLL("liblcms2.so.2")


class XyY(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double), ("y", ctypes.c_double), ("Y", ctypes.c_double)]


lcms.cmsBuildGamma.restype = ctypes.c_void_p
lcms.cmsBuildGamma.argtypes = [ctypes.c_void_p, ctypes.c_double]
lcms.cmsBuildParametricToneCurve.restype = ctypes.c_void_p
lcms.cmsBuildParametricToneCurve.argtypes = [ctypes.c_void_p, ctypes.c_int,
                                             ctypes.POINTER(ctypes.c_double)]
lcms.cmsBuildTabulatedToneCurve16.restype = ctypes.c_void_p
lcms.cmsBuildTabulatedToneCurve16.argtypes = [ctypes.c_void_p, ctypes.c_uint32,
                                              ctypes.POINTER(ctypes.c_uint16)]
lcms.cmsCreateRGBProfile.restype = ctypes.c_void_p
lcms.cmsCreateRGBProfile.argtypes = [ctypes.POINTER(XyY), ctypes.POINTER(XyY),
                                     ctypes.POINTER(ctypes.c_void_p)]
lcms.cmsCreateGrayProfile.restype = ctypes.c_void_p
lcms.cmsCreateGrayProfile.argtypes = [ctypes.POINTER(XyY), ctypes.c_void_p]
lcms.cmsD50_xyY.restype = ctypes.POINTER(XyY)
lcms.cmsSaveProfileToMem.argtypes = [ctypes.c_void_p, ctypes.c_void_p,
                                     ctypes.POINTER(ctypes.c_uint32)]


def saved(profile):
    size = ctypes.c_uint32(0)
    lcms.cmsSaveProfileToMem(profile, None, ctypes.byref(size))
    data = ctypes.create_string_buffer(size.value)
    lcms.cmsSaveProfileToMem(profile, data, ctypes.byref(size))
    return data.raw[:size.value]


def rgb(red, green, blue, curve):
    white = XyY(0.3127, 0.3290, 1.0)
    primaries = (XyY * 3)(XyY(*red, 1), XyY(*green, 1), XyY(*blue, 1))
    return saved(lcms.cmsCreateRGBProfile(ctypes.byref(white), primaries,
                                          (ctypes.c_void_p * 3)(curve, curve, curve)))


def adobe_rgb():
    return rgb((0.64, 0.33), (0.21, 0.71), (0.15, 0.06), lcms.cmsBuildGamma(None, 563 / 256))


# sRGB as other makers write it, half a level from Little CMS's own at most: its curve in a table
# of 1024 entries, its red a little off.
def near_srgb():
    def light(v):
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    table = (ctypes.c_uint16 * 1024)(*[round(light(i / 1023) * 65535) for i in range(1024)])
    return rgb((0.6403, 0.33), (0.30, 0.60), (0.15, 0.06),
               lcms.cmsBuildTabulatedToneCurve16(None, 1024, table))


def grey(curve):
    return saved(lcms.cmsCreateGrayProfile(lcms.cmsD50_xyY(), curve))


def srgb_curve():
    parameters = (ctypes.c_double * 5)(2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045)
    return lcms.cmsBuildParametricToneCurve(None, 4, parameters)


def write(name, data):
    with open(f"{folder}/{name}", "wb") as f:
        f.write(data)


adobe = adobe_rgb()
write("adobe_rgb.icc", adobe)
write("grey_gamma18.icc", grey(lcms.cmsBuildGamma(None, 1.8)))
write("srgb_grey.icc", grey(srgb_curve()))
srgb = ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes()

# Saturated colours at every brightness, where Adobe RGB and sRGB differ most; an odd size.
width, height = 61, 47
colours = Image.new("RGB", (width, height))
colours.putdata([((x * 255) // (width - 1), (y * 255) // (height - 1), ((x + y) * 97) % 256)
                 for y in range(height) for x in range(width)])
colours.save(f"{folder}/colours.png")
colours.save(f"{folder}/icc_adobe.png", icc_profile=adobe)
colours.save(f"{folder}/icc_adobe.tif", icc_profile=adobe)
colours.save(f"{folder}/icc_adobe.jpg", icc_profile=adobe, quality=95)
# The JPEG's own pixels as libjpeg decodes them, with its profile: the source of its reference.
Image.open(f"{folder}/icc_adobe.jpg").save(f"{folder}/icc_adobe_jpg_pixels.tif",
                                           icc_profile=adobe)
# Unchanged to the bit: an sRGB profile, a PNG's sRGB chunk, and profiles that cannot be read.
colours.save(f"{folder}/icc_srgb.png", icc_profile=srgb)
colours.save(f"{folder}/icc_srgb.tif", icc_profile=srgb)
colours.save(f"{folder}/icc_near_srgb.png", icc_profile=near_srgb())
colours.save(f"{folder}/icc_broken.png", icc_profile=b"not a profile at all" * 7)
# A profile's header, its tags cut away.
colours.save(f"{folder}/icc_cut.tif", icc_profile=adobe[:200])
png = open(f"{folder}/colours.png", "rb").read()
idat = png.index(b"IDAT") - 4


def chunk(name, data):
    return struct.pack(">I", len(data)) + name + data + struct.pack(">I", zlib.crc32(name + data))


write("srgb_chunk.png", png[:idat] + chunk(b"sRGB", b"\0") + chunk(b"gAMA", struct.pack(">I", 45455))
      + png[idat:])
# A PNG of gamma 1.0 (linear light) on sRGB's primaries, as its gAMA alone says; its reference is
# made by tificc through the same profile.
write("gamma_one.png", png[:idat] + chunk(b"gAMA", struct.pack(">I", 100000)) + png[idat:])
colours.save(f"{folder}/gamma_one_pixels.tif",
             icc_profile=rgb((0.64, 0.33), (0.30, 0.60), (0.15, 0.06), lcms.cmsBuildGamma(None, 1.0)))

# Grey of gamma 1.8.
ramp = Image.new("L", (width, height))
ramp.putdata([(x * 255 // (width - 1) + y) % 256 for y in range(height) for x in range(width)])
ramp.save(f"{folder}/icc_grey.tif", icc_profile=open(f"{folder}/grey_gamma18.icc", "rb").read())

# A palette PNG in Adobe RGB, and its entries' colours as a TIF of the same pixels.
palette = colours.quantize(64)
palette.save(f"{folder}/icc_palette.png", icc_profile=adobe)
palette.convert("RGB").save(f"{folder}/icc_palette_pixels.tif", icc_profile=adobe)


# A 24-bit BMP with a V5 header and its profile embedded after the pixels.
def bmp_v5(image, profile):
    rows = b""
    for y in reversed(range(image.height)):
        row = b"".join(bytes(image.getpixel((x, y))[::-1]) for x in range(image.width))
        rows += row + b"\0" * ((4 - len(row) % 4) % 4)
    header_size = 124
    pixels_at = 14 + header_size
    profile_at = header_size + len(rows)  # counted from the start of the V5 header
    info = struct.pack("<IiiHHIIiiII", header_size, image.width, image.height, 1, 24, 0,
                       len(rows), 2835, 2835, 0, 0)
    info += struct.pack("<IIII", 0, 0, 0, 0)  # masks
    info += b"DEBM"  # PROFILE_EMBEDDED, stored little-endian
    info += b"\0" * 36 + b"\0" * 12  # endpoints and gamma
    info += struct.pack("<IIII", 4, profile_at, len(profile), 0)
    assert len(info) == header_size
    size = pixels_at + len(rows) + len(profile)
    return b"BM" + struct.pack("<IHHI", size, 0, 0, pixels_at) + info + rows + profile


write("icc_adobe.bmp", bmp_v5(colours, adobe))
