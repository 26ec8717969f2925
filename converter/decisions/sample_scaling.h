#pragma once
// How samples become 8 bits as a viewer shows them.
#include "converter/decisions/band_choice.h"
#include "converter/decisions/source_description.h"

#include <cstdint>
#include <optional>
#include <string>

namespace converter {

struct SampleScaling {
    enum class Kind {
        // Bytes as they are: 8-bit samples and palette indices.
        Unchanged,
        // 0..2^bits-1 spread over 0..255.
        FromBits,
        // The band's own lowest to highest value over 0..255; a declared nodata value is a hole.
        Stretch,
        // Samples no viewer shows as a picture; the reason says which.
        Refused,
    };
    Kind kind = Kind::Unchanged;
    int bits = 8;
    std::string refusal;
};

// Grey of 1, 2 or 4 bits spans black to white; 9 to 15-bit samples scale from the depth the
// source declares, 16-bit ones from 0..65535, and a 12-bit JPEG (which GDAL hands over as 16-bit
// without a depth) from 12 bits. A PNG always counts at its full depth: the PNG standard stores
// samples scaled to it, whatever its sBIT says. Other types are stretched.
SampleScaling ChooseScaling(const SourceDescription& source, const BandChoice& bands);

std::uint8_t ScaleFromBits(double value, int bits);

struct StretchRange {
    double lowest = 0;
    double highest = 0;
    // Only a stretched kind has holes: in the other kinds a declared nodata value (a PNG's
    // transparent colour, say) is a colour like any other.
    std::optional<double> nodata;
};

// Holes and values that are no number are drawn black.
std::uint8_t Stretch(double value, const StretchRange& range);

} // namespace converter
