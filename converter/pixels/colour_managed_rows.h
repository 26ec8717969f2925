#pragma once
// The rows of a source with each pixel's colour changed as its profile says, one row at a time.
#include <memory>
#include <vector>

#include "converter/pixels/colour_transform.h"
#include "converter/pixels/row_source.h"

namespace converter {

class ColourManagedRows : public RowSource {
  public:
    // The transform takes and gives the rows' own samples.
    ColourManagedRows(std::unique_ptr<RowSource> rows,
                      std::shared_ptr<const ColourTransform> transform);

    int Width() const override { return rows_->Width(); }
    int Height() const override { return rows_->Height(); }
    int Samples() const override { return rows_->Samples(); }
    int PreferredRows() const override { return rows_->PreferredRows(); }
    void Read(int firstRow, int rows, std::span<std::uint8_t> out) override;

  private:
    std::unique_ptr<RowSource> rows_;
    std::shared_ptr<const ColourTransform> transform_;
    std::vector<std::uint8_t> row_;
};

} // namespace converter
