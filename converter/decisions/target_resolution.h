#pragma once
// The resolution every target states (TIFF 6.0 requires XResolution, YResolution and
// ResolutionUnit): the source's own where it states one, else 72 dpi.
#include "converter/formats/stated_resolution.h"

namespace converter {

// TIFF's ResolutionUnit numbers.
enum class ResolutionUnit { Inch = 2, Centimetre = 3 };

struct Resolution {
    double x = 0;
    double y = 0;
    ResolutionUnit unit = ResolutionUnit::Inch;
    bool operator==(const Resolution&) const = default;
};

// What most readers assume of a TIF without the fields. "No unit" with 1/1, the other choice
// TIFF offers, makes some old readers print at 1 dpi.
inline constexpr Resolution kUnstatedResolution{72, 72, ResolutionUnit::Inch};

// shownOrientation: the orientation the target's pixels were turned by (1 when kept as stored);
// a quarter turn (5 to 8) swaps the two values. A source that gives only the shape of its pixels
// (unit none), or values no scan has, states none.
Resolution TargetResolution(const std::optional<StatedResolution>& stated, int shownOrientation);

// A PDF page as drawn.
Resolution DrawnPageResolution(int dpi);

} // namespace converter
