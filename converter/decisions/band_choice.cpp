#include "converter/decisions/band_choice.h"

namespace converter {

BandChoice ChooseBands(const SourceDescription& source) {
    const auto& bands = source.bands;
    if (!bands.empty() && bands[0] == BandColour::Palette) {
        return {ColourModel::Palette, {1}};
    }
    if (bands.size() >= 4 && bands[0] == BandColour::Cyan && bands[1] == BandColour::Magenta &&
        bands[2] == BandColour::Yellow && bands[3] == BandColour::Black) {
        return {ColourModel::CmykToRgb, {1, 2, 3, 4}};
    }
    // Three bands or more are colour even when the source names them not (a TIF of three grey
    // samples shows as RGB in viewers too).
    if (bands.size() >= 3) {
        return {ColourModel::Rgb, {1, 2, 3}};
    }
    return {ColourModel::Grey, {1}};
}

} // namespace converter
