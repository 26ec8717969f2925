#pragma once
// Whether a TIF's header places the data of the image it claims in the file: known from its
// fields before a row of the claimed size is allocated. A header that places fewer strips or tiles
// than its image needs, or data past the file's end, is damage that libtiff would meet anyway at
// that strip, after GDAL's library had allocated blocks and rows by the claimed width.
#include <cstdint>
#include <optional>

namespace converter {

// The shape the header claims, as TIFF's fields give it (a missing RowsPerStrip is 2^32 - 1).
struct TiffShape {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t samples = 1;
    std::uint64_t bitsPerSample = 1;
    // PlanarConfiguration 2: each sample in strips or tiles of its own.
    bool separatePlanes = false;
    std::uint64_t rowsPerStrip = 0xFFFFFFFF;
    // Both set for a tiled image.
    std::optional<std::uint64_t> tileWidth;
    std::optional<std::uint64_t> tileLength;
};

// The strips or tiles the claimed image needs; none when the shape has no sense (a tile of no
// width), which is left to the library to refuse.
std::optional<std::uint64_t> BlocksClaimed(const TiffShape& shape);

// The bytes that an uncompressed strip or tile (counted from 0, planes one after another) holds:
// libtiff reads no more of it, whatever its byte count says.
std::uint64_t UncompressedBlockBytes(const TiffShape& shape, std::uint64_t block);

// What the header places in the file.
struct TiffDataPlaces {
    std::uint64_t blocksClaimed = 0;
    // Entries of StripOffsets or TileOffsets.
    std::uint64_t blocksPlaced = 0;
    // A strip or tile's bytes run past the file's end.
    bool pastTheEnd = false;
};

bool TiffDataMissing(const TiffDataPlaces& places);

} // namespace converter
