// The resolution a source states, read by our own code from a TIF's fields, a JPEG's JFIF and EXIF
// segments, a PNG's pHYs chunk and a BMP's header; and the resolution the target states from it.
#include "converter/decisions/target_resolution.h"
#include "converter/formats/stated_resolution.h"
#include "tests/support/read_at_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace converter;
using Bytes = std::vector<std::uint8_t>;
using U = StatedUnit;

using test_support::FromMemory;

using test_support::Put;

// Put is asked to write at the vector's current end, so the vector grows by size bytes. A
// big-endian 300 of two bytes adds 01 2c.
void Append(Bytes& bytes, std::uint64_t value, int size, bool bigEndian) {
    Put(bytes, bytes.size(), value, size, bigEndian);
}

// A plain literal converts to a view that ends at its first NUL. Signatures that contain NULs are
// therefore passed as a string_view with an explicit length, such as 5 for "JFIF\0".
Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The parts are copied in the order given. Taking Bytes lets a caller mix built segments with
// loose bytes in braces.
Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

// One directory entry with a single value. A SHORT uses first alone; a RATIONAL is first over
// second, so {kX, 5, 1200, 2} states 600 and {kY, 5, 300} states 300/1.
struct Field {
    std::uint32_t tag;
    std::uint32_t type; // 3 SHORT, 5 RATIONAL
    std::uint32_t first;
    std::uint32_t second = 1; // a RATIONAL's denominator
};

// A TIF header and a first directory of the given fields, after some image data; a classic TIF's
// RATIONALs sit after the directory, a BigTIFF's in their entries.
Bytes TiffWith(bool bigEndian, bool bigTiff, const std::vector<Field>& fields) {
    // The byte-order mark: "MM" for big-endian, "II" for little-endian. Every number after it has
    // to be written in the same order.
    Bytes bytes = Text(bigEndian ? "MM" : "II");
    Append(bytes, bigTiff ? 43 : 42, 2, bigEndian);
    // The header takes 8 bytes in a classic TIF and 16 in a BigTIFF, so a directory at 40 leaves a
    // gap in both. A reader finds it only by following the header's offset.
    const std::size_t directory = 40;
    if (bigTiff) {
        // A BigTIFF header states the size of its offsets, 8, then a zero word, and only then the
        // 8-byte offset of the directory.
        Append(bytes, 8, 2, bigEndian);
        Append(bytes, 0, 2, bigEndian);
        Append(bytes, directory, 8, bigEndian);
    } else {
        Append(bytes, directory, 4, bigEndian);
    }
    const int countSize = bigTiff ? 8 : 2;
    // An entry is tag 2, type 2, count 8 and value 8 bytes in a BigTIFF, 20 in all; in a classic
    // TIF count and value take 4 each, which makes 12.
    const std::size_t entrySize = bigTiff ? 20 : 12;
    Put(bytes, directory, fields.size(), countSize, bigEndian);
    const std::size_t entries = directory + static_cast<std::size_t>(countSize);
    // The 8 bytes added leave room for the offset of the next directory, which takes 8 bytes or 4.
    // With two classic fields the entries start at 42, so the values start at 42 + 24 + 8 = 74 and
    // the file ends at 90.
    std::size_t values = entries + fields.size() * entrySize + 8;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& field = fields[i];
        const std::size_t entry = entries + i * entrySize;
        const std::size_t valueAt = entry + (bigTiff ? 12 : 8);
        Put(bytes, entry, field.tag, 2, bigEndian);
        Put(bytes, entry + 2, field.type, 2, bigEndian);
        Put(bytes, entry + 4, 1, bigTiff ? 8 : 4, bigEndian);
        // A SHORT fills the first two bytes of the value field in either byte order, so a
        // big-endian reader must not take the whole field as one number.
        if (field.type == 3) {
            Put(bytes, valueAt, field.first, 2, bigEndian);
            continue;
        }
        std::size_t rational = valueAt;
        // A classic value field has 4 bytes, too few for a RATIONAL's 8, so it holds an offset
        // into the area after the directory, and that area advances by 8 for each one.
        if (!bigTiff) {
            Put(bytes, valueAt, values, 4, bigEndian);
            rational = values;
            values += 8;
        }
        Put(bytes, rational, field.first, 4, bigEndian);
        Put(bytes, rational + 4, field.second, 4, bigEndian);
    }
    // Zero as the next directory's offset ends the chain.
    Put(bytes, entries + fields.size() * entrySize, 0, bigTiff ? 8 : 4, bigEndian);
    return bytes;
}

// The stated length counts its own two bytes but not the marker: a payload of 65 bytes states 67.
// JPEG lengths are big-endian.
Bytes JpegSegment(std::uint8_t marker, const Bytes& payload) {
    Bytes bytes{0xff, marker};
    Append(bytes, payload.size() + 2, 2, true);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// The payload is the signature with its NUL, version 1.2, the unit (0 shape only, 1 inch, 2
// centimetre), both densities and an empty thumbnail of 0 x 0: 14 bytes, so the whole segment
// takes 18.
Bytes Jfif(std::uint8_t units, std::uint16_t x, std::uint16_t y) {
    Bytes payload = Joined({Text(std::string_view("JFIF\0", 5)), {1, 2, units}});
    Append(payload, x, 2, true);
    Append(payload, y, 2, true);
    Append(payload, 0, 2, true);
    return JpegSegment(0xe0, payload);
}

// The offsets inside the embedded TIF count from its own header, six bytes into the payload, and
// not from the start of the JPEG.
Bytes Exif(const std::vector<Field>& fields) {
    return JpegSegment(
        0xe1, Joined({Text(std::string_view("Exif\0\0", 6)), TiffWith(true, false, fields)}));
}

// The segments between the start of the image and its scan, then a scan that is not read.
Bytes Jpeg(std::initializer_list<Bytes> segments) {
    // The start-of-image marker stands alone, with no length, so it is not built by JpegSegment.
    Bytes bytes = Joined({{0xff, 0xd8}, Joined(segments)});
    const Bytes scan = Joined({JpegSegment(0xda, {1, 2, 3}), {0x12, 0x34, 0xff, 0xd9}});
    return Joined({bytes, scan});
}

// The length counts the data only, not the type or the checksum. The checksum is four zero bytes
// rather than a computed one, so the cases that expect a resolution also need a reader that does
// not check it.
Bytes PngChunk(std::string_view type, const Bytes& data) {
    Bytes bytes;
    Append(bytes, data.size(), 4, true);
    return Joined({bytes, Text(type), data, {0, 0, 0, 0}});
}

// Nine bytes of data: two 4-byte numbers and the unit, where 1 is the metre and 0 gives the shape
// of a pixel only.
Bytes Phys(std::uint32_t x, std::uint32_t y, std::uint8_t unit) {
    Bytes data;
    Append(data, x, 4, true);
    Append(data, y, 4, true);
    data.push_back(unit);
    return PngChunk("pHYs", data);
}

// The header chunk is 13 zero bytes, the length PNG prescribes, because only the chunks that
// follow it matter here.
Bytes Png(std::initializer_list<Bytes> chunksAfterHeader) {
    return Joined({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'},
                   PngChunk("IHDR", Bytes(13)),
                   Joined(chunksAfterHeader),
                   PngChunk("IEND", {})});
}

// A BMP's file header and an info header of the given length, pixels per metre at 38 and 42.
Bytes Bmp(std::uint32_t headerSize, std::int32_t x, std::int32_t y) {
    Bytes bytes = Text("BM");
    Put(bytes, 14, headerSize, 4, false);
    // One byte at the header's end makes the file span the whole header. It has to come before the
    // resolution: with a length of 32 this byte, at 45, would be the last one of the vertical
    // value.
    Put(bytes, 14 + headerSize - 1, 0, 1, false);
    // The vertical value ends at 42 + 4 = 46, which is 14 + 32, so a header shorter than 32 bytes
    // has no room for both values. The cast keeps a negative number's bit pattern.
    if (headerSize >= 32) {
        Put(bytes, 38, static_cast<std::uint32_t>(x), 4, false);
        Put(bytes, 42, static_cast<std::uint32_t>(y), 4, false);
    }
    // Padding to the longest header, 124 bytes, keeps a file with a short header from being a
    // short file too. Cut files are made by the callers.
    bytes.resize(std::max<std::size_t>(bytes.size(), 14 + 124));
    return bytes;
}

// The same vector serves as both arguments, so the start of the file and the reader at any offset
// agree.
std::optional<StatedResolution> Read(const Bytes& bytes) {
    return SourceResolution(bytes, FromMemory(bytes));
}

// An empty stated means that the file must be taken as stating no resolution.
struct Case {
    const char* name;
    Bytes file;
    std::optional<StatedResolution> stated;
};

// EXPECT rather than ASSERT lets the remaining cases run after one fails; the name says which it
// was.
void ExpectEach(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.file), c.stated) << c.name;
    }
}

// The TIFF tags XResolution, YResolution and ResolutionUnit. The unit's values are 1 for none, 2
// for inch and 3 for centimetre.
constexpr std::uint32_t kX = 282;
constexpr std::uint32_t kY = 283;
constexpr std::uint32_t kUnit = 296;

TEST(StatedResolution, TifFieldsInEveryByteOrderAndKind) {
    for (const bool bigEndian : {false, true}) {
        for (const bool bigTiff : {false, true}) {
            // The image width comes first so that the reader has to pass over a field it does not
            // need. X is 1200/2 = 600 and Y 300, unequal so that swapped axes would show.
            const Bytes tif = TiffWith(
                bigEndian, bigTiff, {{256, 3, 61}, {kX, 5, 1200, 2}, {kY, 5, 300}, {kUnit, 3, 2}});
            EXPECT_EQ(Read(tif), (StatedResolution{600, 300, U::Inch})) << bigEndian << bigTiff;
        }
    }
    // This file is 90 bytes long and has Y's RATIONAL at 82. Dropping the last 4 bytes takes away
    // Y's denominator, and keeping only 30 ends the file before the directory at 40.
    const Bytes whole = TiffWith(false, false, {{kX, 5, 600}, {kY, 5, 600}});
    ExpectEach({
        {"no unit: inch", whole, StatedResolution{600, 600, U::Inch}},
        {"centimetre", TiffWith(false, false, {{kX, 5, 1000, 3}, {kY, 5, 50}, {kUnit, 3, 3}}),
         StatedResolution{1000.0 / 3, 50, U::Centimetre}},
        {"unit none", TiffWith(true, false, {{kX, 5, 1}, {kY, 5, 1}, {kUnit, 3, 1}}),
         StatedResolution{1, 1, U::None}},
        {"unknown unit", TiffWith(false, false, {{kX, 5, 300}, {kY, 5, 300}, {kUnit, 3, 7}}),
         std::nullopt},
        {"no Y", TiffWith(false, false, {{kX, 5, 300}, {kUnit, 3, 2}}), std::nullopt},
        {"divides by zero", TiffWith(false, false, {{kX, 5, 300, 0}, {kY, 5, 300}}), std::nullopt},
        {"X not a RATIONAL", TiffWith(false, false, {{kX, 3, 300}, {kY, 5, 300}}), std::nullopt},
        {"value past the end", Bytes(whole.begin(), whole.end() - 4), std::nullopt},
        {"cut before its directory", Bytes(whole.begin(), whole.begin() + 30), std::nullopt},
    });
}

TEST(StatedResolution, JpegJfifFirstThenExif) {
    const std::vector<Field> exif300 = {{kX, 5, 300}, {kY, 5, 300}, {kUnit, 3, 2}};
    const Bytes whole = Jpeg({Jfif(1, 300, 300)});
    // With three fields the values start at 42 + 36 + 8 = 86, and removing the last 16 bytes
    // removes exactly the two RATIONALs while their offsets stay in the entries.
    Bytes cutTiff = TiffWith(true, false, exif300);
    cutTiff.resize(cutTiff.size() - 16);
    Bytes pastTheSegment;
    // Each round adds 300/1 as a big-endian RATIONAL. The segment ends where the offset 86 points,
    // so a reader that ignored the segment's end would find a plausible 300 here.
    for (int i = 0; i < 8; ++i) {
        pastTheSegment.insert(pastTheSegment.end(), {0, 0, 1, 0x2c, 0, 0, 0, 1});
    }
    // A JFIF density with a real unit wins over EXIF, while unit 0 lets EXIF decide. The cut after
    // 12 bytes leaves only six bytes of the JFIF payload, which ends before the unit.
    ExpectEach({
        {"JFIF inch", whole, StatedResolution{300, 300, U::Inch}},
        {"JFIF centimetre", Jpeg({Jfif(2, 118, 59)}), StatedResolution{118, 59, U::Centimetre}},
        {"JFIF shape only", Jpeg({Jfif(0, 1, 1)}), StatedResolution{1, 1, U::None}},
        {"EXIF only", Jpeg({Exif(exif300)}), StatedResolution{300, 300, U::Inch}},
        {"EXIF without its unit: inch", Jpeg({Exif({{kX, 5, 96}, {kY, 5, 96}})}),
         StatedResolution{96, 96, U::Inch}},
        {"JFIF's over EXIF's", Jpeg({Jfif(1, 200, 200), Exif(exif300)}),
         StatedResolution{200, 200, U::Inch}},
        {"EXIF's where JFIF gives a shape only", Jpeg({Jfif(0, 1, 1), Exif(exif300)}),
         StatedResolution{300, 300, U::Inch}},
        {"stray bytes between segments, as viewers pass over them",
         Jpeg({JpegSegment(0xdb, Bytes(65)), {0x00, 0x12, 0x34}, Jfif(1, 150, 150)}),
         StatedResolution{150, 150, U::Inch}},
        {"fill bytes and other segments first",
         Jpeg({{0xff, 0xff}, JpegSegment(0xdb, Bytes(65)), Jfif(1, 72, 72)}),
         StatedResolution{72, 72, U::Inch}},
        {"an APP0 that is no JFIF", Jpeg({JpegSegment(0xe0, Text("JFXX\0abcdefghij"))}),
         std::nullopt},
        {"JFIF cut short", Jpeg({JpegSegment(0xe0, Text(std::string_view("JFIF\0\1\2\1", 8)))}),
         std::nullopt},
        {"after the scan: not read", Joined({Jpeg({}), Jfif(1, 300, 300)}), std::nullopt},
        {"file cut inside JFIF", Bytes(whole.begin(), whole.begin() + 12), std::nullopt},
        // Its RATIONALs lie past its segment, where 300/1 follows: not read.
        {"EXIF whose values lie past its segment",
         Jpeg({JpegSegment(0xe1, Joined({Text(std::string_view("Exif\0\0", 6)), cutTiff})),
               pastTheSegment}),
         std::nullopt},
    });
}

TEST(StatedResolution, PngPhysBeforeTheImageData) {
    // A pHYs chunk counts only before the first IDAT, must have its full nine bytes, and must have
    // unit 0 or 1; otherwise nothing is stated.
    ExpectEach({
        {"metre", Png({Phys(15748, 15748, 1)}), StatedResolution{15748, 15748, U::Metre}},
        {"shape only", Png({Phys(2, 1, 0)}), StatedResolution{2, 1, U::None}},
        {"after other chunks", Png({PngChunk("gAMA", Bytes(4)), Phys(3937, 7874, 1)}),
         StatedResolution{3937, 7874, U::Metre}},
        {"after IDAT: not read", Png({PngChunk("IDAT", Bytes(5)), Phys(3937, 3937, 1)}),
         std::nullopt},
        {"unknown unit", Png({Phys(3937, 3937, 2)}), std::nullopt},
        {"wrong length", Png({PngChunk("pHYs", Bytes(8))}), std::nullopt},
        {"none", Png({}), std::nullopt},
    });
}

TEST(StatedResolution, BmpPixelsPerMetreInHeadersLongEnough) {
    // At 44 bytes the horizontal value, at 38 to 41, is whole, but the vertical one has only two
    // of its four bytes.
    Bytes cut = Bmp(40, 10000, 10000);
    cut.resize(44);
    ExpectEach({
        {"40-byte header", Bmp(40, 10000, 10000), StatedResolution{10000, 10000, U::Metre}},
        {"V5 header", Bmp(124, 11811, 5906), StatedResolution{11811, 5906, U::Metre}},
        {"OS/2 2.x header of 64 bytes", Bmp(64, 3780, 3780),
         StatedResolution{3780, 3780, U::Metre}},
        {"OS/2 2.x header of 16 bytes", Bmp(16, 0, 0), std::nullopt},
        {"OS/2 1.x header", Bmp(12, 0, 0), std::nullopt},
        {"zero: none stated", Bmp(40, 0, 0), std::nullopt},
        {"negative", Bmp(40, -10000, 10000), std::nullopt},
        {"cut short", cut, std::nullopt},
    });
    // GIF, RIK and PDF state none.
    EXPECT_EQ(Read(Text("GIF89a\x3d\0\x2f\0")), std::nullopt);
    EXPECT_EQ(Read(Text("%PDF-1.4\n")), std::nullopt);
}

TEST(TargetResolution, TheSourcesOwnTurnedOr72Dpi) {
    using R = ResolutionUnit;
    // Orientations 5 to 8 swap the axes and 1 to 4 keep them. Pixels per metre are divided by 100,
    // so 10000 by 5000 becomes 100 by 50 per centimetre, and 50 by 100 when turned. One unusable
    // axis sends both to 72 dpi, as with 0 by 300.
    const struct {
        const char* name;
        std::optional<StatedResolution> stated;
        int orientation;
        Resolution target;
    } cases[] = {
        {"600 dpi", StatedResolution{600, 600, U::Inch}, 1, {600, 600, R::Inch}},
        {"centimetre kept",
         StatedResolution{118.11, 59, U::Centimetre},
         1,
         {118.11, 59, R::Centimetre}},
        {"metre as centimetre",
         StatedResolution{10000, 5000, U::Metre},
         1,
         {100, 50, R::Centimetre}},
        {"none stated", std::nullopt, 1, {72, 72, R::Inch}},
        {"none stated, turned", std::nullopt, 6, {72, 72, R::Inch}},
        {"shape only", StatedResolution{1, 1, U::None}, 1, {72, 72, R::Inch}},
        {"shape only, not square", StatedResolution{2, 1, U::None}, 1, {72, 72, R::Inch}},
        {"zero", StatedResolution{0, 300, U::Inch}, 1, {72, 72, R::Inch}},
        {"beyond any scan", StatedResolution{300, 4e9, U::Inch}, 1, {72, 72, R::Inch}},
        {"mirrored: as stored", StatedResolution{300, 150, U::Inch}, 2, {300, 150, R::Inch}},
        {"half turn: as stored", StatedResolution{300, 150, U::Inch}, 3, {300, 150, R::Inch}},
        {"mirrored top to bottom", StatedResolution{300, 150, U::Inch}, 4, {300, 150, R::Inch}},
        {"diagonal: swapped", StatedResolution{300, 150, U::Inch}, 5, {150, 300, R::Inch}},
        {"quarter turn: swapped",
         StatedResolution{300, 150, U::Centimetre},
         6,
         {150, 300, R::Centimetre}},
        {"other diagonal: swapped", StatedResolution{300, 150, U::Inch}, 7, {150, 300, R::Inch}},
        {"quarter back: swapped",
         StatedResolution{10000, 5000, U::Metre},
         8,
         {50, 100, R::Centimetre}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TargetResolution(c.stated, c.orientation), c.target) << c.name;
    }
    // A page drawn at a chosen resolution states that same number per inch on both axes.
    EXPECT_EQ(DrawnPageResolution(150), (Resolution{150, 150, R::Inch}));
}

} // namespace
