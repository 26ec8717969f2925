#pragma once
// A conversion that cannot go on, with its reason in words for the user and, where GDAL said
// something, GDAL's own words as the detail.
#include <string>

namespace converter {

struct ConversionFailure {
    std::string reason;
    std::string detail;
};

// The one line that tells the user, on the error stream, of a failure.
std::string FailureLine(const std::string& source, const ConversionFailure& failure);

} // namespace converter
