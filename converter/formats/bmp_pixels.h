#pragma once
// A BMP's pixels as rows from the top: palette indices for palette images, red, green and blue
// bytes for the others. Plain C++ on a ReadAt, so that it is tested natively and fuzzed; the
// program hands the rows to the TIF writer.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "converter/formats/bmp_layout.h"
#include "converter/formats/bmp_rle.h"
#include "converter/formats/byte_reader.h"

namespace converter {

class BmpPixels {
  public:
    // For a palette or RGB layout (not a JPEG or PNG inside). An RLE stream is checked whole
    // here. Throws BmpRefused.
    BmpPixels(const BmpLayout& layout, ReadAt read);

    std::uint32_t Width() const { return layout_.width; }
    std::uint32_t Height() const { return layout_.height; }
    int Samples() const { return layout_.content == BmpContent::Palette ? 1 : 3; }
    // Rows a read takes at most, as one read of the file for uncompressed rows.
    std::uint32_t PreferredRows() const;
    // Fills rows firstRow.. (from the top); out holds rows * Width() * Samples() bytes. Throws
    // BmpRefused.
    void Read(std::uint32_t firstRow, std::uint32_t rows, std::span<std::uint8_t> out);

  private:
    std::uint32_t StoredRow(std::uint32_t shownRow) const {
        return layout_.topDown ? shownRow : layout_.height - 1 - shownRow;
    }
    void DecodeStored(std::span<const std::uint8_t> stored, std::span<std::uint8_t> out) const;

    BmpLayout layout_;
    ReadAt read_;
    std::unique_ptr<BmpRle> rle_;
    std::vector<std::uint8_t> stored_;
    // For each 16 or 32-bit colour mask, its shift and the 8-bit value of each of its values
    // (when it is narrow enough for a table).
    struct Channel {
        std::uint32_t mask = 0;
        int shift = 0;
        std::uint32_t highest = 0;
        std::vector<std::uint8_t> scaled;
    };
    std::array<Channel, 3> channels_{};
};

// Decodes a whole BMP from its bytes without GDAL, each row from the top handed to onRow, for a
// fuzzer; rows are decoded only for images of at most pixelLimit pixels (an RLE stream is checked
// whatever the size). The layout, or nothing for a file that is no BMP. Throws BmpRefused.
std::optional<BmpLayout>
DecodeBmp(const ReadAt& read, std::uint64_t fileSize, std::uint64_t pixelLimit,
          const std::function<void(std::span<const std::uint8_t> row)>& onRow);

} // namespace converter
