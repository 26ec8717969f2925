#include "converter/decisions/tiff_data.h"

#include <algorithm>

namespace converter {
namespace {

std::uint64_t Across(std::uint64_t length, std::uint64_t step) {
    return length / step + (length % step != 0 ? 1 : 0);
}

// a * b, or UINT64_MAX where it would not fit.
std::uint64_t Times(std::uint64_t a, std::uint64_t b) {
    return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

} // namespace

std::optional<std::uint64_t> BlocksClaimed(const TiffShape& shape) {
    if (shape.width == 0 || shape.height == 0 || shape.samples == 0) {
        return std::nullopt;
    }
    std::uint64_t blocks = 0;
    if (shape.tileWidth || shape.tileLength) {
        if (!shape.tileWidth || !shape.tileLength || *shape.tileWidth == 0 ||
            *shape.tileLength == 0) {
            return std::nullopt;
        }
        // Each factor is below 2^32: the product fits.
        blocks = Across(shape.width, *shape.tileWidth) * Across(shape.height, *shape.tileLength);
    } else {
        // libtiff reads a RowsPerStrip of 0 as one strip of the whole image, as if missing.
        blocks = shape.rowsPerStrip == 0 ? 1 : Across(shape.height, shape.rowsPerStrip);
    }
    if (!shape.separatePlanes) {
        return blocks;
    }
    // More than any file can place: an offset takes at least two bytes.
    return blocks > UINT64_MAX / shape.samples ? UINT64_MAX : blocks * shape.samples;
}

bool TiffDataMissing(const TiffDataPlaces& places) {
    return places.blocksPlaced < places.blocksClaimed || places.pastTheEnd;
}

std::uint64_t UncompressedBlockBytes(const TiffShape& shape, std::uint64_t block) {
    const std::uint64_t pixelSamples = shape.separatePlanes ? 1 : shape.samples;
    if (shape.tileWidth && shape.tileLength) {
        const std::uint64_t rowBits =
            Times(Times(*shape.tileWidth, pixelSamples), shape.bitsPerSample);
        return Times(Across(rowBits, 8), *shape.tileLength);
    }
    const std::uint64_t rowBits = Times(Times(shape.width, pixelSamples), shape.bitsPerSample);
    const std::uint64_t rowsPerStrip =
        std::max<std::uint64_t>(1, shape.rowsPerStrip == 0 ? shape.height : shape.rowsPerStrip);
    const std::uint64_t stripsPerPlane = Across(shape.height, rowsPerStrip);
    // A plane's strips start again at its first row.
    const std::uint64_t inPlane =
        shape.separatePlanes ? block % std::max<std::uint64_t>(stripsPerPlane, 1) : block;
    const std::uint64_t first = Times(inPlane, rowsPerStrip);
    const std::uint64_t rows =
        first < shape.height ? std::min(rowsPerStrip, shape.height - first) : 0;
    return Times(Across(rowBits, 8), rows);
}

} // namespace converter
