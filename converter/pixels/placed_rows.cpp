#include "converter/pixels/placed_rows.h"

#include <algorithm>
#include <cstring>

namespace converter {
namespace {

// A band of canvas rows of about this many bytes at a time.
constexpr std::size_t kBandBytes = 4u << 20;

} // namespace

PlacedRows::PlacedRows(std::unique_ptr<RowSource> image, int width, int height, int x, int y,
                       std::uint8_t fill)
    : image_(std::move(image)), width_(width), height_(height), x_(x), y_(y), fill_(fill) {}

int PlacedRows::PreferredRows() const {
    const std::size_t rowBytes = std::max<std::size_t>(1, static_cast<std::size_t>(width_) *
                                                              static_cast<std::size_t>(Samples()));
    return static_cast<int>(std::clamp<std::size_t>(
        kBandBytes / rowBytes, 1, static_cast<std::size_t>(std::max(1, height_))));
}

void PlacedRows::Read(int firstRow, int rows, std::span<std::uint8_t> out) {
    std::fill(out.begin(), out.end(), fill_);
    const int samples = Samples();
    const int first = std::max(firstRow, y_);
    const int end = std::min({firstRow + rows, y_ + image_->Height(), height_});
    const int shown = x_ < width_ ? std::min(image_->Width(), width_ - x_) : 0;
    if (first >= end || shown <= 0) {
        return;
    }
    const auto imageRowBytes =
        static_cast<std::size_t>(image_->Width()) * static_cast<std::size_t>(samples);
    const auto canvasRowBytes =
        static_cast<std::size_t>(width_) * static_cast<std::size_t>(samples);
    const auto shownBytes = static_cast<std::size_t>(shown) * static_cast<std::size_t>(samples);
    imageRows_.resize(imageRowBytes * static_cast<std::size_t>(end - first));
    image_->Read(first - y_, end - first, imageRows_);
    for (int row = first; row < end; ++row) {
        std::memcpy(out.data() + canvasRowBytes * static_cast<std::size_t>(row - firstRow) +
                        static_cast<std::size_t>(x_) * static_cast<std::size_t>(samples),
                    imageRows_.data() + imageRowBytes * static_cast<std::size_t>(row - first),
                    shownBytes);
    }
}

} // namespace converter
