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
lcms.cmsCreateProfilePlaceholder.restype = ctypes.c_void_p
lcms.cmsSetProfileVersion.argtypes = [ctypes.c_void_p, ctypes.c_double]
for setter in (lcms.cmsSetDeviceClass, lcms.cmsSetColorSpace, lcms.cmsSetPCS):
    setter.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
lcms.cmsPipelineAlloc.restype = ctypes.c_void_p
lcms.cmsPipelineAlloc.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32]
lcms.cmsStageAllocCLut16bit.restype = ctypes.c_void_p
lcms.cmsStageAllocCLut16bit.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32,
                                        ctypes.c_uint32, ctypes.c_void_p]
Sampler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(ctypes.c_uint16),
                           ctypes.POINTER(ctypes.c_uint16), ctypes.c_void_p)
lcms.cmsStageSampleCLut16bit.argtypes = [ctypes.c_void_p, Sampler, ctypes.c_void_p, ctypes.c_uint32]
lcms.cmsPipelineInsertStage.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p]
lcms.cmsWriteTag.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_void_p]
lcms.cmsD50_XYZ.restype = ctypes.c_void_p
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


def signature(text):
    return int.from_bytes(text.encode(), "big")


# A printer's CMYK profile of its own (a table from inks to Lab, 9 points an ink), whose colours are
# far from what libtiff makes of inks without one.
def cmyk():
    @Sampler
    def lab_of_inks(inks, lab, _):
        c, m, y, k = (inks[i] / 65535 for i in range(4))
        r, g, b = ((1 - v) * (1 - k) for v in (c, m, y))
        lightness = (0.2126 * r + 0.7152 * g + 0.0722 * b) ** (1 / 3)
        lab[0] = round(lightness * 65535)
        lab[1] = round((72 * (r - g) + 128) * 257)
        lab[2] = round((56 * (g - b) + 128) * 257)
        return 1

    profile = lcms.cmsCreateProfilePlaceholder(None)
    lcms.cmsSetProfileVersion(profile, 2.1)
    lcms.cmsSetDeviceClass(profile, signature("prtr"))
    lcms.cmsSetColorSpace(profile, signature("CMYK"))
    lcms.cmsSetPCS(profile, signature("Lab "))
    table = lcms.cmsStageAllocCLut16bit(None, 9, 4, 3, None)
    lcms.cmsStageSampleCLut16bit(table, lab_of_inks, None, 0)
    pipeline = lcms.cmsPipelineAlloc(None, 4, 3)
    lcms.cmsPipelineInsertStage(pipeline, 1, table)
    lcms.cmsWriteTag(profile, signature("A2B0"), pipeline)
    lcms.cmsWriteTag(profile, signature("wtpt"), lcms.cmsD50_XYZ())
    return saved(profile)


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

# Inks with their printer's profile, which libtiff alone would make RGB of without it.
inks = Image.new("CMYK", (width, height))
inks.putdata([((x * 4) % 256, (y * 5) % 256, ((x + y) * 3) % 256, (x * y) % 200)
              for y in range(height) for x in range(width)])
inks.save(f"{folder}/icc_cmyk.tif", icc_profile=cmyk())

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


# A PDF page whose colours are in an ICCBased colour space of Adobe RGB: bands of saturated colours
# (an aquamarine, a magenta-pink among them) that a reader without colour management draws from
# their alternate DeviceRGB numbers, far from what the profile says.
def icc_pdf(profile):
    colours = [(0.2, 0.9, 0.7), (0.9, 0.3, 0.7), (0.1, 0.4, 0.9), (0.95, 0.6, 0.1), (0.3, 0.7, 0.2),
               (0.5, 0.5, 0.5)]
    content = b"/CS0 cs\n" + b"".join(
        b"%.2f %.2f %.2f sc %d 0 24 108 re f\n" % (r, g, b, 24 * i)
        for i, (r, g, b) in enumerate(colours))
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 144 108] /Contents 4 0 R "
        b"/Resources << /ColorSpace << /CS0 [/ICCBased 5 0 R] >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
        b"<< /N 3 /Alternate /DeviceRGB /Length %d >>\nstream\n" % len(profile) + profile
        + b"\nendstream",
    ]
    pdf = b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(pdf))
        pdf += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(pdf)
    pdf += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    pdf += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    pdf += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1,
                                                                              xref)
    return pdf


write("icc_page.pdf", icc_pdf(adobe))
