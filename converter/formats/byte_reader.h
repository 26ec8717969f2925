#pragma once
// Reading a few header bytes at a time: from a file in the program, from memory in the tests.
#include <cstdint>
#include <functional>
#include <span>

namespace converter {

// Fills the span from the offset; false when the file ends before it is full.
using ReadAt = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> into)>;

// Little- or big-endian numbers out of a header.
inline std::uint32_t Read16(std::span<const std::uint8_t> bytes, std::size_t at, bool bigEndian) {
    return bigEndian ? (std::uint32_t{bytes[at]} << 8) | bytes[at + 1]
                     : (std::uint32_t{bytes[at + 1]} << 8) | bytes[at];
}

inline std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at, bool bigEndian) {
    return bigEndian ? (Read16(bytes, at, true) << 16) | Read16(bytes, at + 2, true)
                     : (Read16(bytes, at + 2, false) << 16) | Read16(bytes, at, false);
}

inline std::uint64_t Read64(std::span<const std::uint8_t> bytes, std::size_t at, bool bigEndian) {
    const std::uint64_t first = Read32(bytes, at, bigEndian);
    const std::uint64_t second = Read32(bytes, at + 4, bigEndian);
    return bigEndian ? (first << 32) | second : (second << 32) | first;
}

} // namespace converter
