#include "converter/pixels/turned_rows.h"

#include <algorithm>

#include "converter/decisions/orientation.h"

namespace converter {

TurnedRows::TurnedRows(std::unique_ptr<RowSource> stored, int orientation)
    : stored_(std::move(stored)), orientation_(orientation) {}

int TurnedRows::Width() const {
    return ShownSize(orientation_, {stored_->Width(), stored_->Height()}).width;
}

int TurnedRows::Height() const {
    return ShownSize(orientation_, {stored_->Width(), stored_->Height()}).height;
}

void TurnedRows::Read(int firstRow, int rows, std::span<std::uint8_t> out) {
    const PixelSize stored{stored_->Width(), stored_->Height()};
    const std::size_t rowBytes =
        static_cast<std::size_t>(stored.width) * static_cast<std::size_t>(Samples());
    if (pixels_.empty()) {
        pixels_.resize(rowBytes * static_cast<std::size_t>(stored.height));
        for (int row = 0; row < stored.height; row += stored_->PreferredRows()) {
            const int count = std::min(stored_->PreferredRows(), stored.height - row);
            stored_->Read(row, count,
                          std::span(pixels_).subspan(rowBytes * static_cast<std::size_t>(row),
                                                     rowBytes * static_cast<std::size_t>(count)));
        }
    }
    const std::size_t shownRowBytes =
        static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Samples());
    for (int row = 0; row < rows; ++row) {
        CopyShownRow(orientation_, stored, Samples(), pixels_, firstRow + row,
                     out.subspan(shownRowBytes * static_cast<std::size_t>(row), shownRowBytes));
    }
}

} // namespace converter
