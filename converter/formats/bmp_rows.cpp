/*
 * Reads a BMP's rows and palette through GDAL's file functions, for a header that has already been
 * parsed. The constructor opens the file and sizes stored_ to one stored row; Read fills that
 * buffer for each row and has it decoded into the caller's span. Read and Palette share one file
 * handle, but both seek before reading, so they may be called in any order.
 */
#include "converter/formats/bmp_rows.h"

#include "converter/program/failure.h"

namespace converter {
namespace {

const ConversionFailure kCut{"the BMP file is cut short (rows of its image are missing)", {}};

} // namespace

BmpRows::BmpRows(const std::string& source, const BmpHeader& header, bool palette)
    : header_(header), palette_(palette), file_(VSIFOpenL(source.c_str(), "rb")) {
    // Throwing here leaves nothing to close: the destructor does not run for an object whose
    // constructor throws.
    if (file_ == nullptr) {
        throw ConversionFailure{"it cannot be opened for reading", {}};
    }
    stored_.resize(static_cast<std::size_t>(BmpRowBytes(header_)));
}

BmpRows::~BmpRows() {
    VSIFCloseL(file_);
}

void BmpRows::Read(int firstRow, int rows, std::span<std::uint8_t> out) {
    const std::size_t rowBytes =
        static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Samples());
    for (int row = 0; row < rows; ++row) {
        const std::uint64_t offset =
            BmpRowOffset(header_, static_cast<std::uint32_t>(firstRow + row));
        if (VSIFSeekL(file_, offset, SEEK_SET) != 0 ||
            VSIFReadL(stored_.data(), 1, stored_.size(), file_) != stored_.size()) {
            throw kCut;
        }
        DecodeBmpRow(header_, stored_,
                     out.subspan(rowBytes * static_cast<std::size_t>(row), rowBytes));
    }
}

std::vector<std::uint8_t> BmpRows::Palette() {
    const std::uint32_t entries = BmpPaletteEntries(header_);
    std::vector<std::uint8_t> stored(4u * entries);
    if (VSIFSeekL(file_, BmpPaletteOffset(header_), SEEK_SET) != 0 ||
        VSIFReadL(stored.data(), 1, stored.size(), file_) != stored.size()) {
        throw kCut;
    }
    // Entries are stored blue, green, red and a spare byte. Indices past the entries a file
    // gives show black, so every index has one.
    std::vector<std::uint8_t> palette(3u << header_.bits, 0);
    // Relies on entries being at most 1 << bits, the number of indices palette has room for: 16
    // entries, or 48 bytes, at 4 bits.
    for (std::uint32_t i = 0; i < entries; ++i) {
        palette[3 * i] = stored[4 * i + 2];
        palette[3 * i + 1] = stored[4 * i + 1];
        palette[3 * i + 2] = stored[4 * i];
    }
    return palette;
}

} // namespace converter
