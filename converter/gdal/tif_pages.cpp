#include "converter/gdal/tif_pages.h"

#include "converter/decisions/tiff_pages.h"
#include "converter/formats/tiff_directory.h"
#include "converter/formats/tiff_tags.h"
#include "converter/gdal/vsi_reader.h"

namespace converter {

std::vector<std::size_t> TiffPages(const std::string& source) {
    // More pages than any scanned document has; a longer chain is cut there.
    constexpr std::size_t kMostDirectories = 100000;
    VsiReader file(source);
    std::vector<std::size_t> pages;
    std::size_t index = 0;
    TiffDirectory::VisitChain(file.Reader(), kMostDirectories, [&](const TiffDirectory& directory) {
        if (IsTiffPage({directory.Number(tiff_tag::kNewSubfileType),
                        directory.Number(tiff_tag::kSubfileType)})) {
            pages.push_back(index);
        }
        ++index;
        return true;
    });
    if (pages.empty()) {
        pages.push_back(0);
    }
    return pages;
}

} // namespace converter
