/*
 * Parses a BMP's header from its first bytes, decides who reads the file, and does the arithmetic
 * and decoding for rows read here. ParseBmpHeader only collects fields; PlanBmp judges them, so
 * the row functions rely on a header it gave to BmpReader::Own. A reader then takes each shown
 * row's place from BmpRowOffset and its length from BmpRowBytes, and passes the stored bytes to
 * DecodeBmpRow. BmpPixelsEnd and IsUncompressedBmp also serve headers PlanBmp leaves to GDAL,
 * whose sizes have not been limited.
 */
#include "converter/formats/bmp_header.h"

#include <bit>
#include <cmath>

#include "converter/formats/byte_reader.h"

namespace converter {
namespace {

constexpr std::uint32_t kPlainRows = 0;      // BI_RGB
constexpr std::uint32_t kBitFields = 3;      // BI_BITFIELDS
constexpr std::uint32_t kAlphaBitFields = 6; // BI_ALPHABITFIELDS
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kV5HeaderSize = 124;
// Larger than any BMP a program writes, small enough that no row or offset overflows.
constexpr std::int32_t kLargestSide = 1 << 20;

// Moves the channel down to bit 0 and stretches its range to 0..255. With mask 0x03E0 the shift is
// 5 and the highest value 31, so a stored 16 becomes 16 * 255 / 31, rounded to 132. An empty mask
// gives 0 before the shift, which would otherwise be by 32 bits and undefined.
std::uint8_t MaskedChannel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const std::uint32_t highest = mask >> shift;
    const std::uint32_t value = (pixel & mask) >> shift;
    if (highest == 255) {
        return static_cast<std::uint8_t>(value);
    }
    return static_cast<std::uint8_t>(std::lround(value * 255.0 / highest));
}

// A run moved down to bit 0 is all ones, so adding 1 leaves no common bit: 0x1F & 0x20 is 0, but
// 0xF0F & 0xF10 is not. MaskedChannel needs this, as it takes the shifted mask for the channel's
// highest value.
bool MasksAreUsable(const BmpHeader& header) {
    for (const std::uint32_t mask : header.masks) {
        if (mask == 0) {
            continue;
        }
        // One run of bits, inside the pixel.
        const std::uint32_t run = mask >> std::countr_zero(mask);
        if ((run & (run + 1)) != 0 || (header.bits == 16 && mask > 0xFFFF)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<BmpHeader> ParseBmpHeader(std::span<const std::uint8_t> start) {
    // The fields below reach up to byte 50, so this one length check covers their reads.
    if (start.size() < 14 + 40 || start[0] != 'B' || start[1] != 'M') {
        return std::nullopt;
    }
    BmpHeader header;
    header.dataOffset = Read32(start, 10, false);
    header.headerSize = Read32(start, 14, false);
    if (header.headerSize < 40) {
        // The old OS/2 header: GDAL reads it.
        return header;
    }
    header.width = static_cast<std::int32_t>(Read32(start, 18, false));
    header.height = static_cast<std::int32_t>(Read32(start, 22, false));
    header.bits = Read16(start, 28, false);
    header.compression = Read32(start, 30, false);
    header.coloursUsed = Read32(start, 46, false);
    // The masks lie at byte 54 both after a classic header and inside a V4 or V5 one. If the start
    // is too short for them they stay 0.
    if (header.compression == kBitFields || header.compression == kAlphaBitFields ||
        header.headerSize >= kV4HeaderSize) {
        if (start.size() >= 66) {
            header.masks = {Read32(start, 54, false), Read32(start, 58, false),
                            Read32(start, 62, false)};
        }
    }
    // Plain rows have fixed layouts, 5 bits a channel or 8, which replace whatever masks a newer
    // header carried.
    if (header.compression == kPlainRows) {
        if (header.bits == 16) {
            header.masks = {0x7C00, 0x03E0, 0x001F};
        } else if (header.bits == 32) {
            header.masks = {0xFF0000, 0x00FF00, 0x0000FF};
        }
    }
    return header;
}

BmpPlan PlanBmp(const BmpHeader& header) {
    // Only these two exact sizes are read here; any other header goes to GDAL unchecked.
    if (header.headerSize != kV4HeaderSize && header.headerSize != kV5HeaderSize) {
        return {BmpReader::Gdal, false, {}};
    }
    const auto refused = [](std::string reason) {
        return BmpPlan{BmpReader::Refused, false, std::move(reason)};
    };
    // Limiting both sides here keeps the later row sizes and offsets far inside 64 bits.
    if (header.width < 1 || header.height == 0 || header.width > kLargestSide ||
        header.height > kLargestSide || header.height < -kLargestSide) {
        return refused("its header names no usable image size");
    }
    const bool masked = header.compression == kBitFields || header.compression == kAlphaBitFields;
    switch (header.bits) {
    case 1:
    case 4:
    case 8:
        if (header.compression != kPlainRows) {
            return refused(
                "its rows are compressed (RLE), which this BMP kind does not allow here");
        }
        // The palette must end where the pixels start or earlier: a V5 header with 256 entries
        // needs a data offset of at least 14 + 124 + 1024 = 1162.
        if (BmpPaletteOffset(header) + 4ull * BmpPaletteEntries(header) > header.dataOffset) {
            return refused("its palette overlaps its pixels");
        }
        return {BmpReader::Own, true, {}};
    case 16:
    case 32:
        if (header.compression != kPlainRows && !masked) {
            return refused("its pixels are compressed in a way BMP readers rarely know");
        }
        if (!MasksAreUsable(header)) {
            return refused("its colour masks are not runs of bits");
        }
        return {BmpReader::Own, false, {}};
    case 24:
        if (header.compression != kPlainRows) {
            return refused("its pixels are compressed in a way BMP readers rarely know");
        }
        return {BmpReader::Own, false, {}};
    default:
        return refused("its pixels have " + std::to_string(header.bits) + " bits");
    }
}

// Rounds the row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 3 words or 12
// bytes. The width must be positive, as a negative one would turn into a huge unsigned number.
std::uint64_t BmpRowBytes(const BmpHeader& header) {
    const std::uint64_t bits = static_cast<std::uint64_t>(header.width) * header.bits;
    return (bits + 31) / 32 * 4;
}

std::uint32_t BmpShownHeight(const BmpHeader& header) {
    // Widened before negating, because the lowest 32-bit height has no positive counterpart in 32
    // bits.
    return header.height < 0 ? static_cast<std::uint32_t>(-static_cast<std::int64_t>(header.height))
                             : static_cast<std::uint32_t>(header.height);
}

// With height 10, shown row 0 is stored row 9; with height -10 it is stored row 0. The shown row
// must be below BmpShownHeight, or the subtraction wraps around.
std::uint64_t BmpRowOffset(const BmpHeader& header, std::uint32_t shownRow) {
    const std::uint32_t storedRow =
        header.height > 0 ? BmpShownHeight(header) - 1 - shownRow : shownRow;
    return header.dataOffset + storedRow * BmpRowBytes(header);
}

// The division tests for overflow before multiplying, and the highest 64-bit value stands for an
// end that does not fit. Check IsUncompressedBmp first: it ensures the positive width this needs.
std::uint64_t BmpPixelsEnd(const BmpHeader& header) {
    const std::uint64_t rows = BmpShownHeight(header);
    const std::uint64_t rowBytes = BmpRowBytes(header);
    // A header may name any size; one beyond every file is no overflow but a file too short.
    if (rows != 0 && rowBytes > (UINT64_MAX - header.dataOffset) / rows) {
        return UINT64_MAX;
    }
    return header.dataOffset + rows * rowBytes;
}

bool IsUncompressedBmp(const BmpHeader& header) {
    return header.headerSize >= 40 && header.width > 0 &&
           (header.compression == kPlainRows || header.compression == kBitFields ||
            header.compression == kAlphaBitFields);
}

std::uint32_t BmpPaletteEntries(const BmpHeader& header) {
    if (header.bits > 8) {
        return 0;
    }
    const std::uint32_t most = 1u << header.bits;
    // A count of 0 means the full palette, and one above what the pixels can index is cut to it.
    return header.coloursUsed == 0 || header.coloursUsed > most ? most : header.coloursUsed;
}

// Stored must hold the whole row, and out one byte a pixel for palette BMPs or three for the
// others.
void DecodeBmpRow(const BmpHeader& header, std::span<const std::uint8_t> stored,
                  std::span<std::uint8_t> out) {
    const auto width = static_cast<std::size_t>(header.width);
    switch (header.bits) {
    case 1:
    case 4:
    case 8: {
        const std::uint32_t perByte = 8 / header.bits;
        const std::uint32_t lowBits = (1u << header.bits) - 1;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t byte = stored[x / perByte];
            const auto place = static_cast<std::uint32_t>(x % perByte);
            // The leftmost pixel sits in the highest bits: with 4 bits, pixel 0 is shifted by 4
            // and pixel 1 by 0.
            const std::uint32_t shift = 8 - header.bits * (place + 1);
            out[x] = static_cast<std::uint8_t>((byte >> shift) & lowBits);
        }
        break;
    }
    case 24:
        for (std::size_t x = 0; x < width; ++x) {
            // The file stores blue first, so the outer two bytes change places.
            out[3 * x] = stored[3 * x + 2];
            out[3 * x + 1] = stored[3 * x + 1];
            out[3 * x + 2] = stored[3 * x];
        }
        break;
    default: {
        const std::size_t bytes = header.bits / 8;
        for (std::size_t x = 0; x < width; ++x) {
            // Bits outside the three masks, such as alpha, are dropped.
            const std::uint32_t pixel =
                bytes == 2 ? Read16(stored, bytes * x, false) : Read32(stored, bytes * x, false);
            for (std::size_t c = 0; c < 3; ++c) {
                out[3 * x + c] = MaskedChannel(pixel, header.masks[c]);
            }
        }
        break;
    }
    }
}

} // namespace converter
