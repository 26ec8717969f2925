#pragma once
// A GIF as viewers show it: its logical screen, the first image at its place and the rest in the
// background colour.
#include "converter/decisions/cmyk.h"
#include "converter/formats/gif_screen.h"

#include <vector>

namespace converter {

struct GifCanvas {
    int width = 0;
    int height = 0;
    // Where the image's first pixel lies; the image is cut at the screen's right and bottom edge.
    int imageX = 0;
    int imageY = 0;
    // The global colour table's background entry, or white when there is none (a GIF without a
    // global table, or an index beyond it), as browsers show the rest on a white page.
    Rgb background;
};

// Nothing when the image alone is what viewers show: it fills its screen, or it is wider or
// taller than the screen (viewers then show the image, as browsers do), or its size is not the one
// GDAL's library read (imageWidth x imageHeight).
std::optional<GifCanvas> PlaceFirstImage(const GifScreen& screen, int imageWidth, int imageHeight);

// The palette's index of the colour: its own entry, one added to the palette when it has none and
// fewer than 256, or the nearest.
int PaletteEntryFor(std::vector<Rgb>& palette, Rgb colour);

} // namespace converter
