// Bands of rows on their way to the TIF: sized by their bytes, and a turned image's sized only
// once its stored rows were read, so that a header's claim alone allocates nothing large.
#include "converter/decisions/conversion_failure.h"
#include "converter/decisions/row_band.h"
#include "converter/pixels/turned_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace converter;

TEST(RowBands, FitTheirBytesButHoldAtLeastOneRow) {
    constexpr std::uint64_t kMiB = 1 << 20;
    struct Case {
        const char* what;
        std::uint64_t rowBytes;
        int preferred;
        int height;
        int rows;
    } const cases[] = {
        {"small rows: as many as preferred", 1000, 64, 10000, 64},
        {"no more than the image has", 1000, 64, 43, 43},
        {"a preference of none counts one", 1000, 0, 10, 1},
        {"a turned row 8,126,464 RGB pixels wide: one", 8126464u * 3, 64, 43, 1},
        {"rows of 1 MiB: sixteen", kMiB, 64, 1000, 16},
        {"a row larger than a band: still one", 100 * kMiB, 64, 1000, 1},
        {"an empty row counts one byte", 0, 64, 1000, 64},
        {"a band's worth exactly", kBandBytes / 8, 8, 100, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RowsPerBand(c.rowBytes, c.preferred, c.height), c.rows) << c.what;
    }
}

// A source that claims a tall image and fails at the given row, counting the bytes asked for.
class ClaimedRows : public RowSource {
  public:
    ClaimedRows(int width, int height, int failAt)
        : width_(width), height_(height), failAt_(failAt) {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    int Samples() const override { return 3; }
    int PreferredRows() const override { return 5; }
    void Read(int firstRow, int rows, std::span<std::uint8_t> out) override {
        bytesAsked += out.size();
        if (firstRow + rows > failAt_) {
            throw ConversionFailure{"its image data is damaged or cut short", {}};
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] =
                static_cast<std::uint8_t>(firstRow + i / (static_cast<std::size_t>(width_) * 3));
        }
    }
    std::size_t bytesAsked = 0;

  private:
    int width_;
    int height_;
    int failAt_;
};

TEST(RowBands, ATurnedClaimFailsAtItsFirstMissingRowBeforeAShownRowIsSized) {
    // 43 x 8,126,464 turned a quarter anticlockwise: 8,126,464 wide shown, with 5 rows stored.
    auto stored = std::make_unique<ClaimedRows>(43, 8126464, 5);
    ClaimedRows* counted = stored.get();
    TurnedRows turned(std::move(stored), 8);
    EXPECT_EQ(turned.Width(), 8126464);
    EXPECT_EQ(turned.Height(), 43);
    EXPECT_EQ(turned.PreferredRows(), 1);
    EXPECT_THROW(turned.ReadAhead(), ConversionFailure);
    // The first band of 5 rows, then the second that fails: nothing near a shown row's bytes.
    EXPECT_EQ(counted->bytesAsked, 2u * 5 * 43 * 3);
}

TEST(RowBands, ATurnedImageReadAheadIsShownAsViewersShowIt) {
    auto stored = std::make_unique<ClaimedRows>(2, 3, 3);
    TurnedRows turned(std::move(stored), 6);
    turned.ReadAhead();
    // Turned a quarter clockwise: the shown first row is the stored first column, bottom up.
    std::vector<std::uint8_t> row(3 * 3);
    turned.Read(0, 1, row);
    EXPECT_EQ(row, (std::vector<std::uint8_t>{2, 2, 2, 1, 1, 1, 0, 0, 0}));
}

} // namespace
