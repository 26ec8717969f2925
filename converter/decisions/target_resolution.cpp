/*
 * Turns the resolution a source states into per-inch or per-centimetre values for the target,
 * falls back to kUnstatedResolution where none is usable, and swaps the axes last for a
 * quarter-turned picture.
 */
#include "converter/decisions/target_resolution.h"

#include <utility>

namespace converter {
namespace {

// Pixels per unit beyond these are damage, not a scan's resolution (and TIFF's fractions cannot
// hold all of them).
constexpr double kLeast = 1e-3;
constexpr double kMost = 1e6;

bool Plausible(double value) {
    // NaN fails both comparisons, so it is rejected just as zero, negative and infinite values
    // are.
    return value >= kLeast && value <= kMost;
}

std::optional<Resolution> AsStated(const StatedResolution& stated) {
    Resolution resolution{stated.x, stated.y, ResolutionUnit::Inch};
    switch (stated.unit) {
    case StatedUnit::None:
        return std::nullopt;
    case StatedUnit::Inch:
        break;
    case StatedUnit::Centimetre:
        resolution.unit = ResolutionUnit::Centimetre;
        break;
    case StatedUnit::Metre:
        // ResolutionUnit has no metre: 11811 pixels per metre become 118.11 per centimetre, and
        // the range check sees the converted value.
        resolution = {stated.x / 100, stated.y / 100, ResolutionUnit::Centimetre};
        break;
    }
    // One implausible axis discards both.
    if (!Plausible(resolution.x) || !Plausible(resolution.y)) {
        return std::nullopt;
    }
    return resolution;
}

} // namespace

Resolution TargetResolution(const std::optional<StatedResolution>& stated, int shownOrientation) {
    Resolution resolution =
        stated ? AsStated(*stated).value_or(kUnstatedResolution) : kUnstatedResolution;
    if (shownOrientation >= 5 && shownOrientation <= 8) {
        std::swap(resolution.x, resolution.y);
    }
    return resolution;
}

Resolution DrawnPageResolution(int dpi) {
    return {static_cast<double>(dpi), static_cast<double>(dpi), ResolutionUnit::Inch};
}

} // namespace converter
