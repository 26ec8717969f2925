#pragma once
// The images of a TIF that are its pages, read by our own reader of its directories: GDAL's library
// tells them apart by NewSubfileType alone, not by the older SubfileType.
#include <cstddef>
#include <string>
#include <vector>

namespace converter {

// The directories (from 0) of the source's pages, in order; the first directory alone when the
// source is no TIF or none of its images is a page.
std::vector<std::size_t> TiffPages(const std::string& source);

} // namespace converter
