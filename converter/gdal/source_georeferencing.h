#pragma once
// The source's map coordinates given to the target, for the part of the source it holds.
#include <gdal.h>

#include "converter/decisions/page_window.h"

namespace converter {

// In GeoTIFF tags (withCoordinateSystem), or only the position and pixel size for a world file,
// which has no room for a coordinate system. window: the source's pixels that the target holds.
// Ground control points are kept only with a coordinate system, as a world file cannot hold them.
void CopyGeoreferencing(GDALDatasetH source, const PixelWindow& window, GDALDatasetH target,
                        bool withCoordinateSystem);

} // namespace converter
