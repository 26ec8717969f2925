#pragma once
// Where a TIF's directory places the data of its image: its shape and the strips or tiles its
// offsets and byte counts give, checked against the file's size a piece at a time.
#include "converter/decisions/tiff_data.h"
#include "converter/formats/byte_reader.h"

#include <cstddef>
#include <optional>

namespace converter {

// None when the directory cannot be read or tells no shape or no offsets: GDAL's library judges
// those itself.
std::optional<TiffDataPlaces> ReadTiffDataPlaces(const ReadAt& read, std::size_t directory,
                                                 std::uint64_t fileSize);

} // namespace converter
