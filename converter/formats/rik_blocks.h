#pragma once
// An RLE-compressed RIK cut inside a block: GDAL's library draws the missing runs black and says
// nothing, so the header and the block offsets are read here and each block's runs counted.
#include "converter/formats/byte_reader.h"

#include <optional>

namespace converter {

// True when a block's runs end before its pixels do; false when every block is whole; nothing
// when the file is no RLE-compressed RIK that this reader knows (then GDAL's checks alone apply).
std::optional<bool> RikRleBlockCut(const ReadAt& read, std::uint64_t fileSize);

// Where a RIK's map data ends at the latest. GDAL's library reads the last block to the end of the
// file, so bytes appended after it (junk, a second copy) would all be read into memory; no block of
// any RIK compression takes more than two bytes a pixel, so nothing past that bound is the map's.
// Nothing when the file holds nothing past it or is no RIK this reader knows.
std::optional<std::uint64_t> RikDataEnd(const ReadAt& read, std::uint64_t fileSize);

} // namespace converter
