#pragma once
// A conversion that cannot go on, with its reason in words for the user and, where GDAL said
// something, GDAL's own words as the detail. Thrown wherever the converter meets it.
#include <string>

namespace converter {

struct ConversionFailure {
    std::string reason;
    std::string detail;
    // A failure of writing the target (a full disk, a folder that may not be written), which
    // every later page of a document would meet too.
    bool ofWriting = false;
};

} // namespace converter
