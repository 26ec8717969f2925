#pragma once
// The line that tells the user of a failed conversion.
#include "converter/decisions/conversion_failure.h"

#include <string>

namespace converter {

// The one line that tells the user, on the error stream, of a failure.
std::string FailureLine(const std::string& source, const ConversionFailure& failure);

} // namespace converter
