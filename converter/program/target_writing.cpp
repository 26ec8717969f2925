/*
 * Bundles a page's path, resolution, creation options and callbacks into one request, has the TIF
 * written from the rows, then confirms that the partial file exists. The palette helper is meant
 * for the describe callback, where the target dataset is at hand.
 */
#include "converter/program/target_writing.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "converter/decisions/conversion_failure.h"
#include "converter/decisions/write_options.h"
#include "converter/files/utf8_files.h"
#include "converter/gdal/tif_writer.h"

namespace converter {
namespace {

// A progress bar only for images that take more than a moment.
constexpr double kPixelsWorthAProgressBar = 16e6;

} // namespace

void WriteTarget(const TargetFiles& files, const Choices& choices, RowSource& rows,
                 ColourModel model, bool georeferenced, const Resolution& resolution,
                 const std::function<void(GDALDatasetH)>& describe, GdalMessages& messages,
                 std::function<bool()> stopAsked) {
    TifRequest request;
    request.path = files.partial;
    request.resolution = resolution;
    request.creationOptions = CreationOptions(choices, model, georeferenced);
    request.compression = choices.compression;
    request.describe = describe;
    // Multiplied as double, so large dimensions cannot overflow an integer; 4000 x 4000 pixels is
    // exactly 16e6 and already shows the bar.
    request.showProgress =
        static_cast<double>(rows.Width()) * rows.Height() >= kPixelsWorthAProgressBar;
    request.stopAsked = std::move(stopAsked);
    WriteTif(request, rows, messages);
    std::error_code error;
    // With an error code given, a failed lookup returns false instead of throwing, so it too ends
    // as a ConversionFailure.
    if (!std::filesystem::exists(PathOf(files.partial), error)) {
        throw ConversionFailure{"GDAL reported the TIF written, but it is not there", {}};
    }
}

void CopyPalette(GDALColorTableH palette, GDALDatasetH target) {
    // Null for every colour model but Palette.
    if (palette != nullptr) {
        GDALSetRasterColorTable(GDALGetRasterBand(target, 1), palette);
    }
}

} // namespace converter
