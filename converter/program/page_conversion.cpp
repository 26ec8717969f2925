#include "converter/program/page_conversion.h"

#include <gdal.h>

#include <memory>
#include <utility>

#include "converter/decisions/band_choice.h"
#include "converter/decisions/conversion_failure.h"
#include "converter/decisions/orientation.h"
#include "converter/decisions/sample_scaling.h"
#include "converter/decisions/target_resolution.h"
#include "converter/formats/jpeg_header_gaps.h"
#include "converter/formats/rik_blocks.h"
#include "converter/formats/rik_check.h"
#include "converter/gdal/decode_limit.h"
#include "converter/gdal/gdal_handles.h"
#include "converter/gdal/gdal_source.h"
#include "converter/gdal/gif_placement.h"
#include "converter/gdal/source_colours.h"
#include "converter/gdal/source_georeferencing.h"
#include "converter/gdal/spliced_file.h"
#include "converter/gdal/tif_data_check.h"
#include "converter/gdal/vsi_reader.h"
#include "converter/pixels/colour_managed_rows.h"
#include "converter/pixels/turned_rows.h"
#include "converter/program/target_writing.h"

namespace converter {
namespace {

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

} // namespace

void ConvertPage(const Arguments& arguments, const std::string& openName, const SourcePage& page,
                 const TargetFiles& files, const std::optional<StatedResolution>& stated,
                 GdalSession& session, bool& opened, const char* const* drivers,
                 const BmpPlacement* placement) {
    GdalMessages& messages = session.Messages();
    // What the library said of an earlier page of the document is no flaw of this one.
    messages.failures.clear();
    messages.pdfStreamDamage.reset();
    // A JPEG with stray bytes between its header's segments is described and placed from the file
    // itself, and its pixels read from it without those bytes: any libjpeg warning still fails.
    const std::unique_ptr<SplicedFile> withoutGaps = JpegWithoutStrayHeaderBytes(openName);
    session.ReadSideFiles(true);
    session.FailOnLibjpegWarnings(withoutGaps == nullptr);
    UniqueDataset source = OpenSource(page.gdalName, messages, drivers);
    opened = true;
    // GDAL's TIF reader reads its side files only when first asked for coordinates: asked now,
    // while it may read them.
    GDALGetSpatialRef(source.Get());
    session.FailOnLibjpegWarnings(true);
    session.ReadSideFiles(false);
    if (withoutGaps) {
        messages.readName = withoutGaps->Name();
        messages.shownName = openName;
    }
    SourceDescription description = Describe(source.Get(), arguments.source, page.tiffDirectory);
    if (placement != nullptr) {
        description.georeferenced = placement->placed;
    }
    if (description.format == SourceFormat::Jpeg) {
        RefuseJpegTooLargeToDecode(page.gdalName);
    }
    if (description.format == SourceFormat::Tiff) {
        CheckTifData(arguments.source, page.tiffDirectory);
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
    // Inks that their profile makes colours are read as inks, not as libtiff makes RGB of them.
    UniqueDataset inks = InksForTheirProfile(source.Get(), page.gdalName);
    if (inks) {
        description.bands = Describe(inks.Get(), arguments.source, page.tiffDirectory).bands;
    }
    const UniqueDataset pixels =
        inks ? std::move(inks)
             : OpenPixels(openName, description, withoutGaps.get(), session, drivers);
    const BandChoice bands = ChooseBands(description);
    const SampleScaling scaling = ChooseScaling(description, bands);
    if (scaling.kind == SampleScaling::Kind::Refused) {
        throw ConversionFailure{"it does not convert: " + scaling.refusal, {}};
    }
    PixelWindow window{0, 0, description.width, description.height};
    if (description.format == SourceFormat::Pdf && page.pdfBoxes) {
        if (const auto boxes = page.pdfBoxes()) {
            constexpr double kPointsPerInch = 72;
            window = ShownWindow(*boxes, arguments.choices.pdfDpi / kPointsPerInch,
                                 description.width, description.height);
        }
    }
    // Colours as the source's profile defines them, before anything moves the pixels.
    const std::shared_ptr<const ColourTransform> colours =
        SourceColourTransform(source.Get(), description, bands);
    std::unique_ptr<RowSource> rows =
        GdalRows(pixels ? pixels.Get() : source.Get(), description, window, bands, scaling,
                 messages, bands.model == ColourModel::CmykToRgb ? colours : nullptr);
    if (colours && (bands.model == ColourModel::Rgb || bands.model == ColourModel::Grey)) {
        rows = std::make_unique<ColourManagedRows>(std::move(rows), colours);
    }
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
    UniqueColorTable managedPalette;
    if (palette != nullptr && colours) {
        managedPalette = PaletteInSrgb(palette, *colours);
        palette = managedPalette ? managedPalette.Get() : palette;
    }
    UniqueColorTable screenPalette;
    if (description.format == SourceFormat::Gif && palette != nullptr) {
        if (const auto canvas = GifCanvasOf(openName, description)) {
            screenPalette = PlaceOnScreen(*canvas, palette, rows);
            palette = screenPalette.Get();
            // The source's pixels that the target holds reach past the image on each side.
            window = PixelWindow{-canvas->imageX, -canvas->imageY, canvas->width, canvas->height};
        }
    }
    WriteTarget(
        files, arguments.choices, *rows, bands.model, georeferenced, resolution,
        [&](GDALDatasetH target) {
            CopyPalette(palette, target);
            if (!page.mark.empty()) {
                GDALSetMetadataItem(target, "TIFFTAG_DOCUMENTNAME", page.mark.c_str(), nullptr);
            }
            if (georeferenced && placement != nullptr) {
                placement->ApplyTo(target);
            } else if (georeferenced) {
                CopyGeoreferencing(source.Get(), window, target,
                                   arguments.choices.georeferencing == Georeferencing::GeoTiff);
            }
        },
        messages, page.stopAsked);
}

} // namespace converter
