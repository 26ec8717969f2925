#pragma once
// An RLE-compressed RIK cut inside a block: GDAL's library draws the missing runs black and says
// nothing, so the header and the block offsets are read here and each block's runs counted.
#include "converter/formats/byte_reader.h"

#include <optional>

namespace converter {

// True when a block's runs end before its pixels do; false when every block is whole; nothing
// when the file is no RLE-compressed RIK that this reader knows (then GDAL's checks alone apply).
std::optional<bool> RikRleBlockCut(const ReadAt& read, std::uint64_t fileSize);

} // namespace converter
