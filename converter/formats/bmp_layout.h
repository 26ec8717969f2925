#pragma once
// What a BMP's headers say, for every header kind BMP files have: OS/2 1.x (12 bytes), OS/2 2.x
// (16 to 64 bytes), Windows' classic one (40 bytes, with its masks after it), the 52 and 56-byte
// ones, V4 and V5. Checked against the file's size, so that a reader of the pixels finds them
// where they are, and nothing is sized from a header's word alone.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "converter/formats/byte_reader.h"

namespace converter {

// A BMP that does not convert; what() is the whole reason in words, for the user.
class BmpRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class BmpContent {
    Palette, // indices into the palette, of 1, 2, 4 or 8 bits, RLE4 or RLE8 among them
    Rgb,     // 16, 24 or 32 bits
    Jpeg,    // a JPEG file inside
    Png,     // a PNG file inside
};

struct BmpLayout {
    BmpContent content = BmpContent::Rgb;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Rows stored from the top, not from the bottom.
    bool topDown = false;
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    // Red, green and blue masks of 16 and 32-bit pixels.
    std::array<std::uint32_t, 3> masks{};
    // Where the pixels (or the JPEG or PNG inside) start, and how many bytes they may take.
    std::uint64_t pixelOffset = 0;
    std::uint64_t pixelBytes = 0;
    // Red, green, blue of each of the 1 << bits indices of a palette image; the indices past the
    // entries the file gives are black.
    std::vector<std::uint8_t> palette;
    // A V5 header's embedded ICC profile, where it lies in the file: 0 bytes for none, and for
    // one that would reach past the end of the file or is larger than any real profile.
    std::uint64_t profileOffset = 0;
    std::uint32_t profileBytes = 0;
};

inline constexpr std::uint32_t kBmpRle8 = 1;
inline constexpr std::uint32_t kBmpRle4 = 2;

inline bool IsRleBmp(const BmpLayout& layout) {
    return layout.compression == kBmpRle8 || layout.compression == kBmpRle4;
}

// The stored rows of an uncompressed BMP are padded to four bytes.
std::uint64_t BmpRowBytes(const BmpLayout& layout);

// The layout of a file that starts with "BM"; nothing for any other file. Throws BmpRefused.
std::optional<BmpLayout> ReadBmpLayout(const ReadAt& read, std::uint64_t fileSize);

} // namespace converter
