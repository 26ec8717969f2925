#pragma once
// The fuzzer's input as a file that the readers read through ReadAt.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "converter/formats/byte_reader.h"

namespace fuzz {

inline converter::ReadAt ReadAtBytes(std::span<const std::uint8_t> file) {
    return [file](std::uint64_t offset, std::span<std::uint8_t> into) {
        if (offset > file.size() || into.size() > file.size() - offset) {
            return false;
        }
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
        return true;
    };
}

} // namespace fuzz
