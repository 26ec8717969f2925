#pragma once
// Bytes in memory as a file that the converter's readers read through ReadAt: a test's fixture or
// a fuzzer's input. The bytes must outlive the reader.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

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

} // namespace test_support
