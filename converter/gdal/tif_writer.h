#pragma once
// Writes the target's pixels as a TIF through GDAL's GTiff driver.
#include "converter/decisions/target_resolution.h"
#include "converter/gdal/gdal_session.h"
#include "converter/pixels/row_source.h"

#include <gdal.h>

#include <functional>
#include <string>
#include <vector>

namespace converter {

struct TifRequest {
    std::string path;
    std::vector<std::string> creationOptions;
    // For the size a classic TIFF can hold before anything is written.
    Compression compression = Compression::PackBits;
    // Gives the new TIF what it keeps besides the pixels (palette, georeferencing), before any
    // pixel is written.
    std::function<void(GDALDatasetH)> describe;
    Resolution resolution = kUnstatedResolution;
    bool showProgress = false;
    // Asked after each strip written; true ends the writing there (see document_stop.h).
    std::function<bool()> stopAsked;
};

// Throws ConversionFailure, or ConversionStopped when asked to stop; what it wrote of the file is
// then the caller's to remove. A failure of writing is told by its cause, never as damage of the
// source.
void WriteTif(const TifRequest& request, RowSource& rows, GdalMessages& messages);

} // namespace converter
