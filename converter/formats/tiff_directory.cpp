#include "converter/formats/tiff_directory.h"

#include <algorithm>
#include <array>

namespace converter {
namespace {

constexpr std::uint32_t kShortType = 3;
constexpr std::uint32_t kRationalType = 5;
// A first directory larger than this is no TIF a viewer reads either.
constexpr std::uint64_t kMostEntries = 4096;

} // namespace

std::optional<TiffDirectory> TiffDirectory::ReadFirst(const ReadAt& read) {
    std::array<std::uint8_t, 16> header{};
    if (!read(0, std::span(header).first(8))) {
        return std::nullopt;
    }
    TiffDirectory directory;
    if (header[0] == 'M' && header[1] == 'M') {
        directory.bigEndian_ = true;
    } else if (header[0] != 'I' || header[1] != 'I') {
        return std::nullopt;
    }
    const bool bigEndian = directory.bigEndian_;
    const std::uint32_t version = Read16(header, 2, bigEndian);
    directory.bigTiff_ = version == 43;
    if (version != 42 && !directory.bigTiff_) {
        return std::nullopt;
    }
    std::uint64_t at = Read32(header, 4, bigEndian);
    if (directory.bigTiff_) {
        if (!read(0, header)) {
            return std::nullopt;
        }
        at = Read64(header, 8, bigEndian);
    }
    const std::size_t countSize = directory.bigTiff_ ? 8 : 2;
    const std::size_t entrySize = directory.bigTiff_ ? 20 : 12;
    std::array<std::uint8_t, 8> countBytes{};
    if (!read(at, std::span(countBytes).first(countSize))) {
        return std::nullopt;
    }
    const std::uint64_t count =
        directory.bigTiff_ ? Read64(countBytes, 0, bigEndian) : Read16(countBytes, 0, bigEndian);
    if (count == 0 || count > kMostEntries) {
        return std::nullopt;
    }
    directory.entries_.resize(static_cast<std::size_t>(count) * entrySize);
    if (!read(at + countSize, directory.entries_)) {
        return std::nullopt;
    }
    return directory;
}

std::optional<std::size_t> TiffDirectory::Find(std::uint32_t tag, std::uint32_t type) const {
    const std::size_t entrySize = bigTiff_ ? 20 : 12;
    for (std::size_t at = 0; at < entries_.size(); at += entrySize) {
        if (Read16(entries_, at, bigEndian_) != tag) {
            continue;
        }
        const std::uint64_t count =
            bigTiff_ ? Read64(entries_, at + 4, bigEndian_) : Read32(entries_, at + 4, bigEndian_);
        if (Read16(entries_, at + 2, bigEndian_) != type || count == 0) {
            return std::nullopt;
        }
        return at;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> TiffDirectory::Short(std::uint32_t tag) const {
    const auto at = Find(tag, kShortType);
    if (!at) {
        return std::nullopt;
    }
    // A SHORT sits at the start of the value field, whatever the byte order.
    return Read16(entries_, *at + (bigTiff_ ? 12 : 8), bigEndian_);
}

std::optional<double> TiffDirectory::Rational(std::uint32_t tag, const ReadAt& read) const {
    const auto at = Find(tag, kRationalType);
    if (!at) {
        return std::nullopt;
    }
    // Eight bytes: in the value field of a BigTIFF entry, elsewhere where a classic one points.
    std::array<std::uint8_t, 8> value{};
    if (bigTiff_) {
        std::copy_n(entries_.begin() + static_cast<std::ptrdiff_t>(*at + 12), value.size(),
                    value.begin());
    } else if (!read(Read32(entries_, *at + 8, bigEndian_), value)) {
        return std::nullopt;
    }
    const std::uint32_t numerator = Read32(value, 0, bigEndian_);
    const std::uint32_t denominator = Read32(value, 4, bigEndian_);
    if (denominator == 0) {
        return std::nullopt;
    }
    return static_cast<double>(numerator) / denominator;
}

} // namespace converter
