#pragma once
// A GIF as viewers show it, where GDAL's library reads its first image alone: the image at its
// place on the GIF's logical screen, the rest in the background colour.
#include <gdal.h>

#include <memory>
#include <optional>
#include <string>

#include "converter/decisions/gif_canvas.h"
#include "converter/decisions/source_description.h"
#include "converter/gdal/gdal_handles.h"
#include "converter/pixels/row_source.h"

namespace converter {

// The screen of the GIF named, or nothing when the image alone is what viewers show.
std::optional<GifCanvas> GifCanvasOf(const std::string& name, const SourceDescription& description);

// Puts the image's rows on the screen; the palette is the image's, with the background colour
// added when it has none like it.
UniqueColorTable PlaceOnScreen(const GifCanvas& canvas, GDALColorTableH imagePalette,
                               std::unique_ptr<RowSource>& rows);

} // namespace converter
