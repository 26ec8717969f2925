#include "converter/gdal/tif_writer.h"

#include <cpl_string.h>

#include <algorithm>

#include "converter/program/failure.h"
#include "converter/gdal/gdal_handles.h"

namespace converter {
namespace {

ConversionFailure WriteFailure(const GdalMessages& messages) {
    return {"the TIF could not be written (is the disk full or the folder read-only?)",
            messages.LastFailure()};
}

} // namespace

void WriteTif(const TifRequest& request, RowSource& rows, GdalMessages& messages) {
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    if (driver == nullptr) {
        throw ConversionFailure{"GDAL's library has no TIF writer", {}};
    }
    CPLStringList options;
    for (const std::string& option : request.creationOptions) {
        options.AddString(option.c_str());
    }
    const int width = rows.Width();
    const int height = rows.Height();
    const int samples = rows.Samples();
    // Only the failures of writing count here: reading a PDF page may report flaws it drew over.
    std::size_t writeFailures = 0;
    const auto counted = [&messages, &writeFailures](auto&& step) {
        const std::size_t before = messages.failures.size();
        const auto result = step();
        writeFailures += messages.failures.size() - before;
        return result;
    };
    {
        UniqueDataset target(counted([&] {
            return GDALCreate(driver, request.path.c_str(), width, height, samples, GDT_Byte,
                              options.List());
        }));
        if (!target) {
            throw WriteFailure(messages);
        }
        if (request.describe) {
            request.describe(target.Get());
        }
        const int step = std::max(1, rows.PreferredRows());
        const std::size_t rowBytes =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(samples);
        std::vector<std::uint8_t> buffer(rowBytes *
                                         static_cast<std::size_t>(std::min(step, height)));
        for (int row = 0; row < height; row += step) {
            const int count = std::min(step, height - row);
            const std::span<std::uint8_t> part =
                std::span(buffer).first(rowBytes * static_cast<std::size_t>(count));
            rows.Read(row, count, part);
            if (counted([&] {
                    return GDALDatasetRasterIO(
                        target.Get(), GF_Write, 0, row, width, count, part.data(), width, count,
                        GDT_Byte, samples, nullptr, samples, static_cast<GSpacing>(rowBytes), 1);
                }) != CE_None) {
                throw WriteFailure(messages);
            }
            if (request.showProgress) {
                GDALTermProgress(static_cast<double>(row + count) / height, nullptr, nullptr);
            }
        }
        // Closing writes what is left; its failures count too.
        counted([&target] {
            target.Reset();
            return 0;
        });
    }
    if (writeFailures > 0) {
        throw WriteFailure(messages);
    }
}

} // namespace converter
