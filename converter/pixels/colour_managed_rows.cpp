#include "converter/pixels/colour_managed_rows.h"

#include <algorithm>
#include <stdexcept>

namespace converter {

ColourManagedRows::ColourManagedRows(std::unique_ptr<RowSource> rows,
                                     std::shared_ptr<const ColourTransform> transform)
    : rows_(std::move(rows)), transform_(std::move(transform)) {
    if (transform_->InputSamples() != rows_->Samples() ||
        transform_->OutputSamples() != rows_->Samples()) {
        throw std::logic_error("a colour transform of other samples than the rows'");
    }
}

void ColourManagedRows::Read(int firstRow, int rows, std::span<std::uint8_t> out) {
    rows_->Read(firstRow, rows, out);
    const auto width = static_cast<std::size_t>(Width());
    const std::size_t rowBytes = width * static_cast<std::size_t>(Samples());
    row_.resize(rowBytes);
    for (int row = 0; row < rows; ++row) {
        const std::span<std::uint8_t> stored =
            out.subspan(static_cast<std::size_t>(row) * rowBytes, rowBytes);
        std::copy(stored.begin(), stored.end(), row_.begin());
        transform_->Apply(row_, stored, width);
    }
}

} // namespace converter
