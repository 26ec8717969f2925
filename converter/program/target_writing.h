#pragma once
// The TIF of a page written from its rows into the page's partial file, with the options the
// choices and the colours ask for.
#include <gdal.h>

#include <functional>

#include "converter/decisions/band_choice.h"
#include "converter/decisions/choices.h"
#include "converter/decisions/target_resolution.h"
#include "converter/files/target_files.h"
#include "converter/gdal/gdal_session.h"
#include "converter/pixels/row_source.h"

namespace converter {

// describe: adds what the pixels do not say (palette, coordinates, page mark) to the target.
// stopAsked: whether to stop while the strips are written. Throws ConversionFailure.
void WriteTarget(const TargetFiles& files, const Choices& choices, RowSource& rows,
                 ColourModel model, bool georeferenced, const Resolution& resolution,
                 const std::function<void(GDALDatasetH)>& describe, GdalMessages& messages,
                 std::function<bool()> stopAsked = {});

// Gives the target the palette, when there is one.
void CopyPalette(GDALColorTableH palette, GDALDatasetH target);

} // namespace converter
