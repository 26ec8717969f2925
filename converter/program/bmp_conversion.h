#pragma once
// A BMP converted: by our own reader, or, for one with a JPEG or PNG inside, by GDAL's library
// from that part of the file, placed as the BMP's world file places it.
#include <cstdint>
#include <optional>
#include <string>

#include "converter/formats/bmp_layout.h"
#include "converter/formats/stated_resolution.h"
#include "converter/gdal/gdal_session.h"
#include "converter/program/arguments.h"

namespace converter {

// The layout of a BMP, or nothing for any other file. Throws ConversionFailure for a BMP that
// cannot be read.
std::optional<BmpLayout> BmpLayoutOf(const std::string& source, std::uint64_t fileSize);

// Converts the BMP into the target and puts it into place. Throws ConversionFailure.
void ConvertBmpSource(const Arguments& arguments, const BmpLayout& bmp,
                      const std::optional<StatedResolution>& stated, GdalSession& session);

} // namespace converter
