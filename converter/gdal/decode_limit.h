#pragma once
// Images refused before a pixel is read because decoding them takes more memory than this machine
// gives a conversion, told as such rather than as damage.
#include <cstdint>
#include <string>

namespace converter {

// What one image may take for decoding on this machine.
std::uint64_t DecodeLimitHere();

// Throws the reason when the JPEG that GDAL's library reads by this name needs more than the
// limit; anything else passes.
void RefuseJpegTooLargeToDecode(const std::string& gdalName);

} // namespace converter
