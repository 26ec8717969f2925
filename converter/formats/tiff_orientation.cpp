/*
 * Takes the orientation from a SHORT field of one directory; a LONG, a 0 or a 9 gives 1, as a
 * missing tag does.
 */
#include "converter/formats/tiff_orientation.h"

#include "converter/formats/tiff_directory.h"
#include "converter/formats/tiff_tags.h"

namespace converter {

int TiffOrientation(const ReadAt& read, std::size_t index) {
    const auto directory = TiffDirectory::ReadIndex(read, index);
    const auto value = directory ? directory->Short(tiff_tag::kOrientation) : std::nullopt;
    return value && *value >= 1 && *value <= 8 ? static_cast<int>(*value) : 1;
}

} // namespace converter
