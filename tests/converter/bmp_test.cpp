// Our BMP reader on BMPs of every header kind, depth and compression, written here by a small
// writer of the test's own from a picture whose pixels the test knows; and each damaged kind
// refused with its reason.
#include "converter/formats/bmp_pixels.h"
#include "tests/support/read_at_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace converter;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kJpeg = 4;
constexpr std::uint32_t kPng = 5;
constexpr std::uint32_t kAlphaBitFields = 6;

using test_support::FromMemory;

void Put(Bytes& bytes, std::size_t at, std::uint64_t value, int size) {
    if (bytes.size() < at + static_cast<std::size_t>(size)) {
        bytes.resize(at + static_cast<std::size_t>(size));
    }
    for (int i = 0; i < size; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

struct Kind {
    std::uint32_t headerSize;
    std::uint32_t bits;
    std::uint32_t compression;
    // Red, green, blue and alpha masks for bitfields.
    std::array<std::uint32_t, 4> masks{};
};

constexpr std::uint32_t kWidth = 13;
constexpr std::uint32_t kHeight = 7;

// The picture: a palette index or a value for each mask at each place.
std::uint32_t IndexAt(std::uint32_t x, std::uint32_t y, std::uint32_t bits) {
    // Runs of equal indices for RLE's encoded mode, and single ones for its absolute mode.
    const std::uint32_t value = x < 5 ? y + 1 : x * 3 + y * 5;
    return value % (1u << bits);
}

std::uint32_t MaskValueAt(std::uint32_t x, std::uint32_t y, std::size_t channel,
                          std::uint32_t highest) {
    // The highest value, zero and values between, in every channel.
    if (x == 0) {
        return highest;
    }
    if (x == 1) {
        return 0;
    }
    return static_cast<std::uint32_t>((x * 977 + y * 613 + channel * 331) % (highest + 1));
}

std::array<std::uint8_t, 3> PaletteColour(std::uint32_t index) {
    return {static_cast<std::uint8_t>(index * 37), static_cast<std::uint8_t>(255 - index * 11),
            static_cast<std::uint8_t>(index * 91 + 5)};
}

std::uint32_t Shift(std::uint32_t mask) {
    std::uint32_t shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// A value of a mask of highest 'highest' as 8 bits, as viewers show it.
std::uint8_t Viewed(std::uint32_t value, std::uint32_t highest) {
    const double exact = value * 255.0 / highest;
    return static_cast<std::uint8_t>(exact + 0.5);
}

// RLE rows: runs of two or more equal indices in encoded mode, the others in absolute mode (of
// at least three) or as runs of one.
Bytes RleRow(const std::vector<std::uint8_t>& row, bool four) {
    Bytes out;
    std::size_t x = 0;
    while (x < row.size()) {
        std::size_t run = 1;
        while (x + run < row.size() && row[x + run] == row[x] && run < 255) {
            ++run;
        }
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(run));
            out.push_back(four ? static_cast<std::uint8_t>(row[x] << 4 | row[x]) : row[x]);
            x += run;
            continue;
        }
        std::size_t single = 1;
        while (x + single < row.size() && row[x + single] != row[x + single - 1] &&
               (x + single + 1 >= row.size() || row[x + single + 1] != row[x + single])) {
            ++single;
        }
        if (single < 3) {
            out.push_back(1);
            out.push_back(four ? static_cast<std::uint8_t>(row[x] << 4) : row[x]);
            ++x;
            continue;
        }
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(single));
        Bytes data;
        for (std::size_t i = 0; i < single; ++i) {
            if (!four) {
                data.push_back(row[x + i]);
            } else if (i % 2 == 0) {
                data.push_back(static_cast<std::uint8_t>(row[x + i] << 4));
            } else {
                data.back() |= row[x + i];
            }
        }
        if (data.size() % 2 != 0) {
            data.push_back(0);
        }
        out.insert(out.end(), data.begin(), data.end());
        x += single;
    }
    out.insert(out.end(), {0, 0});
    return out;
}

struct Written {
    Bytes file;
    // Rows from the top as the reader should give them.
    std::vector<Bytes> rows;
};

// The test's own BMP writer: the picture in the given kind, bottom-up or top-down.
Written Write(const Kind& kind, bool topDown) {
    const bool os2Core = kind.headerSize == 12;
    const bool palette = kind.bits <= 8;
    const std::uint32_t entries = palette ? 1u << kind.bits : 0;
    const std::uint32_t entrySize = os2Core ? 3 : 4;
    const bool maskedClassic = kind.headerSize == 40 && (kind.compression == kBitFields ||
                                                         kind.compression == kAlphaBitFields);
    const std::size_t masksAfter =
        maskedClassic ? (kind.compression == kAlphaBitFields ? 16 : 12) : 0;
    const std::size_t paletteAt = 14 + kind.headerSize + masksAfter;
    const std::size_t pixelsAt = paletteAt + std::size_t{entries} * entrySize;

    Written written;
    Bytes& file = written.file;
    file.assign(pixelsAt, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put(file, 10, pixelsAt, 4);
    Put(file, 14, kind.headerSize, 4);
    const std::int64_t height = topDown ? -std::int64_t{kHeight} : kHeight;
    if (os2Core) {
        Put(file, 18, kWidth, 2);
        Put(file, 20, kHeight, 2);
        Put(file, 22, 1, 2);
        Put(file, 24, kind.bits, 2);
    } else {
        Put(file, 18, kWidth, 4);
        Put(file, 22, static_cast<std::uint64_t>(height), 4);
        Put(file, 26, 1, 2);
        Put(file, 28, kind.bits, 2);
        if (kind.headerSize >= 20) {
            Put(file, 30, kind.compression, 4);
        }
    }
    if (kind.compression == kBitFields || kind.compression == kAlphaBitFields) {
        for (std::size_t i = 0; i < (kind.compression == kAlphaBitFields ? 4u : 3u); ++i) {
            Put(file, 54 + 4 * i, kind.masks[i], 4);
        }
    }
    for (std::uint32_t i = 0; i < entries; ++i) {
        const auto colour = PaletteColour(i);
        file[paletteAt + entrySize * i] = colour[2];
        file[paletteAt + entrySize * i + 1] = colour[1];
        file[paletteAt + entrySize * i + 2] = colour[0];
    }

    std::array<std::uint32_t, 3> masks = {kind.masks[0], kind.masks[1], kind.masks[2]};
    if (kind.compression == kRgb && kind.bits == 16) {
        masks = {0x7C00, 0x03E0, 0x001F};
    } else if (kind.compression == kRgb && kind.bits == 32) {
        masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    std::vector<Bytes> stored;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        Bytes shown;
        Bytes packed((kWidth * kind.bits + 31) / 32 * 4, 0);
        std::vector<std::uint8_t> indices;
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            if (palette) {
                const std::uint32_t index = IndexAt(x, y, kind.bits);
                shown.push_back(static_cast<std::uint8_t>(index));
                indices.push_back(static_cast<std::uint8_t>(index));
                const std::size_t bit = std::size_t{x} * kind.bits;
                packed[bit / 8] |= static_cast<std::uint8_t>(index << (8 - kind.bits - bit % 8));
            } else if (kind.bits == 24) {
                const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(x * 19 + y),
                                             static_cast<std::uint8_t>(y * 41),
                                             static_cast<std::uint8_t>(x * y * 7 + 3)};
                shown.insert(shown.end(), rgb, rgb + 3);
                packed[3 * x] = rgb[2];
                packed[3 * x + 1] = rgb[1];
                packed[3 * x + 2] = rgb[0];
            } else {
                std::uint32_t pixel = 0;
                for (std::size_t c = 0; c < 3; ++c) {
                    const std::uint32_t highest = masks[c] >> Shift(masks[c]);
                    const std::uint32_t value = MaskValueAt(x, y, c, highest);
                    pixel |= value << Shift(masks[c]);
                    shown.push_back(Viewed(value, highest));
                }
                // Alpha full: dropped.
                pixel |= kind.compression == kAlphaBitFields ? kind.masks[3] : 0u;
                Put(packed, std::size_t{x} * kind.bits / 8, pixel, static_cast<int>(kind.bits / 8));
            }
        }
        written.rows.push_back(shown);
        stored.push_back(kind.compression == kRle8 || kind.compression == kRle4
                             ? RleRow(indices, kind.compression == kRle4)
                             : packed);
    }
    // Stored from the bottom unless top-down.
    for (std::uint32_t i = 0; i < kHeight; ++i) {
        const Bytes& row = stored[topDown ? i : kHeight - 1 - i];
        file.insert(file.end(), row.begin(), row.end());
    }
    if (kind.compression == kRle8 || kind.compression == kRle4) {
        file.insert(file.end(), {0, 1});
    }
    Put(file, 2, file.size(), 4);
    return written;
}

struct Decoded {
    BmpLayout layout;
    std::vector<Bytes> rows;
};

Decoded Decode(const Bytes& file) {
    Decoded decoded;
    const auto layout =
        DecodeBmp(FromMemory(file), file.size(), 1u << 20, [&](std::span<const std::uint8_t> row) {
            decoded.rows.emplace_back(row.begin(), row.end());
        });
    if (layout) {
        decoded.layout = *layout;
    }
    return decoded;
}

std::string Describe(const Kind& kind, bool topDown) {
    return "header " + std::to_string(kind.headerSize) + ", " + std::to_string(kind.bits) +
           " bits, compression " + std::to_string(kind.compression) +
           (topDown ? ", top-down" : ", bottom-up");
}

TEST(Bmp, EveryHeaderKindDepthAndCompression) {
    const std::uint32_t windowsHeaders[] = {40, 52, 56, 108, 124};
    const std::uint32_t os2Headers[] = {16, 64};
    std::vector<Kind> kinds;
    // OS/2 1.x: palettes and 24 bits, 3-byte palette entries, bottom-up only.
    for (const std::uint32_t bits : {1u, 4u, 8u, 24u}) {
        kinds.push_back({12, bits, kRgb});
    }
    for (const std::uint32_t header : os2Headers) {
        for (const std::uint32_t bits : {1u, 4u, 8u, 24u}) {
            kinds.push_back({header, bits, kRgb});
        }
    }
    kinds.push_back({64, 8, kRle8});
    kinds.push_back({64, 4, kRle4});
    for (const std::uint32_t header : windowsHeaders) {
        for (const std::uint32_t bits : {1u, 2u, 4u, 8u, 16u, 24u, 32u}) {
            kinds.push_back({header, bits, kRgb});
        }
        kinds.push_back({header, 8, kRle8});
        kinds.push_back({header, 4, kRle4});
        kinds.push_back({header, 16, kBitFields, {0xF800, 0x07E0, 0x001F}});
        // 32 bits with masks that are not whole bytes, or in another order.
        kinds.push_back({header, 32, kBitFields, {0xFFE00000, 0x001FFC00, 0x000003FF}});
        kinds.push_back({header, 32, kBitFields, {0x000000FF, 0x0000FF00, 0x00FF0000}});
        kinds.push_back({header, 16, kBitFields, {0x000F, 0x00F0, 0x0F00}});
        if (header == 40 || header >= 56) {
            kinds.push_back(
                {header, 32, kAlphaBitFields, {0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000}});
        }
    }
    for (const Kind& kind : kinds) {
        for (const bool topDown : {false, true}) {
            if (topDown && kind.headerSize == 12) {
                continue;
            }
            const std::string name = Describe(kind, topDown);
            const Written written = Write(kind, topDown);
            Decoded decoded;
            try {
                decoded = Decode(written.file);
            } catch (const BmpRefused& refused) {
                ADD_FAILURE() << name << ": " << refused.what();
                continue;
            }
            EXPECT_EQ(decoded.layout.width, kWidth) << name;
            EXPECT_EQ(decoded.layout.height, kHeight) << name;
            EXPECT_EQ(decoded.rows, written.rows) << name;
            if (kind.bits <= 8) {
                ASSERT_EQ(decoded.layout.palette.size(), 3u << kind.bits) << name;
                for (std::uint32_t i = 0; i < 1u << kind.bits; ++i) {
                    const auto colour = PaletteColour(i);
                    EXPECT_EQ(Bytes(decoded.layout.palette.begin() + 3 * i,
                                    decoded.layout.palette.begin() + 3 * i + 3),
                              Bytes(colour.begin(), colour.end()))
                        << name << " entry " << i;
                }
            }
        }
    }
}

TEST(Bmp, MaskedValuesScaleAsViewersShowThem) {
    // 5 bits: 16 of 31 is 131.6; 10 bits: 512 of 1023 is 127.6; 4 bits: 1 of 15 is 17.
    Kind kind{40, 32, kBitFields, {0x3FF << 20, 0x1F << 10, 0xF}};
    Written written = Write(kind, false);
    const std::size_t first = written.file.size() - 4 * kWidth * kHeight;
    // The top row is stored last.
    Put(written.file, first + 4 * kWidth * (kHeight - 1), (512u << 20) | (16u << 10) | 1u, 4);
    const Decoded decoded = Decode(written.file);
    ASSERT_EQ(decoded.rows.size(), kHeight);
    EXPECT_EQ(Bytes(decoded.rows[0].begin(), decoded.rows[0].begin() + 3), (Bytes{128, 132, 17}));
}

// A palette BMP of the classic header whose file header says its pixels start at the given
// offset.
Bytes EightBitStartingAt(std::uint32_t dataOffset, std::size_t gap) {
    Written written = Write({40, 8, kRgb}, false);
    const std::size_t pixels = 14 + 40 + 1024;
    written.file.insert(written.file.begin() + static_cast<std::ptrdiff_t>(pixels), gap, 0xAB);
    Put(written.file, 10, dataOffset, 4);
    return written.file;
}

TEST(Bmp, PixelsFromAfterThePaletteWhenTheOffsetPointsIntoIt) {
    const Bytes expected = Decode(Write({40, 8, kRgb}, false).file).rows[0];
    for (const std::uint32_t offset : {0u, 14u, 14u + 40u + 16u, 14u + 40u + 1020u}) {
        EXPECT_EQ(Decode(EightBitStartingAt(offset, 0)).rows[0], expected) << offset;
    }
    // Where the file header says, past a gap.
    EXPECT_EQ(Decode(EightBitStartingAt(14 + 40 + 1024 + 6, 6)).rows[0], expected);
}

// An 8-bit RLE image of the given size with the given stream, classic header, 16 colours.
Bytes RleImage(std::uint32_t compression, std::int32_t width, std::int32_t height,
               const Bytes& stream) {
    Bytes file(14 + 40 + 64, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put(file, 10, file.size(), 4);
    Put(file, 14, 40, 4);
    Put(file, 18, static_cast<std::uint32_t>(width), 4);
    Put(file, 22, static_cast<std::uint32_t>(height), 4);
    Put(file, 26, 1, 2);
    Put(file, 28, compression == kRle4 ? 4 : 8, 2);
    Put(file, 30, compression, 4);
    Put(file, 46, 16, 4);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

TEST(Bmp, RleDeltasAndEarlyEndsLeaveIndexZero) {
    struct Case {
        const char* name;
        Bytes file;
        std::vector<Bytes> rows; // from the top
    };
    const Case cases[] = {
        {"RLE8: a run, a delta one right and one up, an end of line, an end of bitmap",
         RleImage(kRle8, 4, 3, {2, 5, 0, 2, 1, 1, 1, 7, 0, 0, 0, 1}),
         {{0, 0, 0, 0}, {0, 0, 0, 7}, {5, 5, 0, 0}}},
        {"RLE8 top-down: a delta two rows on, then the end of bitmap",
         RleImage(kRle8, 4, -3, {1, 9, 0, 2, 2, 2, 1, 3, 0, 1}),
         {{9, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 3}}},
        {"RLE8: absolute run of an odd count, padded",
         RleImage(kRle8, 5, 1, {0, 3, 1, 2, 3, 0, 2, 4, 0, 0, 0, 1}),
         {{1, 2, 3, 4, 4}}},
        {"RLE4: encoded runs alternate the two indices, absolute nibbles high first",
         RleImage(kRle4, 7, 1, {3, 0x45, 0, 3, 0x12, 0x30, 1, 0xF0, 0, 1}),
         {{4, 5, 4, 1, 2, 3, 15}}},
        {"RLE8: every row there, the end of bitmap missing",
         RleImage(kRle8, 2, 2, {2, 1, 0, 0, 2, 3}),
         {{3, 3}, {1, 1}}},
        {"RLE8: a delta within its row",
         RleImage(kRle8, 6, 1, {1, 8, 0, 2, 3, 0, 2, 6, 0, 1}),
         {{8, 0, 0, 0, 6, 6}}},
    };
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(Decode(c.file).rows, c.rows) << c.name;
        } catch (const BmpRefused& refused) {
            ADD_FAILURE() << c.name << ": " << refused.what();
        }
    }
}

// The classic 8-bit image of the table, with a field changed.
Bytes Changed(Kind kind, std::size_t at, std::uint64_t value, int size) {
    Bytes file = Write(kind, false).file;
    Put(file, at, value, size);
    return file;
}

TEST(Bmp, DamagedKindsAreRefusedWithTheirReason) {
    const Bytes eightBit = Write({40, 8, kRgb}, false).file;
    const Kind masked{40, 32, kBitFields, {0xFF0000, 0xFF00, 0xFF}};
    struct Case {
        const char* name;
        Bytes file;
        const char* reason;
    };
    const Case cases[] = {
        {"RLE8 run past its row", RleImage(kRle8, 4, 2, {5, 1, 0, 1}),
         "this BMP does not convert: its compressed rows run past the end of a row"},
        {"RLE8 absolute run past its row", RleImage(kRle8, 4, 2, {0, 5, 1, 2, 3, 4, 5, 0, 0, 1}),
         "run past the end of a row"},
        {"RLE8 rows past its image", RleImage(kRle8, 4, 1, {4, 1, 0, 0, 4, 2, 0, 1}),
         "this BMP does not convert: its compressed rows run past the end of its image"},
        {"RLE4 delta past its image", RleImage(kRle4, 4, 2, {0, 2, 0, 3, 0, 1}),
         "run past the end of its image"},
        {"RLE4 delta past its row", RleImage(kRle4, 4, 2, {0, 2, 5, 0, 0, 1}),
         "run past the end of a row"},
        {"RLE8 cut short in its rows", RleImage(kRle8, 4, 2, {4, 1, 0, 0}),
         "the BMP file is cut short (its compressed rows end before its image does)"},
        {"RLE8 cut short in an absolute run", RleImage(kRle8, 4, 2, {0, 4, 1, 2}),
         "the BMP file is cut short"},
        {"RLE8 cut short between a command's bytes", RleImage(kRle8, 4, 2, {4}),
         "the BMP file is cut short"},
        {"RLE8 of a huge size with a few bytes", RleImage(kRle8, 60000, 60000, {4, 1, 0, 0}),
         "the BMP file is cut short"},
        {"RLE with no stream", RleImage(kRle8, 4, 2, {}), "the BMP file is cut short"},
        {"RLE8 of 4-bit pixels", Changed({40, 4, kRgb}, 30, kRle8, 4), "needs 8-bit pixels"},
        {"pixel offset past the end of the file",
         Changed({40, 8, kRgb}, 10, eightBit.size() + 1, 4),
         "this BMP does not convert: its header places its pixels past the end of the file"},
        {"palette past the end of the file", Bytes(eightBit.begin(), eightBit.begin() + 200),
         "the BMP file is cut short (its palette is missing)"},
        {"rows missing", Bytes(eightBit.begin(), eightBit.end() - 5),
         "the BMP file is cut short (rows of its image are missing)"},
        {"a size beyond every file", Changed({40, 24, kRgb}, 18, 0x7FFFF, 4),
         "rows of its image are missing"},
        {"masks that overlap", Changed(masked, 58, 0xFFF0, 4),
         "this BMP does not convert: its colour masks overlap"},
        {"masks with gaps", Changed(masked, 54, 0xF0F000, 4), "not runs of bits"},
        {"16-bit masks beyond 16 bits",
         Changed({40, 16, kBitFields, {0xF800, 0x7E0, 0x1F}}, 54, 0x1F0000, 4),
         "outside its 16-bit pixels"},
        {"masks all empty",
         [&] {
             Bytes file = Write(masked, false).file;
             for (const std::size_t at : {54u, 58u, 62u}) {
                 Put(file, at, 0, 4);
             }
             return file;
         }(),
         "colour masks are all empty"},
        {"masks cut off",
         [&] {
             Bytes file = Write(masked, false).file;
             file.resize(60);
             return file;
         }(),
         "the BMP file is cut short (its colour masks are missing)"},
        {"no width", Changed({40, 24, kRgb}, 18, 0, 4), "no usable image size"},
        {"a header of no known size", Changed({40, 24, kRgb}, 14, 80, 4),
         "its header of 80 bytes is of no kind BMP readers know"},
        {"OS/2 Huffman", Changed({64, 1, kRgb}, 30, 3, 4), "in an OS/2 way"},
        {"CMYK compression", Changed({40, 24, kRgb}, 30, 11, 4), "compression 11"},
        {"24 bits with masks", Changed({40, 24, kRgb}, 30, kBitFields, 4),
         "colour masks for pixels of 24 bits"},
        {"64 bits", Changed({40, 24, kRgb}, 28, 64, 2), "its pixels have 64 bits"},
        {"header cut short", Bytes(eightBit.begin(), eightBit.begin() + 30), "cut short"},
    };
    for (const Case& c : cases) {
        try {
            Decode(c.file);
            ADD_FAILURE() << c.name << ": not refused";
        } catch (const BmpRefused& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.reason), std::string::npos)
                << c.name << ": " << refused.what();
        }
    }
}

TEST(Bmp, AJpegOrPngInsideIsFoundWhereItLies) {
    for (const std::uint32_t compression : {kJpeg, kPng}) {
        Bytes file = Changed({40, 24, kRgb}, 30, compression, 4);
        Put(file, 28, 0, 2);
        file.resize(14 + 40);
        const Bytes inside = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
        file.insert(file.end(), inside.begin(), inside.end());
        Put(file, 10, 14 + 40, 4);
        // Its size from the header where it gives one.
        Put(file, 34, 5, 4);
        const Decoded decoded = Decode(file);
        EXPECT_EQ(decoded.layout.content,
                  compression == kJpeg ? BmpContent::Jpeg : BmpContent::Png);
        EXPECT_EQ(decoded.layout.pixelOffset, 54u);
        EXPECT_EQ(decoded.layout.pixelBytes, 5u);
        EXPECT_TRUE(decoded.rows.empty());
    }
    // No BMP at all.
    const Bytes png = {0x89, 'P', 'N', 'G'};
    EXPECT_FALSE(DecodeBmp(FromMemory(png), png.size(), 100, [](auto) {}));
}

// Rows wide enough that one read of the file takes only a few of them: the rows of each read
// come from their places, from the bottom and from the top.
TEST(Bmp, WideRowsReadInSeveralReads) {
    constexpr std::uint32_t width = 200000;
    constexpr std::uint32_t height = 20;
    const std::size_t rowBytes = (width * 3 + 3) / 4 * 4;
    for (const bool topDown : {false, true}) {
        Bytes file(54, 0);
        file[0] = 'B';
        file[1] = 'M';
        Put(file, 10, 54, 4);
        Put(file, 14, 40, 4);
        Put(file, 18, width, 4);
        Put(file, 22, topDown ? static_cast<std::uint32_t>(-std::int32_t{height}) : height, 4);
        Put(file, 26, 1, 2);
        Put(file, 28, 24, 2);
        file.resize(54 + rowBytes * height, 0);
        for (std::uint32_t stored = 0; stored < height; ++stored) {
            const std::uint32_t shown = topDown ? stored : height - 1 - stored;
            // Blue, green, red: the shown row in red, the column in green and blue.
            for (std::uint32_t x = 0; x < width; x += 997) {
                const std::size_t at = 54 + rowBytes * stored + 3 * std::size_t{x};
                file[at] = static_cast<std::uint8_t>(x >> 8);
                file[at + 1] = static_cast<std::uint8_t>(x);
                file[at + 2] = static_cast<std::uint8_t>(shown + 1);
            }
        }
        const auto layout = ReadBmpLayout(FromMemory(file), file.size());
        ASSERT_TRUE(layout);
        BmpPixels pixels(*layout, FromMemory(file));
        ASSERT_LT(pixels.PreferredRows(), 9u);
        const std::uint32_t first = 3;
        const std::uint32_t rows = 13;
        Bytes out(std::size_t{rows} * width * 3);
        pixels.Read(first, rows, out);
        for (std::uint32_t row = 0; row < rows; ++row) {
            for (std::uint32_t x = 0; x < width; x += 997) {
                const std::size_t at = (std::size_t{row} * width + x) * 3;
                EXPECT_EQ(out[at], first + row + 1) << topDown << " row " << row;
                EXPECT_EQ(out[at + 1], static_cast<std::uint8_t>(x)) << topDown;
                EXPECT_EQ(out[at + 2], static_cast<std::uint8_t>(x >> 8)) << topDown;
            }
        }
    }
}

// A V5 header's embedded profile is found where its offset (from the info header) points; one
// that reaches past the end of the file, or that the header only links by a file name, is none.
TEST(Bmp, AnEmbeddedProfileOnlyWhereTheFileHoldsIt) {
    const Bytes image = Write({124, 24, kRgb}, false).file;
    const auto withProfile = [&](const char(&kind)[5], std::uint64_t offset, std::uint64_t bytes,
                                 std::size_t appended) {
        Bytes file = image;
        for (int i = 0; i < 4; ++i) {
            // The colour-space type is stored as a little-endian number of the letters' codes.
            file[14 + 56 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(kind[3 - i]);
        }
        Put(file, 14 + 112, offset, 4);
        Put(file, 14 + 116, bytes, 4);
        file.resize(file.size() + appended, 0x42);
        return Decode(file).layout;
    };
    const std::uint64_t end = image.size() - 14;
    const BmpLayout embedded = withProfile("MBED", end, 300, 300);
    EXPECT_EQ(embedded.profileOffset, image.size());
    EXPECT_EQ(embedded.profileBytes, 300u);
    for (const BmpLayout& none :
         {withProfile("MBED", end, 301, 300), withProfile("MBED", 0xFFFFFFFF, 300, 300),
          withProfile("MBED", end, 0xFFFFFFFF, 300), withProfile("LINK", end, 300, 300),
          withProfile("sRGB", end, 300, 300)}) {
        EXPECT_EQ(none.profileBytes, 0u);
    }
}

} // namespace
