#pragma once
// A TIF page whose header places less data than its image needs is refused from its fields alone,
// before GDAL's library allocates a block or the converter a row of the claimed width.
#include <cstddef>
#include <string>

namespace converter {

// Throws ConversionFailure when the page's data is missing; leaves every other TIF to GDAL's
// library. directory: the page's, counted from 0.
void CheckTifData(const std::string& source, std::size_t directory);

} // namespace converter
