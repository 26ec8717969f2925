#include "converter/formats/rik_blocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "converter/formats/windowed_bytes.h"

namespace converter {
namespace {

constexpr std::size_t kPaletteBytes = 768;
// GDAL's RIK driver takes blocks of 10 to 2000 pixels a side.
constexpr std::uint32_t kSmallestBlockSide = 10;
constexpr std::uint32_t kLargestBlockSide = 2000;
constexpr std::uint32_t kMostBlocks = 1u << 20;

// Reads the little-endian fields of the header one after another.
class Fields {
  public:
    Fields(const ReadAt& read, std::uint64_t at) : read_(read), at_(at) {}

    bool Skip(std::uint64_t bytes) {
        at_ += bytes;
        return true;
    }
    std::optional<std::uint32_t> U8() { return Number(1); }
    std::optional<std::uint32_t> U16() { return Number(2); }
    std::optional<std::uint32_t> U32() { return Number(4); }
    std::optional<double> F32() {
        const auto bits = U32();
        if (!bits) {
            return std::nullopt;
        }
        float value = 0;
        std::memcpy(&value, &*bits, sizeof value);
        return value;
    }
    std::optional<double> F64() {
        std::array<std::uint8_t, 8> bytes{};
        if (!read_(at_, bytes)) {
            return std::nullopt;
        }
        at_ += 8;
        const std::uint64_t bits = Read64(bytes, 0, false);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A string of its length in two bytes and its characters.
    bool SkipString() {
        const auto length = U16();
        return length && Skip(*length);
    }
    std::uint64_t At() const { return at_; }

  private:
    std::optional<std::uint32_t> Number(std::size_t size) {
        std::array<std::uint8_t, 4> bytes{};
        if (!read_(at_, std::span(bytes).first(size))) {
            return std::nullopt;
        }
        at_ += size;
        std::uint32_t value = 0;
        for (std::size_t i = size; i-- > 0;) {
            value = (value << 8) | bytes[i];
        }
        return value;
    }

    const ReadAt& read_;
    std::uint64_t at_;
};

struct RikLayout {
    std::uint32_t blockWidth = 0;
    std::uint32_t blockHeight = 0;
    std::uint32_t horizontalBlocks = 0;
    std::uint32_t verticalBlocks = 0;
    std::uint32_t options = 0;
    bool rik3 = false;
};

// The header as GDAL's RIK driver reads it: RIK3 with its bounds as text, or the older binary
// headers, whose bounds below 4,000,000 are offset and whose row count may be left to the bounds.
std::optional<RikLayout> ReadLayout(Fields& fields, bool rik3) {
    RikLayout layout;
    layout.rik3 = rik3;
    if (!fields.SkipString()) {
        return std::nullopt;
    }
    if (rik3) {
        // Projection, an unknown string, north and west as text; scale and metres per pixel.
        for (int i = 0; i < 4; ++i) {
            if (!fields.SkipString()) {
                return std::nullopt;
            }
        }
        fields.Skip(8);
        const auto width = fields.U32();
        const auto height = fields.U32();
        const auto across = fields.U32();
        const auto down = fields.U32();
        const auto bits = fields.U8();
        fields.Skip(1);
        const auto options = fields.U8();
        if (!width || !height || !across || !down || !bits || !options || *bits != 8) {
            return std::nullopt;
        }
        layout = {*width, *height, *across, *down, *options, true};
        return layout;
    }
    fields.Skip(2);
    const auto south = fields.F64();
    fields.Skip(8);
    const auto north = fields.F64();
    fields.Skip(8 + 4);
    const auto metresNumerator = fields.F32();
    if (!south || !north || !metresNumerator || !std::isfinite(*south) || !std::isfinite(*north) ||
        *metresNumerator == 0) {
        return std::nullopt;
    }
    const bool offsetBounds = *south < 4000000;
    double metresPerPixel = *metresNumerator;
    double span = *north - *south;
    if (offsetBounds) {
        const auto denominator = fields.U32();
        if (!denominator || *denominator == 0) {
            return std::nullopt;
        }
        metresPerPixel /= *denominator;
        span += 5004000 - 4002995;
    }
    const auto width = fields.U32();
    const auto height = fields.U32();
    const auto across = fields.U32();
    if (!width || !height || !across || *height == 0) {
        return std::nullopt;
    }
    std::uint32_t down = 0;
    if (!offsetBounds) {
        const auto stored = fields.U32();
        if (!stored) {
            return std::nullopt;
        }
        down = *stored;
    }
    if (down == 0) {
        const double blocks = std::ceil(span / (*height * metresPerPixel));
        if (!(blocks >= 1 && blocks <= kMostBlocks)) {
            return std::nullopt;
        }
        down = static_cast<std::uint32_t>(blocks);
    }
    const auto bits = fields.U8();
    const auto options = fields.U8();
    if (!bits || !options || *bits != 8) {
        return std::nullopt;
    }
    layout = {*width, *height, *across, down, *options, false};
    return layout;
}

// A block's runs read only as far as they cover its pixels: bytes after them (the last block runs
// to the end of the file, junk and all) are never read. Nothing when the file ends before the
// block does; true when the runs end before the pixels do.
std::optional<bool> RunsEndEarly(const ReadAt& read, std::uint64_t start, std::uint64_t end,
                                 std::uint64_t pixels) {
    WindowedBytes bytes(read, start, end);
    std::uint64_t covered = 0;
    // Each run is two bytes: how many pixels less one, then their colour.
    for (std::uint64_t at = start; at + 1 < end && covered < pixels; at += 2) {
        const auto count = bytes.At(at);
        if (!count) {
            return std::nullopt;
        }
        covered += *count + 1u;
    }
    return covered < pixels;
}

struct BlockTable {
    RikLayout layout;
    std::vector<std::uint64_t> offsets;
};

// The header and where each block starts, for blocks of the sizes GDAL's driver takes.
std::optional<BlockTable> ReadBlockTable(const ReadAt& read) {
    std::array<std::uint8_t, 4> magic{};
    if (!read(0, magic)) {
        return std::nullopt;
    }
    const bool rik3 = std::memcmp(magic.data(), "RIK3", 4) == 0;
    Fields fields(read, rik3 ? 4 : 0);
    const auto layout = ReadLayout(fields, rik3);
    if (!layout || layout->blockWidth < kSmallestBlockSide ||
        layout->blockWidth > kLargestBlockSide || layout->blockHeight < kSmallestBlockSide ||
        layout->blockHeight > kLargestBlockSide || layout->horizontalBlocks == 0 ||
        layout->verticalBlocks == 0 ||
        layout->horizontalBlocks > kMostBlocks / layout->verticalBlocks) {
        return std::nullopt;
    }
    fields.Skip(kPaletteBytes);
    BlockTable table{*layout, {}};
    const std::uint32_t blocks = layout->horizontalBlocks * layout->verticalBlocks;
    for (std::uint32_t i = 0; i < blocks; ++i) {
        const auto offset = fields.U32();
        if (!offset) {
            return std::nullopt;
        }
        table.offsets.push_back(*offset);
        if (layout->rik3) {
            fields.Skip(4);
        }
    }
    return table;
}

} // namespace

std::optional<bool> RikRleBlockCut(const ReadAt& read, std::uint64_t fileSize) {
    const auto table = ReadBlockTable(read);
    if (!table || (table->layout.options != 0x01 && table->layout.options != 0x41)) {
        return std::nullopt;
    }
    const RikLayout& layout = table->layout;
    const std::vector<std::uint64_t>& offsets = table->offsets;
    const auto blocks = static_cast<std::uint32_t>(offsets.size());
    // Each block runs to the next block that has data, the last one to the end of the file, as
    // GDAL's driver takes them. Blocks past the end are missing rows, which the bounds tell.
    const std::uint64_t pixels = std::uint64_t{layout.blockWidth} * layout.blockHeight;
    for (std::uint32_t i = 0; i < blocks; ++i) {
        if (offsets[i] == 0 || offsets[i] >= fileSize) {
            continue;
        }
        std::uint64_t end = fileSize;
        for (std::uint32_t next = i + 1; next < blocks; ++next) {
            if (offsets[next] != 0) {
                end = offsets[next];
                break;
            }
        }
        if (end <= offsets[i] || end > fileSize) {
            return std::nullopt;
        }
        if (RunsEndEarly(read, offsets[i], end, pixels).value_or(true)) {
            return true;
        }
    }
    return false;
}

std::optional<std::uint64_t> RikDataEnd(const ReadAt& read, std::uint64_t fileSize) {
    const auto table = ReadBlockTable(read);
    if (!table) {
        return std::nullopt;
    }
    std::uint64_t lastBlock = 0;
    for (const std::uint64_t offset : table->offsets) {
        if (offset < fileSize) {
            lastBlock = std::max(lastBlock, offset);
        }
    }
    // RLE runs take two bytes for at least one pixel, LZW codes at most 13 bits for at least one,
    // deflate little more than the pixels themselves; the slack covers codes that draw nothing.
    constexpr std::uint64_t kSlack = 4096;
    const std::uint64_t pixels =
        std::uint64_t{table->layout.blockWidth} * table->layout.blockHeight;
    const std::uint64_t end = lastBlock + 2 * pixels + kSlack;
    if (lastBlock == 0 || end >= fileSize) {
        return std::nullopt;
    }
    return end;
}

} // namespace converter
