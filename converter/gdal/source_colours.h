#pragma once
// The colours a source opened by GDAL's library states, and the change of its pixels and palette
// into sRGB that they ask for.
#include <memory>
#include <string>

#include "converter/decisions/band_choice.h"
#include "converter/decisions/colour_correction.h"
#include "converter/decisions/source_description.h"
#include "converter/formats/bmp_layout.h"
#include "converter/gdal/gdal_handles.h"
#include "converter/pixels/colour_transform.h"

namespace converter {

// A JPEG's, PNG's or TIF's embedded profile, a PNG's sRGB, gAMA and cHRM chunks, as GDAL's
// library gives them in its "COLOR_PROFILE" metadata.
StatedColours StatedColoursOf(GDALDatasetH dataset);

// Nothing when the source's pixels stay as they are.
std::shared_ptr<const ColourTransform> SourceColourTransform(GDALDatasetH dataset,
                                                             const SourceDescription& description,
                                                             const BandChoice& bands);

// A CMYK TIF that GDAL's library would hand over as libtiff makes RGB of its inks, opened again
// for its inks themselves when it carries a CMYK profile that makes them colours; nothing
// otherwise. name: the source or its page, as GDAL's library opened it.
UniqueDataset InksForTheirProfile(GDALDatasetH dataset, const std::string& name);

// The same for a BMP read by our own reader: its V5 header's embedded profile.
std::shared_ptr<const ColourTransform> BmpColourTransform(const std::string& source,
                                                          const BmpLayout& layout);

// The palette with each entry's colour changed, its transparency kept; nothing for a palette of
// other than RGB entries.
UniqueColorTable PaletteInSrgb(GDALColorTableH palette, const ColourTransform& transform);

} // namespace converter
