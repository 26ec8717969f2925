// A TIF whose header places less data than its image needs is known from its fields alone,
// before anything of the claimed size is allocated; a whole TIF, sparse blocks and old-style JPEG
// are left to GDAL's library.
#include "converter/decisions/tiff_data.h"
#include "converter/formats/tiff_data_places.h"
#include "tests/support/read_at_bytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace converter;
using Bytes = std::vector<std::uint8_t>;
using test_support::FromMemory;
using test_support::Put;

TEST(TiffData, BlocksOfEachShape) {
    struct Case {
        const char* what;
        TiffShape shape;
        std::optional<std::uint64_t> blocks;
    } const cases[] = {
        {"one strip", {43, 8126464, 3, 8, false, 0xFFFFFFFF, {}, {}}, 1},
        {"5 rows a strip", {43, 8126464, 3, 8, false, 5, {}, {}}, 1625293},
        {"a last strip in part", {10, 11, 1, 8, false, 5, {}, {}}, 3},
        {"strips of each plane", {10, 11, 3, 8, true, 5, {}, {}}, 9},
        {"RowsPerStrip 0 is one strip", {10, 11, 1, 8, false, 0, {}, {}}, 1},
        {"tiles", {1000, 600, 3, 8, false, 0xFFFFFFFF, 256, 256}, 12},
        {"tiles of each plane", {1000, 600, 3, 8, true, 0xFFFFFFFF, 256, 256}, 36},
        {"the largest tiling",
         {0xFFFFFFFF, 0xFFFFFFFF, 1, 8, false, 1, 1, 1},
         std::uint64_t{0xFFFFFFFF} * 0xFFFFFFFF},
        {"more than any file holds", {0xFFFFFFFF, 0xFFFFFFFF, 65535, 8, true, 1, 1, 1}, UINT64_MAX},
        {"no width", {0, 10, 1, 8, false, 1, {}, {}}, std::nullopt},
        {"a tile of no width", {10, 10, 1, 8, false, 1, 0, 16}, std::nullopt},
        {"a tile width alone", {10, 10, 1, 8, false, 1, 16, {}}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlocksClaimed(c.shape), c.blocks) << c.what;
    }
}

TEST(TiffData, AnUncompressedBlockHoldsItsPixelsOnly) {
    const TiffShape strips{10, 11, 3, 8, false, 5, {}, {}};
    const TiffShape planes{10, 11, 3, 8, true, 5, {}, {}};
    const TiffShape bits{10, 11, 1, 1, false, 5, {}, {}};
    const TiffShape tiles{100, 60, 3, 16, false, 0xFFFFFFFF, 16, 32};
    struct Case {
        const char* what;
        const TiffShape& shape;
        std::uint64_t block;
        std::uint64_t bytes;
    } const cases[] = {
        {"a strip of 5 RGB rows", strips, 0, 150},
        {"the last strip, of one row", strips, 2, 30},
        {"a plane's strip", planes, 1, 50},
        {"the next plane's first strip", planes, 3, 50},
        {"the next plane's last strip", planes, 5, 10},
        {"rows of bits, each to a whole byte", bits, 2, 2},
        {"a whole tile", tiles, 7, 16 * 3 * 2 * 32},
        {"past the last strip", strips, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UncompressedBlockBytes(c.shape, c.block), c.bytes) << c.what;
    }
}

// A little-endian TIF with the given fields (a value of one SHORT or LONG in the entry, else where
// it points), `size` bytes long.
struct Field {
    std::uint32_t tag;
    std::uint32_t type;
    std::uint32_t count;
    std::uint32_t value;
};

Bytes TiffWith(const std::vector<Field>& fields, std::size_t size) {
    Bytes bytes = {'I', 'I', 42, 0};
    Put(bytes, 4, 8, 4, false);
    Put(bytes, 8, fields.size(), 2, false);
    std::size_t at = 10;
    for (const Field& f : fields) {
        Put(bytes, at, f.tag, 2, false);
        Put(bytes, at + 2, f.type, 2, false);
        Put(bytes, at + 4, f.count, 4, false);
        Put(bytes, at + 8, f.value, f.type == 3 && f.count == 1 ? 2 : 4, false);
        at += 12;
    }
    Put(bytes, at, 0, 4, false);
    bytes.resize(std::max(bytes.size(), size));
    return bytes;
}

constexpr std::uint32_t kShort = 3;
constexpr std::uint32_t kLong = 4;

std::optional<TiffDataPlaces> PlacesOf(const Bytes& file) {
    return ReadTiffDataPlaces(FromMemory(file), 0, file.size());
}

TEST(TiffData, AHeaderThatPlacesTooLittleIsMissingData) {
    // The hostile header: 43 x 8,126,464 RGB, 5 rows a strip, one offset whose strip runs past
    // the end of a file of 257 bytes.
    const Bytes hostile = TiffWith({{256, kLong, 1, 43},
                                    {257, kLong, 1, 8126464},
                                    {258, kShort, 1, 8},
                                    {273, kLong, 1, 200},
                                    {277, kShort, 1, 3},
                                    {278, kLong, 1, 5},
                                    {279, kLong, 1, 645}},
                                   257);
    const auto places = PlacesOf(hostile);
    ASSERT_TRUE(places);
    EXPECT_EQ(places->blocksClaimed, 1625293u);
    EXPECT_EQ(places->blocksPlaced, 1u);
    EXPECT_TRUE(places->pastTheEnd);
    EXPECT_TRUE(TiffDataMissing(*places));

    // A whole image of 4 x 4 in two strips of 24 bytes at 500 and 524.
    std::vector<Field> whole = {{256, kShort, 1, 4},  {257, kShort, 1, 4}, {258, kShort, 1, 8},
                                {273, kLong, 2, 300}, {277, kShort, 1, 3}, {278, kShort, 1, 2},
                                {279, kLong, 2, 400}};
    Bytes file = TiffWith(whole, 548);
    Put(file, 300, 500, 4, false);
    Put(file, 304, 524, 4, false);
    Put(file, 400, 24, 4, false);
    Put(file, 404, 24, 4, false);
    ASSERT_TRUE(PlacesOf(file));
    EXPECT_FALSE(TiffDataMissing(*PlacesOf(file)));
    // Cut by one byte: its last strip runs past the end.
    const Bytes cut(file.begin(), file.end() - 1);
    EXPECT_TRUE(TiffDataMissing(*PlacesOf(cut)));
    // An uncompressed strip is read only as far as its pixels reach: a byte count that says more
    // is no damage.
    Bytes overstated = file;
    Put(overstated, 404, 9999, 4, false);
    EXPECT_FALSE(TiffDataMissing(*PlacesOf(overstated)));
    // A sparse strip (no bytes), as GDAL's library writes one of nothing but nodata, is no damage.
    Bytes sparse = file;
    Put(sparse, 304, 0, 4, false);
    Put(sparse, 404, 0, 4, false);
    EXPECT_FALSE(TiffDataMissing(*PlacesOf(sparse)));
    // Old-style JPEG's byte counts are left to libtiff, which reads such data its own way.
    std::vector<Field> oldJpeg = whole;
    oldJpeg.push_back({259, kShort, 1, 6});
    Bytes jpeg = TiffWith(oldJpeg, 548);
    Put(jpeg, 300, 500, 4, false);
    Put(jpeg, 304, 524, 4, false);
    Put(jpeg, 400, 24, 4, false);
    Put(jpeg, 404, 9999, 4, false);
    EXPECT_FALSE(TiffDataMissing(*PlacesOf(jpeg)));
    // Offsets whose list itself lies past the end place nothing.
    std::vector<Field> lost = whole;
    lost[3].value = 100000;
    EXPECT_TRUE(TiffDataMissing(*PlacesOf(TiffWith(lost, 548))));
}

TEST(TiffData, WhatTellsNoShapeIsLeftToTheLibrary) {
    EXPECT_FALSE(PlacesOf(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'T', 'I', 'F'}));
    // No ImageLength.
    EXPECT_FALSE(PlacesOf(TiffWith({{256, kShort, 1, 4}, {273, kLong, 1, 8}}, 64)));
}

} // namespace
