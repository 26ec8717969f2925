#include "converter/gdal/tif_writer.h"

#include <cpl_string.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "converter/decisions/conversion_failure.h"
#include "converter/decisions/document_stop.h"
#include "converter/decisions/write_failure.h"
#include "converter/files/partial_files.h"
#include "converter/files/utf8_files.h"
#include "converter/gdal/gdal_handles.h"

namespace converter {
namespace {

// Less free than this after a failed write: the disk is full, whatever GDAL's words were.
constexpr std::uint64_t kNearlyFullBytes = 1 << 20;

ConversionFailure WriteFailure(const TifRequest& request, WriteStep step,
                               const GdalMessages& messages) {
    const std::string said =
        messages.writeFailures.empty() ? std::string() : messages.writeFailures.back();
    WriteFailureFacts facts{step, CauseOfGdalMessage(said), false, {}};
    if (facts.cause == SystemCause::Other) {
        const auto free = FreeBytes(FolderOf(request.path));
        if (free && *free < kNearlyFullBytes) {
            facts.cause = SystemCause::DiskFull;
        }
    }
    return {WriteFailureReason(facts), said, true};
}

// GDAL's messages count as writing ones while the target is written.
class Writing {
  public:
    explicit Writing(GdalMessages& messages) : messages_(messages) { messages_.writing = true; }
    ~Writing() { messages_.writing = false; }
    Writing(const Writing&) = delete;
    Writing& operator=(const Writing&) = delete;

  private:
    GdalMessages& messages_;
};

// The shortest text that reads back as the same number.
std::string NumberText(double value) {
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

// GDAL's TIF writer makes these three items the TIFF fields; set before any pixel is written.
void SetResolution(GDALDatasetH target, const Resolution& resolution) {
    GDALSetMetadataItem(target, "TIFFTAG_XRESOLUTION", NumberText(resolution.x).c_str(), nullptr);
    GDALSetMetadataItem(target, "TIFFTAG_YRESOLUTION", NumberText(resolution.y).c_str(), nullptr);
    GDALSetMetadataItem(target, "TIFFTAG_RESOLUTIONUNIT",
                        std::to_string(static_cast<int>(resolution.unit)).c_str(), nullptr);
}

} // namespace

void WriteTif(const TifRequest& request, RowSource& rows, GdalMessages& messages) {
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    if (driver == nullptr) {
        throw ConversionFailure{"GDAL's library has no TIF writer", {}, true};
    }
    const int width = rows.Width();
    const int height = rows.Height();
    const int samples = rows.Samples();
    if (BeyondClassicTiff(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                          static_cast<std::uint64_t>(samples), request.compression)) {
        throw ConversionFailure{
            WriteFailureReason({WriteStep::Create, SystemCause::ClassicTiffLimit, false, {}}), {}};
    }
    CPLStringList options;
    for (const std::string& option : request.creationOptions) {
        options.AddString(option.c_str());
    }
    messages.writtenFile = request.path;
    messages.writeFailures.clear();
    {
        UniqueDataset target;
        {
            const Writing writing(messages);
            target.Reset(GDALCreate(driver, request.path.c_str(), width, height, samples, GDT_Byte,
                                    options.List()));
        }
        if (!target) {
            throw WriteFailure(request, WriteStep::Create, messages);
        }
        SetResolution(target.Get(), request.resolution);
        if (request.describe) {
            request.describe(target.Get());
        }
        // Sized only once the source holds what it claims: a damaged source fails here, before
        // a band of its claimed width is allocated.
        rows.ReadAhead();
        const std::size_t rowBytes =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(samples);
        const int step = std::clamp(rows.PreferredRows(), 1, height);
        std::vector<std::uint8_t> buffer(rowBytes * static_cast<std::size_t>(step));
        for (int row = 0; row < height; row += step) {
            const int count = std::min(step, height - row);
            const std::span<std::uint8_t> part =
                std::span(buffer).first(rowBytes * static_cast<std::size_t>(count));
            rows.Read(row, count, part);
            const Writing writing(messages);
            if (GDALDatasetRasterIO(target.Get(), GF_Write, 0, row, width, count, part.data(),
                                    width, count, GDT_Byte, samples, nullptr, samples,
                                    static_cast<GSpacing>(rowBytes), 1) != CE_None) {
                throw WriteFailure(request, WriteStep::Write, messages);
            }
            if (request.showProgress) {
                GDALTermProgress(static_cast<double>(row + count) / height, nullptr, nullptr);
            }
            // Between strips, so that a page of minutes ends within moments; the dataset is
            // closed on the way out and the partial file left to its owner to remove.
            if (request.stopAsked && request.stopAsked()) {
                throw ConversionStopped{};
            }
        }
        // Closing writes what is left; its failures count too.
        const Writing writing(messages);
        target.Reset();
    }
    if (!messages.writeFailures.empty()) {
        throw WriteFailure(request, WriteStep::Write, messages);
    }
}

} // namespace converter
