#pragma once
// How many rows of an image are handled at once on their way to the TIF: a band of rows is one
// buffer, so its size follows its bytes, never the rows a source would like alone (a turned image
// a few rows high may be millions of pixels wide).
#include <cstdint>

namespace converter {

// At most this many bytes a band, unless one row alone is larger.
inline constexpr std::uint64_t kBandBytes = std::uint64_t{16} << 20;

// The rows of one band: as many as the source prefers while they fit kBandBytes, at least one,
// and never more than the image has. rowBytes: the bytes of one row.
int RowsPerBand(std::uint64_t rowBytes, int preferredRows, int height);

} // namespace converter
