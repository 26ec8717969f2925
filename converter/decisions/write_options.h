#pragma once
// The TIF that old readers take: one image in strips, 8 bits per sample, grey, palette or RGB,
// pixel-interleaved, classic TIFF, no predictor, compressed as chosen.
#include "converter/decisions/band_choice.h"
#include "converter/decisions/choices.h"

#include <string>
#include <vector>

namespace converter {

// Creation options of GDAL's GTiff driver. PROFILE=GeoTIFF writes baseline and GeoTIFF tags
// only (none of GDAL's own); with a world file the TIF is plain baseline and GDAL writes the
// .tfw beside it.
std::vector<std::string> CreationOptions(const Choices& choices, ColourModel model,
                                         bool georeferenced);

} // namespace converter
