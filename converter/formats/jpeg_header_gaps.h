#pragma once
// Stray bytes between the segments of a JPEG's header, before its first scan: libjpeg skips them
// with a warning ("extraneous bytes before marker"), and viewers show the picture whole, as none of
// it lies there. Bytes amid the compressed data of a scan are another matter, left to libjpeg.
#include "converter/formats/byte_reader.h"

#include <optional>
#include <vector>

namespace converter {

struct BytePiece {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// The pieces of the file, in order, that make it a JPEG without the stray bytes of its header;
// nothing when it has none, or when its header cannot be followed to its first scan (a cut file,
// a damaged segment, too many or too long gaps): libjpeg then judges the file as it is.
std::optional<std::vector<BytePiece>> JpegWithoutHeaderGaps(const ReadAt& read, std::uint64_t size);

} // namespace converter
