// What the converter reads of files itself, where GDAL's library tells nothing: a TIF's
// Orientation tag and a RIK's bounds; and how pixels are turned.
#include "converter/decisions/orientation.h"
#include "converter/formats/rik_blocks.h"
#include "converter/formats/rik_check.h"
#include "converter/formats/tiff_orientation.h"
#include "tests/support/read_at_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace converter;
using Bytes = std::vector<std::uint8_t>;

using test_support::FromMemory;

using test_support::Put;

// A TIF header and a first directory of two entries, the orientation one among them, placed
// after some image data as ImageMagick writes it.
Bytes TiffWith(bool bigEndian, bool bigTiff, std::uint32_t tag, std::uint32_t type,
               std::uint32_t value) {
    Bytes bytes;
    bytes.push_back(bigEndian ? 'M' : 'I');
    bytes.push_back(bigEndian ? 'M' : 'I');
    Put(bytes, 2, bigTiff ? 43 : 42, 2, bigEndian);
    const std::size_t directory = 100;
    if (bigTiff) {
        Put(bytes, 4, 8, 2, bigEndian);
        Put(bytes, 6, 0, 2, bigEndian);
        Put(bytes, 8, directory, 8, bigEndian);
    } else {
        Put(bytes, 4, directory, 4, bigEndian);
    }
    const int countSize = bigTiff ? 8 : 2;
    const std::size_t entrySize = bigTiff ? 20 : 12;
    Put(bytes, directory, 2, countSize, bigEndian);
    std::size_t entry = directory + static_cast<std::size_t>(countSize);
    Put(bytes, entry, 256, 2, bigEndian); // ImageWidth, a SHORT
    Put(bytes, entry + 2, 3, 2, bigEndian);
    Put(bytes, entry + 4, 1, bigTiff ? 8 : 4, bigEndian);
    Put(bytes, entry + (bigTiff ? 12 : 8), 61, 2, bigEndian);
    entry += entrySize;
    Put(bytes, entry, tag, 2, bigEndian);
    Put(bytes, entry + 2, type, 2, bigEndian);
    Put(bytes, entry + 4, 1, bigTiff ? 8 : 4, bigEndian);
    Put(bytes, entry + (bigTiff ? 12 : 8), value, 2, bigEndian);
    Put(bytes, entry + entrySize, 0, bigTiff ? 8 : 4, bigEndian);
    return bytes;
}

TEST(ConverterHeaders, TiffOrientationTagInEveryByteOrderAndKind) {
    for (const bool bigEndian : {false, true}) {
        for (const bool bigTiff : {false, true}) {
            for (std::uint32_t orientation = 1; orientation <= 8; ++orientation) {
                const Bytes tif = TiffWith(bigEndian, bigTiff, 274, 3, orientation);
                EXPECT_EQ(TiffOrientation(FromMemory(tif)), static_cast<int>(orientation))
                    << bigEndian << bigTiff;
            }
        }
    }
    const Bytes whole = TiffWith(false, false, 274, 3, 6);
    const std::pair<const char*, Bytes> asStored[] = {
        {"no tag", TiffWith(false, false, 262, 3, 6)},
        {"out of range", TiffWith(false, false, 274, 3, 9)},
        {"not a SHORT", TiffWith(true, false, 274, 4, 6)},
        {"not a TIF", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"cut before its directory", Bytes(whole.begin(), whole.begin() + 50)},
        {"empty", Bytes{}},
    };
    for (const auto& [name, bytes] : asStored) {
        EXPECT_EQ(TiffOrientation(FromMemory(bytes)), 1) << name;
    }
}

// Where each stored row of a whole image starts.
std::vector<const std::uint8_t*> RowStarts(const Bytes& pixels, std::size_t rowBytes) {
    std::vector<const std::uint8_t*> starts;
    for (std::size_t at = 0; at < pixels.size(); at += rowBytes) {
        starts.push_back(pixels.data() + at);
    }
    return starts;
}

TEST(ConverterHeaders, EachOrientationShowsThePixelsAsViewersDo) {
    // A 3 x 2 image, each pixel its own number:  0 1 2
    //                                             3 4 5
    const PixelSize stored{3, 2};
    const std::vector<std::uint8_t> pixels = {0, 1, 2, 3, 4, 5};
    const std::pair<int, std::vector<std::vector<std::uint8_t>>> cases[] = {
        {1, {{0, 1, 2}, {3, 4, 5}}},   {2, {{2, 1, 0}, {5, 4, 3}}},   {3, {{5, 4, 3}, {2, 1, 0}}},
        {4, {{3, 4, 5}, {0, 1, 2}}},   {5, {{0, 3}, {1, 4}, {2, 5}}}, {6, {{3, 0}, {4, 1}, {5, 2}}},
        {7, {{5, 2}, {4, 1}, {3, 0}}}, {8, {{2, 5}, {1, 4}, {0, 3}}},
    };
    for (const auto& [orientation, shown] : cases) {
        const PixelSize size = ShownSize(orientation, stored);
        ASSERT_EQ(static_cast<std::size_t>(size.height), shown.size()) << orientation;
        for (int y = 0; y < size.height; ++y) {
            std::vector<std::uint8_t> row(static_cast<std::size_t>(size.width));
            CopyShownRow(orientation, stored, 1, RowStarts(pixels, 3), y, row);
            EXPECT_EQ(row, shown[static_cast<std::size_t>(y)])
                << "orientation " << orientation << " row " << y;
        }
    }
    // Samples of a pixel travel together.
    const std::vector<std::uint8_t> rgb = {10, 11, 12, 20, 21, 22};
    std::vector<std::uint8_t> row(3);
    CopyShownRow(6, {2, 1}, 3, RowStarts(rgb, 6), 1, row);
    EXPECT_EQ(row, (std::vector<std::uint8_t>{20, 21, 22}));
}

TEST(ConverterHeaders, OnlyAnUnplacedImageIsTurned) {
    SourceDescription source;
    source.orientation = 6;
    EXPECT_TRUE(ShouldTurn(source));
    source.georeferenced = true;
    EXPECT_FALSE(ShouldTurn(source));
    source.georeferenced = false;
    source.orientation = 1;
    EXPECT_FALSE(ShouldTurn(source));
}

// The RIK driver's own debug message for the rik2 samples of the tests, whole and cut.
constexpr const char* kRikParameters = "RIK file parameters:\n"
                                       " name: Sample\n"
                                       " header: RIK2\n"
                                       " unknown: 0x0\n"
                                       " south: 6599925.000000\n"
                                       " west: 1499930.000000\n"
                                       " north: 6600040.000000\n"
                                       " east: 1500205.000000\n"
                                       " original scale: 10000\n"
                                       " meters per pixel: 2.500000\n"
                                       " block width: 37\n"
                                       " block height: 23\n"
                                       " horizontal blocks: 3\n"
                                       " vertical blocks: 2\n";

TEST(ConverterHeaders, RikMissingRowsFromItsBounds) {
    const auto bounds = ParseRikParameters(kRikParameters);
    ASSERT_TRUE(bounds);
    EXPECT_DOUBLE_EQ(bounds->south, 6599925.0);
    EXPECT_DOUBLE_EQ(bounds->north, 6600040.0);
    EXPECT_DOUBLE_EQ(bounds->west, 1499930.0);
    EXPECT_DOUBLE_EQ(bounds->metresPerPixel, 2.5);
    EXPECT_FALSE(RikRowsMissing(*bounds, 46));
    EXPECT_TRUE(RikRowsMissing(*bounds, 23));
    // The bounds of the RLE sample span 45.6 rows of its 46.
    EXPECT_FALSE(RikRowsMissing({6599926, 0, 6600040, 1, 2.5}, 46));
    // A header that spans nothing, or backwards, is damaged.
    EXPECT_TRUE(RikRowsMissing({6600040, 0, 6599925, 1, 2.5}, 46));
    EXPECT_TRUE(RikRowsMissing({0, 0, 100, 1, 0}, 46));

    EXPECT_FALSE(ParseRikParameters("File size 1234\n"));
    EXPECT_FALSE(ParseRikParameters("RIK file parameters:\n south: 1.0\n north: x\n"));
}

// A RIK of two 10 x 10 blocks side by side, RLE-compressed: each block is runs of 50 pixels.
Bytes RleRik(bool rik3, std::uint8_t options = 0x01) {
    Bytes bytes;
    const auto string = [&bytes](const std::string& text) {
        Put(bytes, bytes.size(), text.size(), 2, false);
        bytes.insert(bytes.end(), text.begin(), text.end());
    };
    const auto u32 = [&bytes](std::uint32_t value) { Put(bytes, bytes.size(), value, 4, false); };
    if (rik3) {
        bytes = {'R', 'I', 'K', '3'};
        string("Sheet");
        string("Projection");
        string("");
        string("6600040");
        string("1499930");
        u32(10000);
        u32(0x40200000); // 2.5 as a float
        for (const std::uint32_t value : {10u, 10u, 2u, 1u}) {
            u32(value);
        }
        bytes.insert(bytes.end(), {8, 0, options});
    } else {
        string("Sheet");
        Put(bytes, bytes.size(), 0, 2, false);
        for (const double bound : {6599990.0, 1499930.0, 6600015.0, 1499980.0}) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &bound, sizeof bits);
            Put(bytes, bytes.size(), bits, 8, false);
        }
        u32(10000);
        u32(0x40200000);
        for (const std::uint32_t value : {10u, 10u, 2u, 1u}) {
            u32(value);
        }
        bytes.insert(bytes.end(), {8, options});
    }
    bytes.resize(bytes.size() + 768, 0);
    const std::size_t table = bytes.size();
    const std::size_t entry = rik3 ? 8 : 4;
    const std::size_t first = table + 2 * entry;
    Put(bytes, table, first, 4, false);
    Put(bytes, table + entry, first + 4, 4, false);
    bytes.resize(first);
    bytes.insert(bytes.end(), {49, 7, 49, 9, 49, 3, 49, 4});
    return bytes;
}

TEST(ConverterHeaders, RleRikBlocksCutInsideAreFound) {
    for (const bool rik3 : {false, true}) {
        const Bytes whole = RleRik(rik3);
        EXPECT_EQ(RikRleBlockCut(FromMemory(whole), whole.size()), false) << rik3;
        for (const std::size_t cut : {1, 2, 3}) {
            const Bytes shorter(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut));
            EXPECT_EQ(RikRleBlockCut(FromMemory(shorter), shorter.size()), true) << rik3 << cut;
        }
        // Other compressions are GDAL's to check.
        const Bytes zlib = RleRik(rik3, 0x0D);
        EXPECT_EQ(RikRleBlockCut(FromMemory(zlib), zlib.size()), std::nullopt) << rik3;
    }
    const Bytes png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    EXPECT_EQ(RikRleBlockCut(FromMemory(png), png.size()), std::nullopt);
}

// Junk after the last block (which runs to the end of the file) costs nothing: the runs are read
// only as far as they cover the block, here of a file that claims 200 MB more.
TEST(ConverterHeaders, RleRikTrailingBytesAreNotRead) {
    for (const bool rik3 : {false, true}) {
        const Bytes whole = RleRik(rik3);
        constexpr std::uint64_t kTail = 200u << 20;
        std::uint64_t largestRead = 0;
        const ReadAt withTail = [&](std::uint64_t offset, std::span<std::uint8_t> into) {
            largestRead = std::max<std::uint64_t>(largestRead, into.size());
            if (offset + into.size() > whole.size() + kTail) {
                return false;
            }
            for (std::size_t i = 0; i < into.size(); ++i) {
                into[i] = offset + i < whole.size() ? whole[offset + i] : 0xEE;
            }
            return true;
        };
        EXPECT_EQ(RikRleBlockCut(withTail, whole.size() + kTail), false) << rik3;
        EXPECT_LE(largestRead, 64u * 1024) << rik3;
    }
}

// GDAL's library reads the last block to the end of the file, so it is given the file only as far
// as the map's data can reach: never less than the map, and nothing of a long tail.
TEST(ConverterHeaders, RikDataEndsBeforeItsTail) {
    for (const bool rik3 : {false, true}) {
        for (const std::uint8_t options : {0x01, 0x0D}) {
            const Bytes whole = RleRik(rik3, options);
            EXPECT_EQ(RikDataEnd(FromMemory(whole), whole.size()), std::nullopt) << rik3;
            Bytes withTail = whole;
            withTail.resize(whole.size() + (1u << 20), 0xEE);
            const auto end = RikDataEnd(FromMemory(withTail), withTail.size());
            ASSERT_TRUE(end) << rik3;
            EXPECT_GE(*end, whole.size()) << rik3;
            EXPECT_LT(*end, whole.size() + 8192) << rik3;
        }
    }
    const Bytes png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    EXPECT_EQ(RikDataEnd(FromMemory(png), png.size()), std::nullopt);
}

} // namespace
