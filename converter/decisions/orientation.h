#pragma once
// Turning and mirroring the pixels as viewers show them, by the Orientation tag of EXIF and TIFF:
// 1 as stored, 2 mirrored left to right, 3 turned half round, 4 mirrored top to bottom, 5
// mirrored about the main diagonal, 6 turned a quarter clockwise, 7 mirrored about the other
// diagonal, 8 turned a quarter anticlockwise.
#include "converter/decisions/source_description.h"

#include <cstdint>
#include <span>

namespace converter {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelPosition {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPosition&) const = default;
};

// Map coordinates describe the stored pixels, so a georeferenced source stays as stored.
bool ShouldTurn(const SourceDescription& source);

PixelSize ShownSize(int orientation, PixelSize stored);

// The stored pixel that a viewer shows at the given place.
PixelPosition StoredPixelFor(int orientation, PixelSize stored, PixelPosition shown);

// Copies one row of the shown image out of the stored rows (pixel-interleaved, samples of one
// byte; storedRows[y] is where stored row y starts).
void CopyShownRow(int orientation, PixelSize stored, int samples,
                  std::span<const std::uint8_t* const> storedRows, int shownRow,
                  std::span<std::uint8_t> row);

} // namespace converter
