/*
 * Reads rows of a BMP from a file it keeps open, and rethrows the pixel reader's BmpRefused as a
 * ConversionFailure with the same text, on construction as on each read.
 */
#include "converter/gdal/bmp_rows.h"

#include "converter/decisions/conversion_failure.h"

namespace converter {

BmpRows::BmpRows(const std::string& source, const BmpLayout& layout)
    : file_(std::make_unique<VsiReader>(source)) {
    if (!file_->IsOpen()) {
        throw ConversionFailure{"it cannot be opened for reading", {}};
    }
    try {
        // Built on file_'s reader, so the file has to be opened and checked first.
        pixels_ = std::make_unique<BmpPixels>(layout, file_->Reader());
    } catch (const BmpRefused& refused) {
        throw ConversionFailure{refused.what(), {}};
    }
}

void BmpRows::Read(int firstRow, int rows, std::span<std::uint8_t> out) {
    try {
        pixels_->Read(static_cast<std::uint32_t>(firstRow), static_cast<std::uint32_t>(rows), out);
    } catch (const BmpRefused& refused) {
        throw ConversionFailure{refused.what(), {}};
    }
}

} // namespace converter
