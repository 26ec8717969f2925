#pragma once
// The Orientation tag (274) of a TIF's first image, which GDAL's library does not report.
#include "converter/formats/byte_reader.h"

namespace converter {

// 1 to 8; 1 (as stored) when the tag is missing, out of range or the header cannot be read.
int TiffOrientation(const ReadAt& read);

} // namespace converter
