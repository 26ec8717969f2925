#pragma once
// A BMP's rows, read by our own reader through GDAL's file layer, for the TIF writer.
#include "converter/formats/bmp_pixels.h"
#include "converter/gdal/vsi_reader.h"
#include "converter/pixels/row_source.h"

#include <memory>
#include <string>
#include <vector>

namespace converter {

class BmpRows : public RowSource {
  public:
    // Throws ConversionFailure when the file cannot be opened or its RLE stream is damaged.
    BmpRows(const std::string& source, const BmpLayout& layout);

    int Width() const override { return static_cast<int>(pixels_->Width()); }
    int Height() const override { return static_cast<int>(pixels_->Height()); }
    int Samples() const override { return pixels_->Samples(); }
    int PreferredRows() const override { return static_cast<int>(pixels_->PreferredRows()); }
    void Read(int firstRow, int rows, std::span<std::uint8_t> out) override;

  private:
    std::unique_ptr<VsiReader> file_;
    std::unique_ptr<BmpPixels> pixels_;
};

} // namespace converter
