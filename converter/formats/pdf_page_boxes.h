#pragma once
// The boxes of a PDF's first page, read by Poppler (which GDAL's library draws with and links in
// anyway): the library tells the size it draws but not the CropBox a viewer shows.
#include "converter/decisions/page_window.h"

#include <optional>
#include <string>

namespace converter {

// Nothing when Poppler cannot read the page; the page is then converted as GDAL's library draws
// it. Poppler finds a header that bytes come before by itself. Call it after GDAL's library has
// opened the PDF, which sets up Poppler for the process.
std::optional<PageBoxes> FirstPageBoxes(const std::string& source);

} // namespace converter
