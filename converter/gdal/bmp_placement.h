#pragma once
// Where a BMP's world file (.bpw, .bmpw or .wld) places it, and the coordinate system of GDAL's
// side file beside it: GDAL's library reads neither for our own BMP reader, nor for the JPEG or
// PNG inside a BMP, which it opens as a part of the file.
#include <gdal.h>

#include <array>
#include <string>

#include "converter/gdal/gdal_handles.h"

namespace converter {

struct BmpPlacement {
    bool placed = false;
    std::array<double, 6> transform{};
    UniqueSpatialReference srs;

    // Gives a new target the position and the coordinate system, where there are any.
    void ApplyTo(GDALDatasetH target) const;
};

// withCoordinateSystem: the target keeps one (GeoTIFF tags; a world file has no room for one).
BmpPlacement PlacementOf(const std::string& source, bool withCoordinateSystem);

} // namespace converter
