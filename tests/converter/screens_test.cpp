// What the converter reads itself of GIFs and JPEGs that GDAL's library reads otherwise than
// viewers show them: a GIF's screen with its first image placed on it, and the stray bytes
// between a JPEG's header segments.
#include "converter/decisions/gif_canvas.h"
#include "converter/formats/gif_screen.h"
#include "converter/formats/jpeg_header_gaps.h"
#include "converter/pixels/placed_rows.h"
#include "tests/support/read_at_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace converter;
using Bytes = std::vector<std::uint8_t>;

using test_support::FromMemory;

// The left operand comes in by value, so a chain such as kStart + kApp0 + kScan grows one
// temporary and leaves the shared constants as they were.
Bytes operator+(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The std::string gives the length, so no terminating zero is added. A literal with a zero inside
// would end there on its way into the string, which is why zero bytes are joined on as Bytes{0}.
Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// ---- JPEG
// -----------------------------------------------------------------------------------------

Bytes Segment(std::uint8_t marker, std::size_t dataBytes) {
    // A JPEG segment's length counts its own two bytes but not the marker. Segment(0xe0, 14)
    // therefore writes ff e0 00 10 and then 14 bytes, 18 in all.
    const std::size_t length = dataBytes + 2;
    Bytes bytes{0xff, marker, static_cast<std::uint8_t>(length >> 8),
                static_cast<std::uint8_t>(length)};
    // The filler must not be 0xff, or the segment's data would itself seem to hold markers.
    bytes.resize(bytes.size() + dataBytes, 0x11);
    return bytes;
}

// These constants are built at start-up in the order they stand here. Their sizes matter to the
// tests that patch or cut a file by offset: 2, 18, 69, 19 and 31 bytes, then 23 for the scan, 162
// together.
const Bytes kStart{0xff, 0xd8};
const Bytes kApp0 = Segment(0xe0, 14);
const Bytes kQuantisation = Segment(0xdb, 65);
const Bytes kFrame = Segment(0xc0, 15);
const Bytes kHuffman = Segment(0xc4, 27);
// The scan's header, then compressed data with a stuffed 0xFF and a restart marker, and the end.
const Bytes kScan = Segment(0xda, 10) + Bytes{0x12, 0xff, 0x00, 0x34, 0xff, 0xd0, 0x56, 0xff, 0xd9};
// The space after \x01 ends the escape. With "bytes" directly behind it, the b would be read as
// another hex digit. The twelve bytes hold no 0xff, so nothing in them can pass for a marker.
const Bytes kStray = Text("stray\x01 bytes");

// The file the pieces make.
Bytes Spliced(const Bytes& file, const std::vector<BytePiece>& pieces) {
    // Joining the pieces lets the tests compare bytes alone, so it doesn't matter where one piece
    // ends and the next begins. Offsets count from the start of the original file, and a piece
    // must lie wholly inside it, since the iterators are not checked.
    Bytes result;
    for (const BytePiece& piece : pieces) {
        result.insert(result.end(), file.begin() + static_cast<std::ptrdiff_t>(piece.offset),
                      file.begin() + static_cast<std::ptrdiff_t>(piece.offset + piece.length));
    }
    return result;
}

TEST(ConverterScreens, StrayBytesBetweenJpegHeaderSegmentsAreLeftOut) {
    const Bytes clean = kStart + kApp0 + kQuantisation + kFrame + kHuffman + kScan;
    // An Adobe segment whose length counts only its name: the rest of it is stray.
    const Bytes shortApp14 =
        Bytes{0xff, 0xee, 0x00, 0x08} + Text("Adobe") + Bytes{0, 0, 100, 0, 0, 0, 0, 1};
    // A length of 8 covers its own two bytes, the five of the name and one zero. That first zero
    // stays with the segment, and the other seven bytes of shortApp14, from the second zero to the
    // 1, are the stray ones.
    const Bytes app14 = Bytes{0xff, 0xee, 0x00, 0x08} + Text("Adobe") + Bytes{0};
    // Each case pairs a file with the bytes expected once its gaps are gone. In the fill case only
    // the 7 goes: the two 0xff run on into the 0xff that opens the quantisation table's marker.
    const struct {
        const char* name;
        Bytes file;
        Bytes without;
    } cases[] = {
        {"after an APP segment",
         kStart + kApp0 + kStray + Segment(0xe1, 8) + kQuantisation + kFrame + kHuffman + kScan,
         kStart + kApp0 + Segment(0xe1, 8) + kQuantisation + kFrame + kHuffman + kScan},
        {"before the quantisation table",
         kStart + kApp0 + kStray + kQuantisation + kFrame + kHuffman + kScan, clean},
        {"before the Huffman table",
         kStart + kApp0 + kQuantisation + kFrame + kStray + kHuffman + kScan, clean},
        {"an APP14 segment cut short",
         kStart + kApp0 + shortApp14 + kQuantisation + kFrame + kHuffman + kScan,
         kStart + kApp0 + app14 + kQuantisation + kFrame + kHuffman + kScan},
        {"before the scan, twice",
         kStart + kStray + kApp0 + kQuantisation + kFrame + kHuffman + kStray + kScan, clean},
        // A stuffed zero is no marker: stray too. Fill bytes before a marker are no stray bytes.
        {"with a stuffed zero",
         kStart + kApp0 + Bytes{1, 0xff, 0x00, 2} + kQuantisation + kFrame + kHuffman + kScan,
         clean},
        {"fill bytes kept",
         kStart + kApp0 + Bytes{7, 0xff, 0xff} + kQuantisation + kFrame + kHuffman + kScan,
         kStart + kApp0 + Bytes{0xff, 0xff} + kQuantisation + kFrame + kHuffman + kScan},
    };
    for (const auto& [name, file, without] : cases) {
        // The result is tested before it is dereferenced. A failed ASSERT leaves the whole test,
        // so the cases after it don't run.
        const auto pieces = JpegWithoutHeaderGaps(FromMemory(file), file.size());
        ASSERT_TRUE(pieces.has_value()) << name;
        EXPECT_EQ(Spliced(file, *pieces), without) << name;
    }
}

TEST(ConverterScreens, JpegsLeftToLibjpegAsTheyAre) {
    const Bytes clean = kStart + kApp0 + kQuantisation + kFrame + kHuffman + kScan;
    Bytes longLength = clean;
    // Offsets 0 and 1 hold the start marker, 2 and 3 APP0's marker, 4 and 5 its length, high byte
    // first. The length becomes 0x00f0, so the segment would end at 4 + 240 = 244 in a file of 162
    // bytes.
    longLength[5] = 0xf0; // APP0's length reaches past the file
    Bytes shortLength = clean;
    // The smallest valid length is 2. Taking the two length bytes from 1 would leave less than
    // nothing for the data.
    shortLength[4] = 0;
    shortLength[5] = 1;
    Bytes manyGaps = kStart;
    // A comment segment follows each run of stray bytes, so these are seventeen separate gaps and
    // not one long one.
    for (int i = 0; i < 17; ++i) {
        manyGaps = manyGaps + kStray + Segment(0xfe, 3);
    }
    manyGaps = manyGaps + kQuantisation + kFrame + kHuffman + kScan;
    // None of these gives pieces, whether the header has no gap or can't be followed. The cut at
    // 30 bytes falls ten bytes into the quantisation segment, as the start marker and APP0 take
    // the first 20.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"clean", clean},
        // Stray bytes in the compressed data are libjpeg's to find, and to fail.
        {"stray bytes in the scan", kStart + kApp0 + kQuantisation + kFrame + kHuffman +
                                        Segment(0xda, 10) + kStray + Bytes{0xff, 0xd9}},
        {"cut in the header", Bytes(clean.begin(), clean.begin() + 30)},
        {"cut in stray bytes", kStart + kApp0 + kStray},
        {"a length past the end", longLength},
        {"a length below its own two bytes", shortLength},
        {"a restart marker in the header",
         kStart + kApp0 + Bytes{0xff, 0xd3} + kQuantisation + kFrame + kHuffman + kScan},
        {"the end before a scan", kStart + kApp0 + kStray + Bytes{0xff, 0xd9}},
        {"more gaps than a header has", manyGaps},
        {"no JPEG", Text("GIF89a stray")},
        {"empty", Bytes{}},
    };
    for (const auto& [name, file] : cases) {
        EXPECT_FALSE(JpegWithoutHeaderGaps(FromMemory(file), file.size()).has_value()) << name;
    }
}

// ---- GIF
// ------------------------------------------------------------------------------------------

Bytes Little16(int value) {
    // GIF stores the low byte first, unlike the JPEG lengths above: 300 is 0x012c and becomes 2c
    // 01.
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

// A GIF's header, screen and global colour table of `colours` entries (none for 0; entry i is
// (i, 2i, 3i)), an extension before the image, and its image descriptor with a little LZW data.
Bytes Gif(int width, int height, int colours, int background, int left, int top, int imageWidth,
          int imageHeight) {
    // A GIF gives its colour count as a power of two, 2 << sizeBits. For 16 colours the loop stops
    // at 3, and the flags become 0x83. Other counts round up, 5 to 8, and 256 is the most the
    // three bits can hold.
    int sizeBits = 0;
    while (colours > 0 && (2 << sizeBits) < colours) {
        ++sizeBits;
    }
    const std::uint8_t flags = colours > 0 ? static_cast<std::uint8_t>(0x80 | sizeBits) : 0;
    Bytes bytes = Text("GIF89a") + Little16(width) + Little16(height) +
                  Bytes{flags, static_cast<std::uint8_t>(background), 0};
    // The loop runs to the size the flags declare, not to `colours`, so that the blocks after the
    // table start where a reader expects them.
    for (int i = 0; colours > 0 && i < (2 << sizeBits); ++i) {
        bytes = bytes + Bytes{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(2 * i),
                              static_cast<std::uint8_t>(3 * i)};
    }
    // A graphic control extension and a comment of two data blocks.
    bytes = bytes + Bytes{0x21, 0xf9, 4, 0, 0, 0, 0, 0} +
            Bytes{0x21, 0xfe, 3, 'a', 'b', 'c', 1, 'd', 0};
    // The descriptor is 0x2c, four 16-bit numbers and a flags byte of 0, meaning no colour table
    // of its own. Then come the LZW code size, one block of two bytes, its terminator and the
    // trailer 0x3b.
    return bytes + Bytes{0x2c} + Little16(left) + Little16(top) + Little16(imageWidth) +
           Little16(imageHeight) + Bytes{0, 2, 2, 0x4c, 0x01, 0, 0x3b};
}

TEST(ConverterScreens, GifScreenAndFirstImagePlace) {
    const Bytes placed = Gif(300, 200, 16, 5, 40, 30, 100, 50);
    const auto screen = ReadGifScreen(FromMemory(placed));
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->width, 300);
    EXPECT_EQ(screen->height, 200);
    EXPECT_EQ(screen->imageLeft, 40);
    EXPECT_EQ(screen->imageTop, 30);
    EXPECT_EQ(screen->imageWidth, 100);
    EXPECT_EQ(screen->imageHeight, 50);
    ASSERT_TRUE(screen->background.has_value());
    EXPECT_EQ(*screen->background, (Rgb{5, 10, 15}));

    // Without a global colour table, and with an index beyond it: no background colour.
    const auto noTable = ReadGifScreen(FromMemory(Gif(300, 200, 0, 5, 40, 30, 100, 50)));
    ASSERT_TRUE(noTable.has_value());
    EXPECT_FALSE(noTable->background.has_value());
    EXPECT_EQ(noTable->imageLeft, 40);
    // Index 200 in a table of four loses only the colour; the screen itself is still read.
    const auto beyond = ReadGifScreen(FromMemory(Gif(300, 200, 4, 200, 0, 0, 300, 200)));
    ASSERT_TRUE(beyond.has_value());
    EXPECT_FALSE(beyond->background.has_value());

    // Anything that ends before the first image tells nothing.
    for (std::size_t length = 0; length < placed.size() - 8; ++length) {
        const Bytes cut(placed.begin(), placed.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(ReadGifScreen(FromMemory(cut)).has_value()) << length;
    }
    Bytes notGif = placed;
    // This turns "GIF89a" into "GIF99a", so the rest of the file is intact and only the version is
    // wrong.
    notGif[3] = '9';
    EXPECT_FALSE(ReadGifScreen(FromMemory(notGif)).has_value());
}

TEST(ConverterScreens, FirstImagePlacedOnItsScreenOrShownAlone) {
    const auto screenOf = [](int width, int height, int left, int top, int imageWidth,
                             int imageHeight) {
        GifScreen screen;
        screen.width = width;
        screen.height = height;
        screen.imageLeft = left;
        screen.imageTop = top;
        screen.imageWidth = imageWidth;
        screen.imageHeight = imageHeight;
        screen.background = Rgb{1, 2, 3};
        return screen;
    };
    // The GDAL size is given apart from the screen's own image size because the two must agree:
    // 100 x 49 against 100 x 50 yields no canvas. Positions are expected uncut, so an image at 250
    // with width 100 keeps imageX 250 on a screen of 300.
    const struct {
        const char* name;
        GifScreen screen;
        int gdalWidth;
        int gdalHeight;
        std::optional<GifCanvas> canvas;
    } cases[] = {
        {"fills its screen", screenOf(100, 50, 0, 0, 100, 50), 100, 50, std::nullopt},
        {"placed", screenOf(300, 200, 40, 30, 100, 50), 100, 50,
         GifCanvas{300, 200, 40, 30, {1, 2, 3}}},
        {"smaller, at the corner", screenOf(300, 200, 0, 0, 100, 50), 100, 50,
         GifCanvas{300, 200, 0, 0, {1, 2, 3}}},
        // Partly outside: cut at the screen's edge, as viewers do.
        {"partly outside", screenOf(300, 200, 250, 180, 100, 50), 100, 50,
         GifCanvas{300, 200, 250, 180, {1, 2, 3}}},
        {"wholly outside", screenOf(300, 200, 5000, 0, 100, 50), 100, 50,
         GifCanvas{300, 200, 5000, 0, {1, 2, 3}}},
        // A screen smaller than its image: browsers show the image.
        {"wider than its screen", screenOf(80, 200, 10, 10, 100, 50), 100, 50, std::nullopt},
        {"taller than its screen", screenOf(300, 40, 0, 0, 100, 50), 100, 50, std::nullopt},
        {"a screen of nothing", screenOf(0, 0, 0, 0, 100, 50), 100, 50, std::nullopt},
        {"another size than GDAL read", screenOf(300, 200, 40, 30, 100, 50), 100, 49, std::nullopt},
    };
    for (const auto& [name, screen, width, height, canvas] : cases) {
        const auto placed = PlaceFirstImage(screen, width, height);
        // Once this holds, a placed image implies an expected canvas, so canvas-> below is valid.
        ASSERT_EQ(placed.has_value(), canvas.has_value()) << name;
        if (placed) {
            EXPECT_EQ(placed->width, canvas->width) << name;
            EXPECT_EQ(placed->height, canvas->height) << name;
            EXPECT_EQ(placed->imageX, canvas->imageX) << name;
            EXPECT_EQ(placed->imageY, canvas->imageY) << name;
            EXPECT_EQ(placed->background, canvas->background) << name;
        }
    }
    GifScreen noColour = screenOf(300, 200, 40, 30, 100, 50);
    noColour.background.reset();
    // A screen without a background colour falls back to white.
    EXPECT_EQ(PlaceFirstImage(noColour, 100, 50)->background, (Rgb{255, 255, 255}));
}

TEST(ConverterScreens, BackgroundColourFindsItsPaletteEntry) {
    const std::vector<Rgb> small{{0, 0, 0}, {9, 9, 9}, {255, 255, 255}};
    std::vector<Rgb> full;
    // The entries differ in red alone, so a colour's nearest entry can be told from its red: (200,
    // 3, 1) goes to entry 200. With all 256 taken, the palette must keep its size.
    for (int i = 0; i < 256; ++i) {
        full.push_back({static_cast<std::uint8_t>(i), 0, 0});
    }
    const struct {
        const char* name;
        std::vector<Rgb> palette;
        Rgb colour;
        int entry;
        std::size_t entries;
    } cases[] = {
        {"its own entry", small, {9, 9, 9}, 1, 3},
        {"added", small, {1, 2, 3}, 3, 4},
        {"nearest in a full palette", full, {200, 3, 1}, 200, 256},
        {"the first of equals", full, {0, 0, 0}, 0, 256},
    };
    // Each case is copied, not bound by reference, because PaletteEntryFor may append to the
    // palette it is given. The size check afterwards looks at that changed copy: (1, 2, 3) becomes
    // entry 3 and the size 4.
    for (auto [name, palette, colour, entry, entries] : cases) {
        EXPECT_EQ(PaletteEntryFor(palette, colour), entry) << name;
        EXPECT_EQ(palette.size(), entries) << name;
    }
}

// Rows of a small image whose pixel (x, y) is 10 * y + x + 1, counting what is read.
class NumberedRows : public RowSource {
  public:
    NumberedRows(int width, int height) : width_(width), height_(height) {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    int Samples() const override { return 1; }
    int PreferredRows() const override { return 1; }
    void Read(int firstRow, int rows, std::span<std::uint8_t> out) override {
        // A failed ASSERT returns from Read only, not from the test that called it. The checks
        // hold the caller to rows inside the image and a buffer of exactly that many rows.
        ASSERT_GE(firstRow, 0);
        ASSERT_LE(firstRow + rows, height_);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(rows * width_));
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < width_; ++x) {
                out[static_cast<std::size_t>(y * width_ + x)] =
                    static_cast<std::uint8_t>(10 * (firstRow + y) + x + 1);
            }
        }
        // Rows are counted, not calls, so the total doesn't depend on how reads are split into
        // bands.
        rowsRead += rows;
    }
    int rowsRead = 0;

  private:
    int width_;
    int height_;
};

std::vector<std::string> CanvasOf(int width, int height, int x, int y, int rowsPerRead) {
    // The 3 x 2 image holds 1, 2, 3 and 11, 12, 13, so the background 0xee can't be mistaken for a
    // pixel.
    PlacedRows placed(std::make_unique<NumberedRows>(3, 2), width, height, x, y, 0xee);
    std::vector<std::string> lines;
    for (int row = 0; row < height; row += rowsPerRead) {
        const int count = std::min(rowsPerRead, height - row);
        // The buffer starts at 0, which is neither background nor a pixel value. A place that Read
        // left unwritten would show as "0" and fail the comparison.
        std::vector<std::uint8_t> out(static_cast<std::size_t>(count * width), 0);
        placed.Read(row, count, out);
        for (int r = 0; r < count; ++r) {
            std::string line;
            for (int c = 0; c < width; ++c) {
                const int value = out[static_cast<std::size_t>(r * width + c)];
                line += value == 0xee ? "." : std::to_string(value);
            }
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(ConverterScreens, PlacedRowsShowTheImageAtItsPlace) {
    using Lines = std::vector<std::string>;
    // The band of three rows takes in the empty row above the image and both image rows, and the
    // last read is a single row. The outcome must match reading row by row.
    EXPECT_EQ(CanvasOf(5, 4, 1, 1, 3), CanvasOf(5, 4, 1, 1, 1));
    EXPECT_EQ(CanvasOf(5, 4, 1, 1, 1), (Lines{".....", ".123.", ".111213.", "....."}));
    // Cut at the right and bottom edges, in reads of any band of rows.
    EXPECT_EQ(CanvasOf(4, 2, 2, 1, 2), (Lines{"....", "..12"}));
    EXPECT_EQ(CanvasOf(4, 3, 5, 0, 1), (Lines{"....", "....", "...."}));
    EXPECT_EQ(CanvasOf(3, 2, 0, 0, 2), (Lines{"123", "111213"}));
}

TEST(ConverterScreens, PlacedRowsHoldNoCanvasOfTheirOwn) {
    // A screen of 65535 x 65535 over an image of 3 x 2: a band of rows at a time, and only the
    // image's rows read.
    auto image = std::make_unique<NumberedRows>(3, 2);
    // The pointer is taken before the move, as `image` is empty afterwards. It stays valid as long
    // as `placed` keeps the source.
    NumberedRows* counted = image.get();
    PlacedRows placed(std::move(image), 65535, 65535, 7, 65534, 0);
    const int band = placed.PreferredRows();
    // 8 MiB over rows of 65535 bytes allows at most 128 rows a band.
    EXPECT_LE(static_cast<std::size_t>(band) * 65535u, 8u << 20);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(band) * 65535u);
    placed.Read(0, band, out);
    EXPECT_EQ(counted->rowsRead, 0);
    // The screen's last row, 65534, is the image's row 0. Its row 1 would lie at 65535, below the
    // screen, so the count must be 1 and not 2.
    placed.Read(65535 - 1, 1, std::span(out).first(65535));
    EXPECT_EQ(counted->rowsRead, 1);
    // Column 7 is the image's left edge and holds its pixel (0, 0), which is 1. Column 6, just
    // before it, is background.
    EXPECT_EQ(out[7], 1);
    EXPECT_EQ(out[6], 0);
}

} // namespace
