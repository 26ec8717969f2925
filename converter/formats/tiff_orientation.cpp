#include "converter/formats/tiff_orientation.h"

#include <array>
#include <vector>

namespace converter {
namespace {

constexpr std::uint32_t kOrientationTag = 274;
constexpr std::uint32_t kShortType = 3;
// A first directory larger than this is no TIF a viewer reads either.
constexpr std::uint64_t kMostEntries = 4096;

} // namespace

int TiffOrientation(const ReadAt& read) {
    std::array<std::uint8_t, 16> header{};
    if (!read(0, std::span(header).first(8))) {
        return 1;
    }
    bool bigEndian = false;
    if (header[0] == 'M' && header[1] == 'M') {
        bigEndian = true;
    } else if (header[0] != 'I' || header[1] != 'I') {
        return 1;
    }
    const std::uint32_t version = Read16(header, 2, bigEndian);
    const bool big = version == 43;
    if (version != 42 && !big) {
        return 1;
    }
    std::uint64_t directory = Read32(header, 4, bigEndian);
    if (big) {
        if (!read(0, header)) {
            return 1;
        }
        directory = Read64(header, 8, bigEndian);
    }
    const std::size_t countSize = big ? 8 : 2;
    const std::size_t entrySize = big ? 20 : 12;
    std::array<std::uint8_t, 8> countBytes{};
    if (!read(directory, std::span(countBytes).first(countSize))) {
        return 1;
    }
    const std::uint64_t count =
        big ? Read64(countBytes, 0, bigEndian) : Read16(countBytes, 0, bigEndian);
    if (count == 0 || count > kMostEntries) {
        return 1;
    }
    std::vector<std::uint8_t> entries(static_cast<std::size_t>(count) * entrySize);
    if (!read(directory + countSize, entries)) {
        return 1;
    }
    for (std::size_t at = 0; at < entries.size(); at += entrySize) {
        if (Read16(entries, at, bigEndian) != kOrientationTag) {
            continue;
        }
        // A SHORT sits at the start of the value field, whatever the byte order.
        const std::size_t valueAt = at + (big ? 12 : 8);
        if (Read16(entries, at + 2, bigEndian) != kShortType) {
            return 1;
        }
        const std::uint32_t value = Read16(entries, valueAt, bigEndian);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

} // namespace converter
