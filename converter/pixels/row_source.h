#pragma once
// The pixels of the target, 8-bit and pixel-interleaved, handed over a band of rows at a time so
// that no image is held whole (but one that must be turned).
#include <cstdint>
#include <span>

namespace converter {

class RowSource {
  public:
    virtual ~RowSource() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int Samples() const = 0;
    // How many rows one read should take, for the reader's own blocks.
    virtual int PreferredRows() const = 0;
    // Reads what must be read before the first row can be given (a turned image's stored rows),
    // so that a caller sizes its buffers by the claimed width only once the rows are there.
    virtual void ReadAhead() {}
    // Fills rows firstRow.. of the target; out holds rows * Width() * Samples() bytes. Throws
    // ConversionFailure.
    virtual void Read(int firstRow, int rows, std::span<std::uint8_t> out) = 0;
};

} // namespace converter
