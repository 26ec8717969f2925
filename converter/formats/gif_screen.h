#pragma once
// A GIF's logical screen and where its first image lies on it, which GDAL's library does not
// report: it reads the first image alone, at the image's own size.
#include "converter/decisions/cmyk.h"
#include "converter/formats/byte_reader.h"

#include <optional>

namespace converter {

struct GifScreen {
    int width = 0;
    int height = 0;
    // The global colour table's entry of the background index; none when the file has no global
    // table or the index lies beyond it.
    std::optional<Rgb> background;
    int imageLeft = 0;
    int imageTop = 0;
    int imageWidth = 0;
    int imageHeight = 0;
};

// Nothing when the file is no GIF or ends (or wanders too long) before its first image.
std::optional<GifScreen> ReadGifScreen(const ReadAt& read);

} // namespace converter
