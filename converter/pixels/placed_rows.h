#pragma once
// An image's rows at a place on a larger canvas of one value (a palette index): the canvas's own
// rows are made as they are read, never held, so a canvas that a header claims costs no memory.
#include "converter/pixels/row_source.h"

#include <memory>
#include <vector>

namespace converter {

class PlacedRows : public RowSource {
  public:
    // The image's first pixel at (x, y) on a canvas of width x height, cut at its edges.
    PlacedRows(std::unique_ptr<RowSource> image, int width, int height, int x, int y,
               std::uint8_t fill);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    int Samples() const override { return image_->Samples(); }
    int PreferredRows() const override;
    void ReadAhead() override { image_->ReadAhead(); }
    void Read(int firstRow, int rows, std::span<std::uint8_t> out) override;

  private:
    std::unique_ptr<RowSource> image_;
    int width_;
    int height_;
    int x_;
    int y_;
    std::uint8_t fill_;
    std::vector<std::uint8_t> imageRows_;
};

} // namespace converter
