#pragma once
// The pages of a PDF and their boxes, read by Poppler (which GDAL's library draws with and links in
// anyway): the library tells the size it draws but not the CropBox a viewer shows.
#include "converter/decisions/page_window.h"

#include <optional>
#include <string>
#include <vector>

namespace converter {

// Each page's boxes in order; nothing for a page Poppler cannot read, which is then converted as
// GDAL's library draws it. Nothing at all when Poppler cannot read the document. Poppler finds a
// header that bytes come before by itself. Call it after GDAL's library has opened the PDF, which
// sets up Poppler for the process.
std::optional<std::vector<std::optional<PageBoxes>>> DocumentPageBoxes(const std::string& source);

} // namespace converter
