#include "converter/program/convert_image.h"

#include <cpl_vsi.h>
#include <gdal.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "converter/decisions/orientation.h"
#include "converter/decisions/target_resolution.h"
#include "converter/decisions/write_failure.h"
#include "converter/decisions/write_options.h"
#include "converter/files/partial_files.h"
#include "converter/files/target_files.h"
#include "converter/files/utf8_files.h"
#include "converter/formats/bmp_layout.h"
#include "converter/formats/jpeg_header_gaps.h"
#include "converter/formats/pdf_header.h"
#include "converter/formats/pdf_page_boxes.h"
#include "converter/formats/rik_blocks.h"
#include "converter/formats/rik_check.h"
#include "converter/formats/stated_resolution.h"
#include "converter/gdal/bmp_placement.h"
#include "converter/gdal/bmp_rows.h"
#include "converter/gdal/gdal_handles.h"
#include "converter/gdal/gdal_source.h"
#include "converter/gdal/gif_placement.h"
#include "converter/gdal/source_georeferencing.h"
#include "converter/gdal/spliced_file.h"
#include "converter/gdal/tif_writer.h"
#include "converter/gdal/vsi_reader.h"
#include "converter/pixels/turned_rows.h"
#include "converter/program/failure.h"
#include "helpers/leave_reason.h"

namespace converter {
namespace {

namespace fs = std::filesystem;

// A progress bar only for images that take more than a moment.
constexpr double kPixelsWorthAProgressBar = 16e6;

void CheckPaths(const Arguments& arguments) {
    std::error_code error;
    const fs::path source = PathOf(arguments.source);
    const fs::path target = PathOf(arguments.target);
    if (!fs::exists(source, error)) {
        throw ConversionFailure{"the source is not found", {}};
    }
    if (fs::is_directory(source, error)) {
        throw ConversionFailure{"the source is a folder, not an image", {}};
    }
    if (fs::is_directory(target, error)) {
        throw ConversionFailure{"the target \"" + arguments.target + "\" is a folder", {}};
    }
    const std::string folder = FolderOf(arguments.target);
    if (!fs::is_directory(PathOf(folder), error)) {
        throw ConversionFailure{"the target folder \"" + folder + "\" is not found", {}};
    }
    if (fs::exists(target, error) && fs::equivalent(source, target, error)) {
        throw ConversionFailure{"the source and the target are the same file", {}};
    }
}

std::vector<std::uint8_t> FirstBytes(const std::string& source, std::size_t count,
                                     std::uint64_t& fileSize) {
    std::vector<std::uint8_t> bytes(count);
    VSILFILE* file = VSIFOpenL(source.c_str(), "rb");
    if (file == nullptr) {
        throw ConversionFailure{"it cannot be opened for reading", {}};
    }
    bytes.resize(VSIFReadL(bytes.data(), 1, count, file));
    VSIFSeekL(file, 0, SEEK_END);
    fileSize = VSIFTellL(file);
    VSIFCloseL(file);
    return bytes;
}

// start: the source's first bytes.
std::optional<StatedResolution> StatedResolutionOf(const std::string& source,
                                                   std::span<const std::uint8_t> start) {
    VsiReader file(source);
    return SourceResolution(start, file.Reader());
}

void PutIntoPlace(PartialFileClaim& claim, bool worldFileChosen) {
    if (const auto failure = claim.PutIntoPlace(worldFileChosen)) {
        throw ConversionFailure{WriteFailureReason(*failure), {}};
    }
}

void CopyPalette(GDALColorTableH palette, GDALDatasetH target) {
    if (palette != nullptr) {
        GDALSetRasterColorTable(GDALGetRasterBand(target, 1), palette);
    }
}

void Write(const TargetFiles& files, const Choices& choices, RowSource& rows, ColourModel model,
           bool georeferenced, const Resolution& resolution,
           const std::function<void(GDALDatasetH)>& describe, GdalMessages& messages) {
    TifRequest request;
    request.path = files.partial;
    request.resolution = resolution;
    request.creationOptions = CreationOptions(choices, model, georeferenced);
    request.compression = choices.compression;
    request.describe = describe;
    request.showProgress =
        static_cast<double>(rows.Width()) * rows.Height() >= kPixelsWorthAProgressBar;
    WriteTif(request, rows, messages);
    std::error_code error;
    if (!fs::exists(PathOf(files.partial), error)) {
        throw ConversionFailure{"GDAL reported the TIF written, but it is not there", {}};
    }
}

// Every BMP but one with a JPEG or PNG inside is read by our own reader: GDAL's library misreads
// many kinds.
void ConvertBmp(const Arguments& arguments, const TargetFiles& files, const BmpLayout& layout,
                const std::optional<StatedResolution>& stated, GdalMessages& messages) {
    BmpRows rows(arguments.source, layout);
    UniqueColorTable palette;
    if (layout.content == BmpContent::Palette) {
        palette.Reset(GDALCreateColorTable(GPI_RGB));
        for (std::size_t i = 0; i * 3 < layout.palette.size(); ++i) {
            const GDALColorEntry entry{layout.palette[3 * i], layout.palette[3 * i + 1],
                                       layout.palette[3 * i + 2], 255};
            GDALSetColorEntry(palette.Get(), static_cast<int>(i), &entry);
        }
    }
    const BmpPlacement placement =
        PlacementOf(arguments.source, arguments.choices.georeferencing == Georeferencing::GeoTiff);
    const ColourModel model =
        layout.content == BmpContent::Palette ? ColourModel::Palette : ColourModel::Rgb;
    Write(
        files, arguments.choices, rows, model, placement.placed, TargetResolution(stated, 1),
        [&](GDALDatasetH target) {
            CopyPalette(palette.Get(), target);
            placement.ApplyTo(target);
        },
        messages);
}

// The layout of a BMP, or nothing for any other file.
std::optional<BmpLayout> BmpLayoutOf(const std::string& source, std::uint64_t fileSize) {
    VsiReader file(source);
    try {
        return ReadBmpLayout(file.Reader(), fileSize);
    } catch (const BmpRefused& refused) {
        throw ConversionFailure{refused.what(), {}};
    }
}

// The JPEG or PNG inside a BMP, as GDAL's library opens a part of a file.
std::string EmbeddedImage(const std::string& source, const BmpLayout& layout) {
    return "/vsisubfile/" + std::to_string(layout.pixelOffset) + "_" +
           std::to_string(layout.pixelBytes) + "," + source;
}

std::unique_ptr<SplicedFile> JpegWithoutStrayHeaderBytes(const std::string& name) {
    VsiReader file(name);
    const auto pieces = JpegWithoutHeaderGaps(file.Reader(), file.Size());
    return pieces ? std::make_unique<SplicedFile>(name, *pieces) : nullptr;
}

// The dataset the pixels are read from when it is not the one opened: the JPEG without its
// stray header bytes, or the RIK without what lies past its map data, which GDAL's library would
// read whole into memory with the last block.
UniqueDataset OpenPixels(const std::string& openName, const SourceDescription& description,
                         const SplicedFile* withoutGaps, GdalSession& session,
                         const char* const* drivers) {
    if (withoutGaps != nullptr) {
        return OpenSource(withoutGaps->Name(), session.Messages(), drivers);
    }
    if (description.format == SourceFormat::Rik) {
        VsiReader file(openName);
        if (const auto end = RikDataEnd(file.Reader(), file.Size())) {
            return OpenSource("/vsisubfile/0_" + std::to_string(*end) + "," + openName,
                              session.Messages(), drivers);
        }
    }
    return UniqueDataset();
}

// openName: the source, or the part of it that GDAL's library is to read.
// stated: the resolution the source's header states. drivers: the only ones that may read it, or
// nothing for those of every format. placement: where a BMP around it places it, or nothing for the
// source's own coordinates.
void ConvertWithGdal(const Arguments& arguments, const std::string& openName,
                     const TargetFiles& files, const std::optional<StatedResolution>& stated,
                     GdalSession& session, const char* const* drivers = nullptr,
                     const BmpPlacement* placement = nullptr) {
    GdalMessages& messages = session.Messages();
    // A JPEG with stray bytes between its header's segments is described and placed from the file
    // itself, and its pixels read from it without those bytes: any libjpeg warning still fails.
    const std::unique_ptr<SplicedFile> withoutGaps = JpegWithoutStrayHeaderBytes(openName);
    session.ReadSideFiles(true);
    session.FailOnLibjpegWarnings(withoutGaps == nullptr);
    UniqueDataset source = OpenSource(openName, messages, drivers);
    // GDAL's TIF reader reads its side files only when first asked for coordinates: asked now,
    // while it may read them.
    GDALGetSpatialRef(source.Get());
    session.FailOnLibjpegWarnings(true);
    session.ReadSideFiles(false);
    if (withoutGaps) {
        messages.readName = withoutGaps->Name();
        messages.shownName = openName;
    }
    SourceDescription description = Describe(source.Get(), arguments.source);
    if (placement != nullptr) {
        description.georeferenced = placement->placed;
    }
    if (description.format == SourceFormat::Rik &&
        (!messages.rikBounds || RikRowsMissing(*messages.rikBounds, description.height))) {
        throw ConversionFailure{"the RIK file is cut short (rows of its map are missing) or its "
                                "header is damaged",
                                {}};
    }
    if (description.format == SourceFormat::Rik) {
        VsiReader file(arguments.source);
        if (RikRleBlockCut(file.Reader(), file.Size()).value_or(false)) {
            throw ConversionFailure{"the RIK file is cut short (a block of its map is incomplete)",
                                    {}};
        }
    }
    const UniqueDataset pixels =
        OpenPixels(openName, description, withoutGaps.get(), session, drivers);
    const BandChoice bands = ChooseBands(description);
    const SampleScaling scaling = ChooseScaling(description, bands);
    if (scaling.kind == SampleScaling::Kind::Refused) {
        throw ConversionFailure{"it does not convert: " + scaling.refusal, {}};
    }
    PixelWindow window{0, 0, description.width, description.height};
    if (description.format == SourceFormat::Pdf) {
        if (const auto page = FirstPageBoxes(arguments.source)) {
            constexpr double kPointsPerInch = 72;
            window = ShownWindow(*page, arguments.choices.pdfDpi / kPointsPerInch,
                                 description.width, description.height);
        }
    }
    std::unique_ptr<RowSource> rows = GdalRows(pixels ? pixels.Get() : source.Get(), description,
                                               window, bands, scaling, messages);
    if (description.format == SourceFormat::Pdf || description.format == SourceFormat::Gif) {
        // A page is drawn straight into the rows read, and a GIF is held whole by its driver, both
        // past GDAL's block cache, which then holds only written strips, never read again: a small
        // cache keeps the memory down (an A0 page at 300 dpi by about 170 MiB).
        GDALSetCacheMax64(GIntBig{32} << 20);
    }
    const bool turned = ShouldTurn(description);
    if (turned) {
        rows = std::make_unique<TurnedRows>(std::move(rows), description.orientation);
    }
    const bool georeferenced = description.georeferenced && !turned;
    const Resolution resolution =
        description.format == SourceFormat::Pdf
            ? DrawnPageResolution(arguments.choices.pdfDpi)
            : TargetResolution(stated, turned ? description.orientation : 1);
    GDALColorTableH palette = bands.model == ColourModel::Palette
                                  ? GDALGetRasterColorTable(GDALGetRasterBand(source.Get(), 1))
                                  : nullptr;
    UniqueColorTable screenPalette;
    if (description.format == SourceFormat::Gif && palette != nullptr) {
        if (const auto canvas = GifCanvasOf(openName, description)) {
            screenPalette = PlaceOnScreen(*canvas, palette, rows);
            palette = screenPalette.Get();
            // The source's pixels that the target holds reach past the image on each side.
            window = PixelWindow{-canvas->imageX, -canvas->imageY, canvas->width, canvas->height};
        }
    }
    Write(
        files, arguments.choices, *rows, bands.model, georeferenced, resolution,
        [&](GDALDatasetH target) {
            CopyPalette(palette, target);
            if (georeferenced && placement != nullptr) {
                placement->ApplyTo(target);
            } else if (georeferenced) {
                CopyGeoreferencing(source.Get(), window, target,
                                   arguments.choices.georeferencing == Georeferencing::GeoTiff);
            }
        },
        messages);
}

void Convert(const Arguments& arguments, const std::string& programFolder) {
    CheckPaths(arguments);
    GdalSession session(arguments.choices, programFolder);
    RemoveLeftPartialFiles(FolderOf(arguments.target));
    PartialFileClaim claim(arguments.target);
    if (!claim.Claimed()) {
        throw ConversionFailure{WriteFailureReason(claim.Failure()), {}};
    }
    const TargetFiles& files = claim.Files();
    std::uint64_t fileSize = 0;
    const std::vector<std::uint8_t> start =
        FirstBytes(arguments.source, kPdfHeaderSearch, fileSize);
    const std::optional<StatedResolution> stated = StatedResolutionOf(arguments.source, start);
    if (const auto bmp = BmpLayoutOf(arguments.source, fileSize)) {
        if (bmp->content == BmpContent::Jpeg || bmp->content == BmpContent::Png) {
            static constexpr const char* kJpeg[] = {"JPEG", nullptr};
            static constexpr const char* kPng[] = {"PNG", nullptr};
            const BmpPlacement placement = PlacementOf(
                arguments.source, arguments.choices.georeferencing == Georeferencing::GeoTiff);
            ConvertWithGdal(arguments, EmbeddedImage(arguments.source, *bmp), files, stated,
                            session, bmp->content == BmpContent::Jpeg ? kJpeg : kPng, &placement);
        } else {
            ConvertBmp(arguments, files, *bmp, stated, session.Messages());
        }
        PutIntoPlace(claim, arguments.choices.georeferencing == Georeferencing::WorldFile);
        return;
    }
    const auto pdfHeader = PdfHeaderOffset(start);
    ConvertWithGdal(arguments,
                    pdfHeader ? PdfFromHeader(arguments.source, *pdfHeader, fileSize)
                              : arguments.source,
                    files, stated, session);
    PutIntoPlace(claim, arguments.choices.georeferencing == Georeferencing::WorldFile);
}

} // namespace

int ConvertImage(const Arguments& arguments, const std::string& programFolder, std::ostream& out,
                 std::ostream& err) {
    out << "Converting \"" << arguments.source << "\"" << std::endl;
    std::string line;
    try {
        Convert(arguments, programFolder);
        return kConverted;
    } catch (const ConversionFailure& failure) {
        line = FailureLine(arguments.source, failure);
    } catch (const std::bad_alloc&) {
        line = FailureLine(arguments.source, {"there is not enough memory for it", {}});
    } catch (const std::exception& exception) {
        line = FailureLine(arguments.source, {"an unexpected error", exception.what()});
    }
    err << line << std::endl;
    // The program that started the script shows the same line, its console being gone.
    ZezirUra::LeaveReason(line);
    return kFailed;
}

} // namespace converter
