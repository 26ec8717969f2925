/*
 * Sizes a band by the smallest of three limits, then raises it to one row.
 */
#include "converter/decisions/row_band.h"

#include <algorithm>

namespace converter {

int RowsPerBand(std::uint64_t rowBytes, int preferredRows, int height) {
    // Rows of 6,000,000 bytes fit twice; an empty row counts as one byte to avoid dividing by
    // zero.
    const std::uint64_t fitting = kBandBytes / std::max<std::uint64_t>(rowBytes, 1);
    const std::uint64_t wanted = static_cast<std::uint64_t>(std::max(1, preferredRows));
    const std::uint64_t rows = std::min({fitting, wanted, static_cast<std::uint64_t>(height)});
    return static_cast<int>(std::max<std::uint64_t>(rows, 1));
}

} // namespace converter
