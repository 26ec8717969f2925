#pragma once
// One page of a source, as GDAL's library opens it, checked, turned into sRGB, turned upright and
// written into the page's partial file.
#include <functional>
#include <optional>
#include <string>

#include "converter/decisions/page_window.h"
#include "converter/files/target_files.h"
#include "converter/formats/stated_resolution.h"
#include "converter/gdal/bmp_placement.h"
#include "converter/gdal/gdal_session.h"
#include "converter/program/arguments.h"

namespace converter {

// One page of the source as GDAL's library opens it.
struct SourcePage {
    // The source, the part of it that GDAL's library is to read, or one page of either.
    std::string gdalName;
    // A TIF's page: the directory of its image.
    std::size_t tiffDirectory = 0;
    // A PDF's page: its boxes as Poppler reads them, once GDAL's library has opened the PDF.
    std::function<std::optional<PageBoxes>()> pdfBoxes;
    // What the page's TIF carries in its DocumentName: empty for the first page.
    std::string mark;
    // Whether the conversion is to stop while the page is written.
    std::function<bool()> stopAsked;
};

// openName: the source, or the part of it that GDAL's library is to read.
// stated: the resolution the source's header states. drivers: the only ones that may read it, or
// nothing for those of every format. placement: where a BMP around it places it, or nothing for the
// source's own coordinates. opened: set once the page is open, after which a failure is the
// page's own rather than the document's. Throws ConversionFailure.
void ConvertPage(const Arguments& arguments, const std::string& openName, const SourcePage& page,
                 const TargetFiles& files, const std::optional<StatedResolution>& stated,
                 GdalSession& session, bool& opened, const char* const* drivers = nullptr,
                 const BmpPlacement* placement = nullptr);

} // namespace converter
