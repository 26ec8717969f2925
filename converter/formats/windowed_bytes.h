#pragma once
// Bytes of a file taken one at a time but read a window at a time, so that markers and commands of
// a few bytes each cost no read of their own.
#include <cstdint>
#include <optional>
#include <vector>

#include "converter/formats/byte_reader.h"

namespace converter {

class WindowedBytes {
  public:
    // The bytes [begin, end) of the file.
    WindowedBytes(ReadAt read, std::uint64_t begin, std::uint64_t end);
    // The byte at offset, or nothing outside the range or where the file cannot be read.
    std::optional<std::uint8_t> At(std::uint64_t offset);

  private:
    void Load(std::uint64_t offset);

    ReadAt read_;
    std::uint64_t begin_;
    std::uint64_t end_;
    std::uint64_t windowStart_ = 0;
    std::vector<std::uint8_t> window_;
};

} // namespace converter
