/*
 * Tag numbers in ascending order, handed to TiffDirectory's lookups, which compare them with the
 * 16-bit tag at the start of each entry.
 */
#pragma once
// The numbers of the TIFF tags our own readers look at.
#include <cstdint>

namespace converter::tiff_tag {

inline constexpr std::uint32_t kNewSubfileType = 254;
inline constexpr std::uint32_t kSubfileType = 255;
inline constexpr std::uint32_t kImageWidth = 256;
inline constexpr std::uint32_t kImageLength = 257;
inline constexpr std::uint32_t kBitsPerSample = 258;
inline constexpr std::uint32_t kCompression = 259;
// Offsets and byte counts belong in pairs, 273 with 279 for strips and 324 with 325 for tiles;
// ReadTiffDataPlaces matches the two fields value by value.
inline constexpr std::uint32_t kStripOffsets = 273;
inline constexpr std::uint32_t kOrientation = 274;
inline constexpr std::uint32_t kSamplesPerPixel = 277;
inline constexpr std::uint32_t kRowsPerStrip = 278;
inline constexpr std::uint32_t kStripByteCounts = 279;
inline constexpr std::uint32_t kXResolution = 282;
inline constexpr std::uint32_t kYResolution = 283;
inline constexpr std::uint32_t kPlanarConfiguration = 284;
inline constexpr std::uint32_t kResolutionUnit = 296;
inline constexpr std::uint32_t kTileWidth = 322;
inline constexpr std::uint32_t kTileLength = 323;
inline constexpr std::uint32_t kTileOffsets = 324;
inline constexpr std::uint32_t kTileByteCounts = 325;

} // namespace converter::tiff_tag
