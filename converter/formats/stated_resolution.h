#pragma once
// The resolution a source states in its own header: a TIF's fields, a JPEG's JFIF density or EXIF
// fields, a PNG's pHYs chunk, a BMP's pixels per metre. Read by our own code: GDAL's library
// reads none of the JPEG's, PNG's or BMP's, and gives a TIF's rounded.
#include "converter/formats/byte_reader.h"

#include <cstddef>
#include <optional>

namespace converter {

// As the source says it; None: the two values give the shape of a pixel, not its size.
enum class StatedUnit { None, Inch, Centimetre, Metre };

struct StatedResolution {
    double x = 0;
    double y = 0;
    StatedUnit unit = StatedUnit::None;
    bool operator==(const StatedResolution&) const = default;
};

// None where the file states none or its header cannot be read. A TIF's of the image in the
// directory at `index` (from 0).
std::optional<StatedResolution> TiffResolution(const ReadAt& read, std::size_t index = 0);
std::optional<StatedResolution> JpegResolution(const ReadAt& read);
std::optional<StatedResolution> PngResolution(const ReadAt& read);
// From the BMP's first bytes (its file header and as much of its info header as the file has).
std::optional<StatedResolution> BmpResolution(std::span<const std::uint8_t> firstBytes);

// The source's kind told by its first bytes, and read as that kind; none for a kind that states
// no resolution (GIF, RIK, PDF) or an unknown one.
std::optional<StatedResolution> SourceResolution(std::span<const std::uint8_t> firstBytes,
                                                 const ReadAt& read);

} // namespace converter
