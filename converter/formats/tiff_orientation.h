#pragma once
// The Orientation tag (274) of a TIF's image, which GDAL's library does not report.
#include "converter/formats/byte_reader.h"

#include <cstddef>

namespace converter {

// Of the image in the directory at `index` (from 0): 1 to 8; 1 (as stored) when the tag is
// missing, out of range or the directory cannot be read.
int TiffOrientation(const ReadAt& read, std::size_t index = 0);

} // namespace converter
