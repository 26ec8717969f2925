#pragma once
// The rows of a source as viewers show them turned. Turning needs every stored row for each
// shown one, so the image is held once, 8-bit, while the target is written.
#include "converter/pixels/row_source.h"

#include <memory>
#include <vector>

namespace converter {

class TurnedRows : public RowSource {
  public:
    TurnedRows(std::unique_ptr<RowSource> stored, int orientation);

    int Width() const override;
    int Height() const override;
    int Samples() const override { return stored_->Samples(); }
    int PreferredRows() const override { return 64; }
    void Read(int firstRow, int rows, std::span<std::uint8_t> out) override;

  private:
    std::unique_ptr<RowSource> stored_;
    int orientation_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace converter
