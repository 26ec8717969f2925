#pragma once
// BMP headers. GDAL's library reads BMPs with the classic header (and tells when one is cut
// short); those with the newer V4 or V5 header, as screenshots and some editors save them, it
// refuses, so their header and rows are read here.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace converter {

struct BmpHeader {
    std::uint32_t dataOffset = 0;
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    // Red, green and blue masks of 16 and 32-bit pixels (the defaults where the header names
    // none).
    std::array<std::uint32_t, 3> masks{};
};

// Enough bytes for the file header and the largest info header.
inline constexpr std::size_t kBmpHeaderBytes = 14 + 124;

// The header of a file that starts with "BM"; nothing for any other file.
std::optional<BmpHeader> ParseBmpHeader(std::span<const std::uint8_t> start);

enum class BmpReader {
    Gdal,
    Own,
    Refused,
};

struct BmpPlan {
    BmpReader reader = BmpReader::Gdal;
    bool palette = false;
    std::string refusal;
};

BmpPlan PlanBmp(const BmpHeader& header);

// The stored rows are padded to four bytes.
std::uint64_t BmpRowBytes(const BmpHeader& header);
std::uint32_t BmpShownHeight(const BmpHeader& header);
// Rows are stored bottom-up, unless the height is negative.
std::uint64_t BmpRowOffset(const BmpHeader& header, std::uint32_t shownRow);
// Where the pixels of an uncompressed BMP end: a file shorter than that is cut.
std::uint64_t BmpPixelsEnd(const BmpHeader& header);
bool IsUncompressedBmp(const BmpHeader& header);

// Palette entries (red, green, blue): how many and where they lie.
std::uint32_t BmpPaletteEntries(const BmpHeader& header);
inline std::uint64_t BmpPaletteOffset(const BmpHeader& header) {
    return 14 + std::uint64_t{header.headerSize};
}

// Decodes one stored row: palette indices for palette BMPs, else red, green, blue bytes.
void DecodeBmpRow(const BmpHeader& header, std::span<const std::uint8_t> stored,
                  std::span<std::uint8_t> out);

} // namespace converter
