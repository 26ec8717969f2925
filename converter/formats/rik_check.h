#pragma once
// A RIK cut short: GDAL's library shows the blocks that are there as the whole image, and names
// the bounds of its header only in its debug output. The bounds say how many rows the map has.
#include <optional>
#include <string_view>

namespace converter {

struct RikBounds {
    double south = 0;
    double west = 0;
    double north = 0;
    double east = 0;
    double metresPerPixel = 0;
};

// The bounds out of the RIK driver's debug message of the file's parameters.
std::optional<RikBounds> ParseRikParameters(std::string_view message);

// Fewer rows shown than the header's bounds span.
bool RikRowsMissing(const RikBounds& bounds, int shownHeight);

} // namespace converter
