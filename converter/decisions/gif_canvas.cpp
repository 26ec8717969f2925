/*
 * Decides whether a GIF's first image needs a canvas around it, and finds the palette index with
 * which the rest of that canvas can be filled. The two functions share no state, but
 * PaletteEntryFor may grow the caller's palette.
 */
#include "converter/decisions/gif_canvas.h"

#include <algorithm>
#include <limits>

namespace converter {

std::optional<GifCanvas> PlaceFirstImage(const GifScreen& screen, int imageWidth, int imageHeight) {
    if (screen.imageWidth != imageWidth || screen.imageHeight != imageHeight ||
        imageWidth > screen.width || imageHeight > screen.height) {
        return std::nullopt;
    }
    // An image that covers the screen exactly needs no canvas. One of the same size at an offset
    // still gets one, as part of it is cut off.
    if (screen.imageLeft == 0 && screen.imageTop == 0 && imageWidth == screen.width &&
        imageHeight == screen.height) {
        return std::nullopt;
    }
    return GifCanvas{screen.width, screen.height, screen.imageLeft, screen.imageTop,
                     screen.background.value_or(Rgb{255, 255, 255})};
}

int PaletteEntryFor(std::vector<Rgb>& palette, Rgb colour) {
    const auto own = std::find(palette.begin(), palette.end(), colour);
    if (own != palette.end()) {
        return static_cast<int>(own - palette.begin());
    }
    constexpr std::size_t kMostEntries = 256;
    if (palette.size() < kMostEntries) {
        palette.push_back(colour);
        return static_cast<int>(palette.size() - 1);
    }
    const auto distance = [colour](Rgb entry) {
        const int red = entry.red - colour.red;
        const int green = entry.green - colour.green;
        const int blue = entry.blue - colour.blue;
        return red * red + green * green + blue * blue;
    };
    // The palette is full here, so index 0 exists. The strict comparison below keeps the lowest
    // index among equally near entries.
    int nearest = 0;
    int best = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (distance(palette[i]) < best) {
            best = distance(palette[i]);
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

} // namespace converter
