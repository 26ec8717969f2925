/*
 * Maps between an image as stored and as shown, working backwards: for each shown pixel
 * StoredPixelFor gives the stored one to fetch. CopyShownRow builds on that and on ShownSize to
 * fill one output row at a time.
 */
#include "converter/decisions/orientation.h"

#include <cstddef>

namespace converter {

bool ShouldTurn(const SourceDescription& source) {
    return source.orientation >= 2 && source.orientation <= 8 && !source.georeferenced;
}

PixelSize ShownSize(int orientation, PixelSize stored) {
    if (orientation >= 5 && orientation <= 8) {
        return {stored.height, stored.width};
    }
    return stored;
}

PixelPosition StoredPixelFor(int orientation, PixelSize stored, PixelPosition shown) {
    const int right = stored.width - 1;
    const int bottom = stored.height - 1;
    const int x = shown.x;
    const int y = shown.y;
    switch (orientation) {
    case 2:
        return {right - x, y};
    case 3:
        return {right - x, bottom - y};
    case 4:
        return {x, bottom - y};
    case 5:
        return {y, x};
    case 6:
        // With 4 x 3 stored pixels the shown image is 3 x 4, and shown (0, 0) comes from stored
        // (0, 2), the bottom left corner.
        return {y, bottom - x};
    case 7:
        return {right - y, bottom - x};
    case 8:
        return {right - y, x};
    default:
        return shown;
    }
}

// For orientations 5 to 8 one shown row takes a pixel from every stored row, so storedRows must
// then hold the whole image. The row needs room for the shown width times samples, which can
// differ from the stored width.
void CopyShownRow(int orientation, PixelSize stored, int samples,
                  std::span<const std::uint8_t* const> storedRows, int shownRow,
                  std::span<std::uint8_t> row) {
    const PixelSize shown = ShownSize(orientation, stored);
    const auto perPixel = static_cast<std::size_t>(samples);
    for (int x = 0; x < shown.width; ++x) {
        const PixelPosition from = StoredPixelFor(orientation, stored, {x, shownRow});
        const std::uint8_t* source = storedRows[static_cast<std::size_t>(from.y)] +
                                     static_cast<std::size_t>(from.x) * perPixel;
        for (std::size_t s = 0; s < perPixel; ++s) {
            row[static_cast<std::size_t>(x) * perPixel + s] = source[s];
        }
    }
}

} // namespace converter
