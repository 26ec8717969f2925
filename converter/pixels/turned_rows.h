#pragma once
// The rows of a source as viewers show them turned. Turning needs every stored row for each
// shown one, so the image is held once, 8-bit, while the target is written; it is held as its
// rows arrive, so a header that claims more rows than the file has costs no more memory than the
// rows it has.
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
    int PreferredRows() const override;
    void ReadAhead() override;
    void Read(int firstRow, int rows, std::span<std::uint8_t> out) override;

  private:
    void ReadStoredRows();

    std::unique_ptr<RowSource> stored_;
    int orientation_;
    // The stored rows in the bands they were read in, and where each row starts.
    std::vector<std::vector<std::uint8_t>> bands_;
    std::vector<const std::uint8_t*> rowStarts_;
};

} // namespace converter
