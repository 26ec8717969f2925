#pragma once
// The RLE4 and RLE8 rows of a BMP. The stream cannot be sought, so it is read through once to
// check it and to note where each stored row's commands begin; a row is then decoded from there
// when it is asked for. The notes grow with the rows the stream reaches, never from the header's
// size alone.
#include <cstdint>
#include <span>
#include <vector>

#include "converter/formats/bmp_layout.h"
#include "converter/formats/byte_reader.h"
#include "converter/formats/windowed_bytes.h"

namespace converter {

class BmpRle {
  public:
    // Reads the whole stream once. Throws BmpRefused when it runs past a row or the image or is
    // cut short by the end of the file.
    BmpRle(const BmpLayout& layout, ReadAt read);
    // Palette indices of a stored row (0 for the bottom row of a bottom-up image); pixels that a
    // delta or an early end skips are index 0, as Windows draws them.
    void DecodeRow(std::uint32_t storedRow, std::span<std::uint8_t> indices);

  private:
    struct RowStart {
        std::uint64_t offset; // of the row's first command; 0: no command reaches the row
        std::uint32_t x;      // where a delta begins it
    };

    void Scan();

    std::uint32_t width_;
    std::uint32_t height_;
    bool four_;
    std::uint64_t begin_;
    WindowedBytes bytes_;
    std::vector<RowStart> rows_;
};

} // namespace converter
