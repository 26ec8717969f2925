#include "converter/formats/jpeg_header_gaps.h"

#include <algorithm>
#include <array>

namespace converter {
namespace {

constexpr std::uint8_t kMarkerPrefix = 0xff;
constexpr std::uint8_t kStartOfScan = 0xda;
// More gaps than this, or a longer one, is no header that merely has a few stray bytes.
constexpr std::size_t kMostGaps = 16;
constexpr std::uint64_t kLongestGap = 1u << 20;

// Bytes of the file one at a time, read a block at a time.
class ByteCursor {
  public:
    ByteCursor(const ReadAt& read, std::uint64_t size) : read_(read), size_(size) {}

    std::optional<std::uint8_t> At(std::uint64_t offset) {
        if (offset >= size_) {
            return std::nullopt;
        }
        if (offset < start_ || offset >= start_ + length_) {
            start_ = offset;
            length_ =
                static_cast<std::size_t>(std::min<std::uint64_t>(block_.size(), size_ - offset));
            if (!read_(start_, std::span(block_).first(length_))) {
                length_ = 0;
                return std::nullopt;
            }
        }
        return block_[static_cast<std::size_t>(offset - start_)];
    }

  private:
    const ReadAt& read_;
    std::uint64_t size_;
    std::array<std::uint8_t, 4096> block_{};
    std::uint64_t start_ = 0;
    std::size_t length_ = 0;
};

struct NextMarker {
    // Where its run of 0xFF bytes starts: what lies before is stray.
    std::uint64_t prefix = 0;
    std::uint64_t code = 0;
    std::uint8_t marker = 0;
};

// The next marker from offset on, as libjpeg finds it: any bytes up to a 0xFF, fill bytes of
// 0xFF, then a marker code; 0xFF 0x00 is no marker but stray bytes too.
std::optional<NextMarker> FindMarker(ByteCursor& bytes, std::uint64_t offset) {
    std::uint64_t at = offset;
    while (at - offset <= kLongestGap) {
        const auto byte = bytes.At(at);
        if (!byte) {
            return std::nullopt;
        }
        if (*byte != kMarkerPrefix) {
            ++at;
            continue;
        }
        const std::uint64_t prefix = at;
        std::optional<std::uint8_t> code = bytes.At(++at);
        while (code && *code == kMarkerPrefix) {
            code = bytes.At(++at);
        }
        if (!code) {
            return std::nullopt;
        }
        if (*code != 0) {
            return NextMarker{prefix, at, *code};
        }
        ++at;
    }
    return std::nullopt;
}

// Markers that stand alone or belong to the compressed data: not in a header before its scan.
bool StandsAlone(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd9);
}

} // namespace

std::optional<std::vector<BytePiece>> JpegWithoutHeaderGaps(const ReadAt& read,
                                                            std::uint64_t size) {
    ByteCursor bytes(read, size);
    if (bytes.At(0) != kMarkerPrefix || bytes.At(1) != 0xd8) {
        return std::nullopt;
    }
    std::vector<BytePiece> pieces;
    std::uint64_t keptFrom = 0;
    std::uint64_t offset = 2;
    while (true) {
        const auto next = FindMarker(bytes, offset);
        if (!next || StandsAlone(next->marker)) {
            return std::nullopt;
        }
        if (next->prefix > offset) {
            if (pieces.size() == kMostGaps) {
                return std::nullopt;
            }
            pieces.push_back({keptFrom, offset - keptFrom});
            keptFrom = next->prefix;
        }
        if (next->marker == kStartOfScan) {
            break;
        }
        const auto high = bytes.At(next->code + 1);
        const auto low = bytes.At(next->code + 2);
        if (!high || !low) {
            return std::nullopt;
        }
        const std::uint64_t length = (std::uint64_t{*high} << 8) | *low;
        if (length < 2 || next->code + 1 + length > size) {
            return std::nullopt;
        }
        offset = next->code + 1 + length;
    }
    if (pieces.empty()) {
        return std::nullopt;
    }
    pieces.push_back({keptFrom, size - keptFrom});
    return pieces;
}

} // namespace converter
