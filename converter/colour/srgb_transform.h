#pragma once
// Little CMS's transform of a source's colours into sRGB, as colour-managed viewers show them:
// perceptual intent with black-point compensation. Grey stays grey, on sRGB's curve.
#include <memory>

#include "converter/decisions/colour_correction.h"
#include "converter/pixels/colour_transform.h"

namespace converter {

// Nothing when there is no correction, when its profile cannot be read (the image is then
// converted as it is, as viewers show it), or when the profile is sRGB's in all but its name.
std::unique_ptr<ColourTransform> SrgbTransform(const ColourCorrection& correction);

} // namespace converter
