/*
 * Turns the stored pixels of a BMP into rows from the top, as palette indices or as red, green and
 * blue bytes. The constructor prepares what decoding needs: a scanned RLE stream, or a shift and
 * scaling table for each colour mask. Read then takes RLE rows one by one from BmpRle, and fetches
 * uncompressed ones in bands, whose rows DecodeStored unpacks. DecodeBmp drives the whole path,
 * reusing one buffer of PreferredRows() rows.
 */
#include "converter/formats/bmp_pixels.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace converter {
namespace {

// One read of uncompressed rows takes about this much.
constexpr std::uint64_t kReadBytes = 4u << 20;
constexpr std::uint32_t kRleRows = 64;
// Masks of up to this many bits are scaled by a table.
constexpr int kTableBits = 16;

// The product is taken in 64 bits because a 32-bit value times 255 can overflow. highest must not
// be 0. For a 5-bit channel, 16 of 31 gives (4080 + 15) / 31 = 132.
std::uint8_t Scaled(std::uint32_t value, std::uint32_t highest) {
    // As viewers do: value * 255 / highest, rounded.
    return static_cast<std::uint8_t>((std::uint64_t{value} * 255 + highest / 2) / highest);
}

} // namespace

BmpPixels::BmpPixels(const BmpLayout& layout, ReadAt read)
    : layout_(layout), read_(std::move(read)) {
    if (IsRleBmp(layout_)) {
        rle_ = std::make_unique<BmpRle>(layout_, read_);
    }
    // A mask of 0x07E0 gives shift 5 and highest 63, so its table has 64 entries. A mask wider
    // than the table limit leaves scaled empty, which DecodeStored takes as the sign to compute
    // each value instead.
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        Channel& channel = channels_[c];
        channel.mask = layout_.masks[c];
        if (channel.mask == 0) {
            continue;
        }
        channel.shift = std::countr_zero(channel.mask);
        channel.highest = channel.mask >> channel.shift;
        if (std::bit_width(channel.highest) <= kTableBits) {
            channel.scaled.resize(std::size_t{channel.highest} + 1);
            for (std::uint32_t value = 0; value <= channel.highest; ++value) {
                channel.scaled[value] = Scaled(value, channel.highest);
            }
        }
    }
}

std::uint32_t BmpPixels::PreferredRows() const {
    if (rle_) {
        return kRleRows;
    }
    // The rows read and the rows handed over (a byte for each index of a 1-bit image) both stay
    // within about one read's bytes.
    const std::uint64_t handed =
        std::uint64_t{layout_.width} * static_cast<std::uint64_t>(Samples());
    // The larger of the two row sizes decides. A 1-bit image 80000 pixels wide stores 10000 bytes
    // a row but hands over 80000, so a band is 4194304 / 80000 = 52 rows. A row larger than a
    // whole read still gets a band of 1, without which Read's loop would not advance.
    const std::uint64_t rows = kReadBytes / std::max(BmpRowBytes(layout_), handed);
    return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(rows, 1, layout_.height));
}

void BmpPixels::Read(std::uint32_t firstRow, std::uint32_t rows, std::span<std::uint8_t> out) {
    const std::size_t outRow = std::size_t{layout_.width} * static_cast<std::size_t>(Samples());
    if (rle_) {
        for (std::uint32_t row = 0; row < rows; ++row) {
            rle_->DecodeRow(StoredRow(firstRow + row), out.subspan(outRow * row, outRow));
        }
        return;
    }
    const auto rowBytes = static_cast<std::size_t>(BmpRowBytes(layout_));
    const std::uint32_t most = PreferredRows();
    for (std::uint32_t done = 0; done < rows;) {
        const std::uint32_t band = std::min(most, rows - done);
        // The band's stored rows lie together in the file, the other way round when bottom-up.
        const std::uint32_t lowest =
            layout_.topDown ? StoredRow(firstRow + done) : StoredRow(firstRow + done + band - 1);
        // Sized anew for each band, since read_ fills exactly the span it gets: a last, shorter
        // band must not ask for bytes past its own rows.
        stored_.resize(rowBytes * band);
        if (!read_(layout_.pixelOffset + std::uint64_t{lowest} * rowBytes, stored_)) {
            throw BmpRefused("the BMP file is cut short (rows of its image are missing)");
        }
        for (std::uint32_t row = 0; row < band; ++row) {
            // In a bottom-up image of 10 rows, shown rows 2 to 4 are stored rows 7, 6 and 5. So
            // lowest is 5 and the places are 2, 1 and 0.
            const std::uint32_t place = StoredRow(firstRow + done + row) - lowest;
            DecodeStored(std::span(stored_).subspan(rowBytes * place, rowBytes),
                         out.subspan(outRow * (done + row), outRow));
        }
        done += band;
    }
}

void BmpPixels::DecodeStored(std::span<const std::uint8_t> stored,
                             std::span<std::uint8_t> out) const {
    const std::size_t width = layout_.width;
    const std::uint32_t bits = layout_.bits;
    if (layout_.content == BmpContent::Palette) {
        if (bits == 8) {
            // Copies width bytes and not the whole stored row, which leaves the row's padding out.
            std::copy_n(stored.begin(), width, out.begin());
            return;
        }
        const std::uint32_t perByte = 8 / bits;
        const std::uint32_t lowBits = (1u << bits) - 1;
        for (std::size_t x = 0; x < width; ++x) {
            const auto place = static_cast<std::uint32_t>(x % perByte);
            // The leftmost pixel sits in the highest bits of its byte. At 1 bit, x = 10 is place 2
            // of byte 1, with shift 5; at 4 bits the shifts are 4, then 0.
            const std::uint32_t shift = 8 - bits * (place + 1);
            out[x] = static_cast<std::uint8_t>((stored[x / perByte] >> shift) & lowBits);
        }
        return;
    }
    // Stored as blue, green, red, so the outer two bytes change places. The masks play no part at
    // this depth.
    if (bits == 24) {
        for (std::size_t x = 0; x < width; ++x) {
            out[3 * x] = stored[3 * x + 2];
            out[3 * x + 1] = stored[3 * x + 1];
            out[3 * x + 2] = stored[3 * x];
        }
        return;
    }
    const std::size_t bytes = bits / 8;
    for (std::size_t x = 0; x < width; ++x) {
        const std::uint32_t pixel =
            bytes == 2 ? Read16(stored, bytes * x, false) : Read32(stored, bytes * x, false);
        for (std::size_t c = 0; c < channels_.size(); ++c) {
            const Channel& channel = channels_[c];
            // A channel without a mask has highest 0, which Scaled would divide by, so it is
            // written as 0 here.
            if (channel.mask == 0) {
                out[3 * x + c] = 0;
                continue;
            }
            const std::uint32_t value = (pixel & channel.mask) >> channel.shift;
            out[3 * x + c] =
                channel.scaled.empty() ? Scaled(value, channel.highest) : channel.scaled[value];
        }
    }
}

std::optional<BmpLayout>
DecodeBmp(const ReadAt& read, std::uint64_t fileSize, std::uint64_t pixelLimit,
          const std::function<void(std::span<const std::uint8_t> row)>& onRow) {
    std::optional<BmpLayout> layout = ReadBmpLayout(read, fileSize);
    if (!layout || layout->content == BmpContent::Jpeg || layout->content == BmpContent::Png) {
        return layout;
    }
    // Built before the size is compared with pixelLimit, because it is the constructor that checks
    // an RLE stream.
    BmpPixels pixels(*layout, read);
    if (std::uint64_t{layout->width} * layout->height > pixelLimit) {
        return layout;
    }
    const std::uint32_t band = pixels.PreferredRows();
    std::vector<std::uint8_t> rows(std::size_t{band} * layout->width *
                                   static_cast<std::size_t>(pixels.Samples()));
    const std::size_t rowBytes = rows.size() / band;
    for (std::uint32_t first = 0; first < layout->height; first += band) {
        const std::uint32_t count = std::min(band, layout->height - first);
        pixels.Read(first, count, rows);
        for (std::uint32_t row = 0; row < count; ++row) {
            // The span points into the buffer that the next band overwrites, so onRow must copy
            // what it wants to keep.
            onRow(std::span<const std::uint8_t>(rows).subspan(rowBytes * row, rowBytes));
        }
    }
    return layout;
}

} // namespace converter
