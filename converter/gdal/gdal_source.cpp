#include "converter/gdal/gdal_source.h"

#include <cpl_conv.h>
#include <cpl_string.h>
#include <cpl_vsi.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "converter/decisions/cmyk.h"
#include "converter/decisions/conversion_failure.h"
#include "converter/decisions/decode_memory.h"
#include "converter/formats/tiff_orientation.h"
#include "converter/gdal/decode_limit.h"
#include "converter/gdal/gdal_messages.h"

namespace converter {
namespace {

// The drivers of the formats; a file of another kind is not read whatever its name. BMPs are read
// by our own reader.
constexpr const char* kDrivers[] = {"GTiff", "JPEG", "PNG", "GIF", "BIGGIF", "RIK", "PDF", nullptr};

// How much of the source one read takes: the samples of a band of rows as numbers of 8 bytes.
constexpr std::size_t kReadBytes = 16u << 20;
// Poppler draws the whole page again for every read of a PDF, however few rows it asks for (the
// page's images are decoded and scaled in full each time), so a page is read in as few bands of
// rows of at most this many bytes as there can be: a page of 8,681 x 8,681 at 300 dpi in one, A0
// in two. Each read holds the band twice (Poppler's drawing and ours) beside the page's images.
constexpr std::size_t kPdfReadBytes = 224u << 20;

SourceFormat FormatOf(std::string_view driver) {
    if (driver == "GTiff") {
        return SourceFormat::Tiff;
    }
    if (driver == "JPEG") {
        return SourceFormat::Jpeg;
    }
    if (driver == "PNG") {
        return SourceFormat::Png;
    }
    if (driver == "BMP") {
        return SourceFormat::Bmp;
    }
    if (driver == "GIF" || driver == "BIGGIF") {
        return SourceFormat::Gif;
    }
    if (driver == "RIK") {
        return SourceFormat::Rik;
    }
    if (driver == "PDF") {
        return SourceFormat::Pdf;
    }
    return SourceFormat::Other;
}

SampleType TypeOf(GDALDataType type) {
    switch (type) {
    case GDT_Byte:
        return SampleType::Byte;
    case GDT_UInt16:
        return SampleType::UInt16;
    case GDT_Int16:
        return SampleType::Int16;
    case GDT_UInt32:
        return SampleType::UInt32;
    case GDT_Int32:
        return SampleType::Int32;
    case GDT_Float32:
        return SampleType::Float32;
    case GDT_Float64:
        return SampleType::Float64;
    default:
        return GDALDataTypeIsComplex(type) ? SampleType::Complex : SampleType::Other;
    }
}

BandColour ColourOf(GDALColorInterp colour) {
    switch (colour) {
    case GCI_Undefined:
        return BandColour::Undefined;
    case GCI_GrayIndex:
        return BandColour::Grey;
    case GCI_PaletteIndex:
        return BandColour::Palette;
    case GCI_RedBand:
        return BandColour::Red;
    case GCI_GreenBand:
        return BandColour::Green;
    case GCI_BlueBand:
        return BandColour::Blue;
    case GCI_AlphaBand:
        return BandColour::Alpha;
    case GCI_CyanBand:
        return BandColour::Cyan;
    case GCI_MagentaBand:
        return BandColour::Magenta;
    case GCI_YellowBand:
        return BandColour::Yellow;
    case GCI_BlackBand:
        return BandColour::Black;
    default:
        return BandColour::Other;
    }
}

int OrientationNumber(const char* text) {
    if (text == nullptr) {
        return 1;
    }
    const int value = std::atoi(text);
    return value >= 1 && value <= 8 ? value : 1;
}

int TiffOrientationOf(const std::string& source, std::size_t directory) {
    VSILFILE* file = VSIFOpenL(source.c_str(), "rb");
    if (file == nullptr) {
        return 1;
    }
    const int orientation = TiffOrientation(
        [file](std::uint64_t offset, std::span<std::uint8_t> into) {
            return VSIFSeekL(file, offset, SEEK_SET) == 0 &&
                   VSIFReadL(into.data(), 1, into.size(), file) == into.size();
        },
        directory);
    VSIFCloseL(file);
    return orientation;
}

class GdalRowSource : public RowSource {
  public:
    GdalRowSource(GDALDatasetH dataset, const SourceDescription& description,
                  const PixelWindow& window, const BandChoice& bands, const SampleScaling& scaling,
                  GdalMessages& messages, std::shared_ptr<const ColourTransform> inks)
        : dataset_(dataset), description_(description), window_(window), bands_(bands),
          scaling_(scaling), messages_(messages), inkProfile_(std::move(inks)) {
        // Finding a stretched band's range decodes its blocks, which GDAL's library then keeps:
        // a damaged block's warning, said now and never again, fails the first read.
        failuresBefore_ = messages_.failures.size();
        for (const int band : bands_.bands) {
            GDALRasterBandH handle = GDALGetRasterBand(dataset_, band);
            StretchRange range;
            if (scaling_.kind == SampleScaling::Kind::Stretch) {
                int hasNodata = FALSE;
                const double nodata = GDALGetRasterNoDataValue(handle, &hasNodata);
                if (hasNodata) {
                    range.nodata = nodata;
                }
                std::array<double, 2> lowestHighest{};
                const std::size_t failuresBeforeRange = messages_.failures.size();
                if (GDALComputeRasterMinMax(handle, FALSE, lowestHighest.data()) != CE_None) {
                    // A band of nothing but holes is drawn black: its "no valid pixels" is no
                    // damage, and a block that cannot be decoded fails again when its rows are
                    // read.
                    messages_.failures.resize(failuresBeforeRange);
                    lowestHighest = {0, 0};
                }
                range.lowest = lowestHighest[0];
                range.highest = lowestHighest[1];
            }
            ranges_.push_back(range);
        }
        int blockWidth = 0;
        int blockHeight = 0;
        GDALGetBlockSize(GDALGetRasterBand(dataset_, 1), &blockWidth, &blockHeight);
        const std::size_t rowBytes = static_cast<std::size_t>(Width()) * bands_.bands.size() * 8;
        preferredRows_ =
            std::clamp(static_cast<int>(kReadBytes / std::max<std::size_t>(rowBytes, 1)), 1,
                       std::max(1, Height()));
        if (blockHeight > 1 && preferredRows_ > blockHeight) {
            preferredRows_ -= preferredRows_ % blockHeight;
        }
        if (IsDrawnPage()) {
            // Equal bands, so that the last read is not a nearly empty one that costs as much.
            // In 64 bits: a large page's bytes overflow a 32-bit size.
            const auto height = static_cast<std::uint64_t>(std::max(1, Height()));
            const std::uint64_t pageBytes =
                static_cast<std::uint64_t>(Width()) * height * bands_.bands.size();
            const std::uint64_t reads =
                std::max<std::uint64_t>(1, (pageBytes + kPdfReadBytes - 1) / kPdfReadBytes);
            preferredRows_ = static_cast<int>((height + reads - 1) / reads);
        }
    }

    int Width() const override { return window_.width; }
    int Height() const override { return window_.height; }
    int Samples() const override { return bands_.TargetSamples(); }
    int PreferredRows() const override { return preferredRows_; }

    void Read(int firstRow, int rows, std::span<std::uint8_t> out) override {
        const int count = static_cast<int>(bands_.bands.size());
        if (IsDrawnPage()) {
            // All bands in one read: read band by band, GDAL's PDF driver draws the page again for
            // each band and each block of 1024 x 1024 of a large page.
            std::vector<int> map = bands_.bands;
            const GSpacing pixel = count;
            CheckRead(GDALDatasetRasterIOEx(dataset_, GF_Read, window_.x, window_.y + firstRow,
                                            Width(), rows, out.data(), Width(), rows, GDT_Byte,
                                            count, map.data(), pixel, pixel * Width(), 1, nullptr));
            return;
        }
        const std::size_t pixels =
            static_cast<std::size_t>(Width()) * static_cast<std::size_t>(rows);
        const bool inks = bands_.model == ColourModel::CmykToRgb;
        std::span<std::uint8_t> samples = out;
        if (inks) {
            inkBuffer_.resize(pixels * 4);
            samples = inkBuffer_;
        }
        for (int i = 0; i < count; ++i) {
            ReadBand(i, count, firstRow, rows, samples);
        }
        if (inks && inkProfile_) {
            inkProfile_->Apply(samples, out, pixels);
        } else if (inks) {
            for (std::size_t p = 0; p < pixels; ++p) {
                const Rgb rgb = CmykToRgb(samples[4 * p], samples[4 * p + 1], samples[4 * p + 2],
                                          samples[4 * p + 3]);
                out[3 * p] = rgb.red;
                out[3 * p + 1] = rgb.green;
                out[3 * p + 2] = rgb.blue;
            }
        }
    }

  private:
    // A PDF page, drawn as 8-bit RGB: its bands are read together, in large bands of rows.
    bool IsDrawnPage() const {
        return description_.format == SourceFormat::Pdf &&
               scaling_.kind == SampleScaling::Kind::Unchanged &&
               bands_.model != ColourModel::CmykToRgb;
    }

    void ReadBand(int index, int count, int firstRow, int rows, std::span<std::uint8_t> samples) {
        GDALRasterBandH band =
            GDALGetRasterBand(dataset_, bands_.bands[static_cast<std::size_t>(index)]);
        const int width = Width();
        const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows);
        CPLErr result = CE_None;
        if (scaling_.kind == SampleScaling::Kind::Unchanged) {
            result = GDALRasterIO(band, GF_Read, window_.x, window_.y + firstRow, width, rows,
                                  samples.data() + index, width, rows, GDT_Byte, count,
                                  static_cast<GSpacing>(width) * count);
        } else {
            values_.resize(pixels);
            result = GDALRasterIO(band, GF_Read, window_.x, window_.y + firstRow, width, rows,
                                  values_.data(), width, rows, GDT_Float64, 0, 0);
            const StretchRange& range = ranges_[static_cast<std::size_t>(index)];
            const auto stride = static_cast<std::size_t>(count);
            const auto at = static_cast<std::size_t>(index);
            if (scaling_.kind == SampleScaling::Kind::FromBits) {
                for (std::size_t p = 0; p < pixels; ++p) {
                    samples[p * stride + at] = ScaleFromBits(values_[p], scaling_.bits);
                }
            } else {
                for (std::size_t p = 0; p < pixels; ++p) {
                    samples[p * stride + at] = Stretch(values_[p], range);
                }
            }
        }
        CheckRead(result);
    }

    // A failed read, or a failure reported on the way (a libjpeg warning), means damage.
    void CheckRead(CPLErr result) {
        const bool reported = messages_.failures.size() > failuresBefore_ &&
                              FailsTheConversion(description_.format, MessageMeaning::Other);
        if (messages_.pdfStreamDamage) {
            throw ConversionFailure{"its content is damaged (a compressed stream in it is broken "
                                    "or cut short)",
                                    *messages_.pdfStreamDamage};
        }
        if (result != CE_None || reported || messages_.rikBlockLost) {
            if (auto tooLarge = MemoryRefusal(messages_.LastFailure(), DecodeLimitHere())) {
                throw ConversionFailure{std::move(*tooLarge), messages_.LastFailure()};
            }
            if (description_.format == SourceFormat::Rik) {
                throw ConversionFailure{"the RIK file is cut short or damaged (blocks of its map "
                                        "cannot be read)",
                                        messages_.LastFailure()};
            }
            throw ConversionFailure{"its image data is damaged or cut short",
                                    messages_.LastFailure()};
        }
    }

    GDALDatasetH dataset_;
    SourceDescription description_;
    PixelWindow window_;
    BandChoice bands_;
    SampleScaling scaling_;
    GdalMessages& messages_;
    std::vector<StretchRange> ranges_;
    std::vector<double> values_;
    std::vector<std::uint8_t> inkBuffer_;
    std::shared_ptr<const ColourTransform> inkProfile_;
    int preferredRows_ = 1;
    std::size_t failuresBefore_ = 0;
};

} // namespace

UniqueDataset OpenSource(const std::string& source, GdalMessages& messages,
                         const char* const* drivers) {
    UniqueDataset dataset(GDALOpenEx(source.c_str(),
                                     GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                                     drivers != nullptr ? drivers : kDrivers, nullptr, nullptr));
    if (!dataset) {
        if (messages.passwordNeeded) {
            throw ConversionFailure{"the PDF is protected by a password", {}};
        }
        throw ConversionFailure{"GDAL cannot read it as an image (it is damaged, or not the kind "
                                "of image its name says)",
                                messages.LastFailure()};
    }
    if (GDALGetRasterCount(dataset.Get()) < 1 || GDALGetRasterXSize(dataset.Get()) < 1 ||
        GDALGetRasterYSize(dataset.Get()) < 1) {
        throw ConversionFailure{"GDAL finds no image in it", {}};
    }
    return dataset;
}

SourceDescription Describe(GDALDatasetH dataset, const std::string& source,
                           std::size_t tiffDirectory) {
    SourceDescription description;
    GDALDriverH driver = GDALGetDatasetDriver(dataset);
    description.format = FormatOf(driver ? GDALGetDriverShortName(driver) : "");
    description.width = GDALGetRasterXSize(dataset);
    description.height = GDALGetRasterYSize(dataset);
    const int count = GDALGetRasterCount(dataset);
    for (int band = 1; band <= count; ++band) {
        description.bands.push_back(
            ColourOf(GDALGetRasterColorInterpretation(GDALGetRasterBand(dataset, band))));
    }
    GDALRasterBandH first = GDALGetRasterBand(dataset, 1);
    description.sampleType = TypeOf(GDALGetRasterDataType(first));
    if (const char* bits = GDALGetMetadataItem(first, "NBITS", "IMAGE_STRUCTURE")) {
        const int value = std::atoi(bits);
        if (value > 0) {
            description.declaredBits = value;
        }
    }
    description.orientation =
        OrientationNumber(GDALGetMetadataItem(dataset, "EXIF_Orientation", nullptr));
    if (description.format == SourceFormat::Tiff) {
        // GDAL's library reads no TIFF Orientation tag; the tag wins over an EXIF copy of it.
        const int tag = TiffOrientationOf(source, tiffDirectory);
        if (tag != 1) {
            description.orientation = tag;
        }
    }
    std::array<double, 6> transform{};
    description.georeferenced =
        GDALGetGeoTransform(dataset, transform.data()) == CE_None || GDALGetGCPCount(dataset) > 0;
    return description;
}

std::unique_ptr<RowSource> GdalRows(GDALDatasetH dataset, const SourceDescription& description,
                                    const PixelWindow& window, const BandChoice& bands,
                                    const SampleScaling& scaling, GdalMessages& messages,
                                    std::shared_ptr<const ColourTransform> inks) {
    return std::make_unique<GdalRowSource>(dataset, description, window, bands, scaling, messages,
                                           std::move(inks));
}

} // namespace converter
