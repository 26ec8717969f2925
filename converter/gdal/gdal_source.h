#pragma once
// The source opened once through GDAL's library, described for the decisions, and read as the
// target's rows.
#include "converter/decisions/band_choice.h"
#include "converter/decisions/page_window.h"
#include "converter/decisions/sample_scaling.h"
#include "converter/decisions/source_description.h"
#include "converter/gdal/gdal_handles.h"
#include "converter/gdal/gdal_session.h"
#include "converter/pixels/colour_transform.h"
#include "converter/pixels/row_source.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace converter {

// Opens the source with the drivers of the seven formats only (but BMP's, whose pixels our own
// reader reads), or with the given list of drivers. Throws ConversionFailure.
UniqueDataset OpenSource(const std::string& source, GdalMessages& messages,
                         const char* const* drivers = nullptr);

// The source as the decisions see it; its orientation as its format keeps it (a TIF's of the
// image in the directory at tiffDirectory).
SourceDescription Describe(GDALDatasetH dataset, const std::string& source,
                           std::size_t tiffDirectory = 0);

// The chosen bands of the window's pixels, 8-bit as the scaling says; inks become RGB through
// their profile's transform, or without one as libtiff turns them.
std::unique_ptr<RowSource> GdalRows(GDALDatasetH dataset, const SourceDescription& description,
                                    const PixelWindow& window, const BandChoice& bands,
                                    const SampleScaling& scaling, GdalMessages& messages,
                                    std::shared_ptr<const ColourTransform> inks = nullptr);

} // namespace converter
