#pragma once
// Bytes in memory as a file that the converter's readers read through ReadAt: a test's fixture or
// a fuzzer's input. The bytes must outlive the reader.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "converter/formats/byte_reader.h"

namespace test_support {

inline converter::ReadAt FromMemory(std::span<const std::uint8_t> file) {
    return [file](std::uint64_t offset, std::span<std::uint8_t> into) {
        if (offset > file.size() || into.size() > file.size() - offset) {
            return false;
        }
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
        return true;
    };
}

// Writes a number of size bytes at an offset of a fixture, growing it where needed.
inline void Put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, int size,
                bool bigEndian) {
    if (bytes.size() < at + static_cast<std::size_t>(size)) {
        bytes.resize(at + static_cast<std::size_t>(size));
    }
    for (int i = 0; i < size; ++i) {
        const int shift = 8 * (bigEndian ? size - 1 - i : i);
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> shift);
    }
}

} // namespace test_support
