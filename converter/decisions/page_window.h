#pragma once
// The part of a drawn PDF page that viewers show. GDAL's library draws a page's MediaBox (turned
// by its /Rotate); viewers show only its CropBox, which hides the margins a printer trims.
#include <array>

namespace converter {

// A rectangle in PDF points, y upwards, as a page dictionary keeps it.
struct PageBox {
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
};

struct PageBoxes {
    PageBox media;
    // The MediaBox when the page names no CropBox.
    PageBox crop;
    // Degrees clockwise, as /Rotate says.
    int rotate = 0;
};

struct PixelWindow {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The pixels of the CropBox in the raster drawn of the MediaBox at pixelsPerPoint (drawnWidth x
// drawnHeight, already turned). A CropBox reaching past the MediaBox is cut to it; one that leaves
// no pixel of it is ignored, as the whole page then is the only picture there is.
PixelWindow ShownWindow(const PageBoxes& page, double pixelsPerPoint, int drawnWidth,
                        int drawnHeight);

// A geotransform of the drawn raster as one of the window cut from it.
std::array<double, 6> WindowTransform(const std::array<double, 6>& drawn,
                                      const PixelWindow& window);

} // namespace converter
