#include "converter/pixels/turned_rows.h"

#include <algorithm>

#include "converter/decisions/orientation.h"
#include "converter/decisions/row_band.h"

namespace converter {

TurnedRows::TurnedRows(std::unique_ptr<RowSource> stored, int orientation)
    : stored_(std::move(stored)), orientation_(orientation) {}

int TurnedRows::Width() const {
    return ShownSize(orientation_, {stored_->Width(), stored_->Height()}).width;
}

int TurnedRows::Height() const {
    return ShownSize(orientation_, {stored_->Width(), stored_->Height()}).height;
}

// A turned row of a tall image is as wide as the image is tall: a few of them make a band.
int TurnedRows::PreferredRows() const {
    constexpr int kRowsWanted = 64;
    return RowsPerBand(static_cast<std::uint64_t>(Width()) * static_cast<std::uint64_t>(Samples()),
                       kRowsWanted, Height());
}

// Each band is allocated only once the band before it was read whole: a damaged source fails at
// its first missing row, holding no more than the rows it proved to have.
void TurnedRows::ReadStoredRows() {
    const int height = stored_->Height();
    const int step = std::max(1, stored_->PreferredRows());
    const std::size_t rowBytes =
        static_cast<std::size_t>(stored_->Width()) * static_cast<std::size_t>(Samples());
    for (int row = 0; row < height; row += step) {
        const int count = std::min(step, height - row);
        std::vector<std::uint8_t> band(rowBytes * static_cast<std::size_t>(count));
        stored_->Read(row, count, band);
        for (int i = 0; i < count; ++i) {
            rowStarts_.push_back(band.data() + rowBytes * static_cast<std::size_t>(i));
        }
        bands_.push_back(std::move(band));
    }
}

void TurnedRows::ReadAhead() {
    if (rowStarts_.empty()) {
        ReadStoredRows();
    }
}

void TurnedRows::Read(int firstRow, int rows, std::span<std::uint8_t> out) {
    ReadAhead();
    const PixelSize stored{stored_->Width(), stored_->Height()};
    const std::size_t shownRowBytes =
        static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Samples());
    for (int row = 0; row < rows; ++row) {
        CopyShownRow(orientation_, stored, Samples(), rowStarts_, firstRow + row,
                     out.subspan(shownRowBytes * static_cast<std::size_t>(row), shownRowBytes));
    }
}

} // namespace converter
