#pragma once
// A V4 or V5 BMP read row by row with its own header (GDAL's library refuses these).
#include "converter/formats/bmp_header.h"
#include "converter/pixels/row_source.h"

#include <cpl_vsi.h>

#include <string>
#include <vector>

namespace converter {

class BmpRows : public RowSource {
  public:
    // Throws ConversionFailure when the file cannot be opened.
    BmpRows(const std::string& source, const BmpHeader& header, bool palette);
    ~BmpRows() override;
    BmpRows(const BmpRows&) = delete;
    BmpRows& operator=(const BmpRows&) = delete;

    int Width() const override { return header_.width; }
    int Height() const override { return static_cast<int>(BmpShownHeight(header_)); }
    int Samples() const override { return palette_ ? 1 : 3; }
    int PreferredRows() const override { return 64; }
    void Read(int firstRow, int rows, std::span<std::uint8_t> out) override;

    // Red, green, blue of each palette entry.
    std::vector<std::uint8_t> Palette();

  private:
    BmpHeader header_;
    bool palette_;
    VSILFILE* file_ = nullptr;
    std::vector<std::uint8_t> stored_;
};

} // namespace converter
