#include "converter/program/convert_image.h"

#include <cpl_vsi.h>
#include <gdal.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "converter/decisions/document_stop.h"
#include "converter/decisions/orientation.h"
#include "converter/decisions/page_names.h"
#include "converter/decisions/page_outcome.h"
#include "converter/decisions/target_resolution.h"
#include "converter/decisions/write_failure.h"
#include "converter/decisions/write_options.h"
#include "converter/files/page_files.h"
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
#include "converter/gdal/decode_limit.h"
#include "converter/gdal/gdal_handles.h"
#include "converter/gdal/gdal_source.h"
#include "converter/gdal/gif_placement.h"
#include "converter/gdal/source_colours.h"
#include "converter/gdal/source_georeferencing.h"
#include "converter/gdal/spliced_file.h"
#include "converter/gdal/tif_data_check.h"
#include "converter/gdal/tif_pages.h"
#include "converter/gdal/tif_writer.h"
#include "converter/gdal/vsi_reader.h"
#include "converter/pixels/colour_managed_rows.h"
#include "converter/pixels/turned_rows.h"
#include "converter/program/failure.h"
#include "converter/program/page_drawing.h"
#include "helpers/leave_reason.h"
#include "helpers/pages_line.h"
#include "helpers/stop_request.h"
#include "helpers/stop_variable.h"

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

void CopyPalette(GDALColorTableH palette, GDALDatasetH target) {
    if (palette != nullptr) {
        GDALSetRasterColorTable(GDALGetRasterBand(target, 1), palette);
    }
}

void Write(const TargetFiles& files, const Choices& choices, RowSource& rows, ColourModel model,
           bool georeferenced, const Resolution& resolution,
           const std::function<void(GDALDatasetH)>& describe, GdalMessages& messages,
           std::function<bool()> stopAsked = {}) {
    TifRequest request;
    request.path = files.partial;
    request.resolution = resolution;
    request.creationOptions = CreationOptions(choices, model, georeferenced);
    request.compression = choices.compression;
    request.describe = describe;
    request.showProgress =
        static_cast<double>(rows.Width()) * rows.Height() >= kPixelsWorthAProgressBar;
    request.stopAsked = std::move(stopAsked);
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
    std::unique_ptr<RowSource> rows = std::make_unique<BmpRows>(arguments.source, layout);
    const std::shared_ptr<const ColourTransform> colours =
        BmpColourTransform(arguments.source, layout);
    UniqueColorTable palette;
    if (layout.content == BmpContent::Palette) {
        palette.Reset(GDALCreateColorTable(GPI_RGB));
        for (std::size_t i = 0; i * 3 < layout.palette.size(); ++i) {
            const GDALColorEntry entry{layout.palette[3 * i], layout.palette[3 * i + 1],
                                       layout.palette[3 * i + 2], 255};
            GDALSetColorEntry(palette.Get(), static_cast<int>(i), &entry);
        }
        // A palette's colours are turned in its entries, as for a palette GDAL reads.
        if (colours) {
            palette = PaletteInSrgb(palette.Get(), *colours);
        }
    } else if (colours) {
        rows = std::make_unique<ColourManagedRows>(std::move(rows), colours);
    }
    const BmpPlacement placement =
        PlacementOf(arguments.source, arguments.choices.georeferencing == Georeferencing::GeoTiff);
    const ColourModel model =
        layout.content == BmpContent::Palette ? ColourModel::Palette : ColourModel::Rgb;
    Write(
        files, arguments.choices, *rows, model, placement.placed, TargetResolution(stated, 1),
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

// One page of the source as GDAL's library opens it.
struct SourcePage {
    // The source, the part of it that GDAL's library is to read, or one page of either.
    std::string gdalName;
    // A TIF's page: the directory of its image.
    std::size_t tiffDirectory = 0;
    // A PDF's page: its boxes as Poppler reads them, once GDAL's library has opened the PDF.
    std::function<std::optional<PageBoxes>()> pdfBoxes;
    // What the page's TIF carries in its DocumentName: empty for the first page.
    std::string mark;
    // Whether the conversion is to stop while the page is written.
    std::function<bool()> stopAsked;
};

// openName: the source, or the part of it that GDAL's library is to read.
// stated: the resolution the source's header states. drivers: the only ones that may read it, or
// nothing for those of every format. placement: where a BMP around it places it, or nothing for the
// source's own coordinates. opened: set once the page is open, after which a failure is the
// page's own rather than the document's.
void ConvertWithGdal(const Arguments& arguments, const std::string& openName,
                     const SourcePage& page, const TargetFiles& files,
                     const std::optional<StatedResolution>& stated, GdalSession& session,
                     bool& opened, const char* const* drivers = nullptr,
                     const BmpPlacement* placement = nullptr) {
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
    Write(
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

// A document of one page or many: each page drawn in turn from the one source into a partial
// file, and all of them put into place once the last is drawn (page 1 at the target, the others
// beside it), so that a document ended or failed as a whole leaves its earlier pages as they were.
// A page that fails fails the document, but the other pages are still written.
class Document {
  public:
    Document(const Arguments& arguments, const std::string& openName,
             const std::optional<StatedResolution>& stated, GdalSession& session, bool pdf,
             const ZezirUra::StopRequest& stop, std::ostream& out)
        : arguments_(arguments), openName_(openName), stated_(stated), session_(session), pdf_(pdf),
          stop_(stop), out_(out) {
        if (!pdf) {
            tiffPages_ = TiffPages(arguments.source);
        }
    }

    PagesOutcome Convert() {
        PagesOutcome outcome;
        // The count of a PDF's pages is known once GDAL's library has opened it for page 1.
        outcome.count = pdf_ ? 1 : static_cast<int>(tiffPages_.size());
        if (arguments_.choices.pages == Pages::First) {
            outcome.count = 1;
        }
        std::vector<DrawnPage> drawn;
        for (int page = 1; page <= outcome.count; ++page) {
            StopIfAsked();
            if (outcome.count > 1) {
                out_ << "Page " << page << " of " << outcome.count << std::endl;
            }
            bool opened = false;
            try {
                drawn.push_back(Draw(page, outcome.count, opened));
            } catch (const ConversionFailure& failure) {
                // A document that cannot be opened, has one page only, or cannot be written (a
                // full disk) fails as a whole, as an image does.
                if (page == 1 && !opened) {
                    throw;
                }
                if (page == 1) {
                    outcome.count = CountAfterFirstPage(outcome.count);
                }
                if (outcome.count == 1 || failure.ofWriting) {
                    throw;
                }
                outcome.failed.push_back({page, failure});
            }
            if (page == 1) {
                outcome.count = CountAfterFirstPage(outcome.count);
            }
        }
        // Asked once more before any page file is put into place: a stopped document leaves none.
        StopIfAsked();
        for (DrawnPage& page : drawn) {
            try {
                PutIntoPlace(arguments_, page);
                ++outcome.written;
            } catch (const ConversionFailure& failure) {
                if (outcome.count == 1) {
                    throw;
                }
                outcome.failed.push_back({page.page, failure});
            }
        }
        std::sort(outcome.failed.begin(), outcome.failed.end(),
                  [](const PageFailure& a, const PageFailure& b) { return a.page < b.page; });
        return outcome;
    }

  private:
    // The pages known so far: a PDF's count is known once it is open for its first page.
    int KnownPageCount() const {
        if (arguments_.choices.pages == Pages::First) {
            return 1;
        }
        if (pdf_) {
            return pdfBoxes_ ? static_cast<int>(pdfBoxes_->size()) : 1;
        }
        return static_cast<int>(tiffPages_.size());
    }

    bool StopAsked() const { return HonoursStop(KnownPageCount(), stop_.Asked()); }

    void StopIfAsked() const {
        if (StopAsked()) {
            throw ConversionStopped{};
        }
    }

    int CountAfterFirstPage(int count) {
        if (!pdf_ || arguments_.choices.pages == Pages::First) {
            return count;
        }
        ReadPdfPages();
        return std::max<int>(1, static_cast<int>(pdfBoxes_->size()));
    }

    void ReadPdfPages() {
        if (!pdfBoxes_) {
            pdfBoxes_ = DocumentPageBoxes(arguments_.source)
                            .value_or(std::vector<std::optional<PageBoxes>>(1));
        }
    }

    DrawnPage Draw(int page, int count, bool& opened) {
        const std::string target = PageTarget(arguments_.target, page, count);
        SourcePage source;
        source.gdalName = openName_;
        std::optional<StatedResolution> stated = stated_;
        if (pdf_) {
            if (page > 1) {
                source.gdalName = "PDF:" + std::to_string(page) + ":" + openName_;
            }
            source.pdfBoxes = [this, page, count]() -> std::optional<PageBoxes> {
                ReadPdfPages();
                // Page 1 is counted once the PDF is open, which tells how many there are.
                if (page == 1 && count == 1 && CountAfterFirstPage(count) > 1) {
                    out_ << "Page 1 of " << CountAfterFirstPage(count) << std::endl;
                }
                const auto index = static_cast<std::size_t>(page - 1);
                return index < pdfBoxes_->size() ? (*pdfBoxes_)[index] : std::nullopt;
            };
        } else {
            source.tiffDirectory = tiffPages_[static_cast<std::size_t>(page - 1)];
            if (source.tiffDirectory != 0) {
                // GDAL's library counts a TIF's directories from 1.
                source.gdalName =
                    "GTIFF_DIR:" + std::to_string(source.tiffDirectory + 1) + ":" + openName_;
                VsiReader file(arguments_.source);
                stated = TiffResolution(file.Reader(), source.tiffDirectory);
            }
        }
        if (page > 1) {
            source.mark = PageMark(FileName(arguments_.source), page, count);
        }
        source.stopAsked = [this] { return StopAsked(); };
        return DrawPage(arguments_, target, page, [&](const TargetFiles& files) {
            ConvertWithGdal(arguments_, openName_, source, files, stated, session_, opened);
        });
    }

    const Arguments& arguments_;
    std::string openName_;
    std::optional<StatedResolution> stated_;
    GdalSession& session_;
    bool pdf_;
    const ZezirUra::StopRequest& stop_;
    std::ostream& out_;
    std::vector<std::size_t> tiffPages_;
    std::optional<std::vector<std::optional<PageBoxes>>> pdfBoxes_;
};

// Tells the program how many pages of a document of many reached their files, whatever else
// happened; of an image of one page it says nothing, as it has always done.
void LeavePages(const PagesOutcome& outcome) {
    if (outcome.count > 1) {
        ZezirUra::LeaveReason(ZezirUra::PagesLine(static_cast<std::size_t>(outcome.written),
                                                  static_cast<std::size_t>(outcome.count)));
    }
}

void Convert(const Arguments& arguments, const std::string& programFolder,
             const ZezirUra::StopRequest& stop, std::ostream& out) {
    CheckPaths(arguments);
    GdalSession session(arguments.choices, programFolder);
    RemoveLeftPartialFiles(FolderOf(arguments.target));
    std::uint64_t fileSize = 0;
    const std::vector<std::uint8_t> start =
        FirstBytes(arguments.source, kPdfHeaderSearch, fileSize);
    const std::optional<StatedResolution> stated = StatedResolutionOf(arguments.source, start);
    if (const auto bmp = BmpLayoutOf(arguments.source, fileSize)) {
        DrawnPage drawn = DrawPage(arguments, arguments.target, 1, [&](const TargetFiles& files) {
            if (bmp->content == BmpContent::Jpeg || bmp->content == BmpContent::Png) {
                static constexpr const char* kJpeg[] = {"JPEG", nullptr};
                static constexpr const char* kPng[] = {"PNG", nullptr};
                const BmpPlacement placement = PlacementOf(
                    arguments.source, arguments.choices.georeferencing == Georeferencing::GeoTiff);
                const std::string embedded = EmbeddedImage(arguments.source, *bmp);
                bool opened = false;
                ConvertWithGdal(arguments, embedded, SourcePage{embedded, 0, {}, {}, {}}, files,
                                stated, session, opened,
                                bmp->content == BmpContent::Jpeg ? kJpeg : kPng, &placement);
            } else {
                ConvertBmp(arguments, files, *bmp, stated, session.Messages());
            }
        });
        PutIntoPlace(arguments, drawn);
        return;
    }
    const auto pdfHeader = PdfHeaderOffset(start);
    constexpr std::string_view kPdfStart = "%PDF-";
    const bool pdf = pdfHeader || (start.size() >= kPdfStart.size() &&
                                   std::equal(kPdfStart.begin(), kPdfStart.end(), start.begin()));
    Document document(arguments,
                      pdfHeader ? PdfFromHeader(arguments.source, *pdfHeader, fileSize)
                                : arguments.source,
                      stated, session, pdf, stop, out);
    const PagesOutcome outcome = document.Convert();
    // The files of pages the document no longer has (or that "first page only" does not write)
    // would look current.
    RemoveStalePageFiles(arguments.target, FileName(arguments.source), outcome.count);
    LeavePages(outcome);
    if (const auto failure = DocumentFailure(outcome)) {
        throw *failure;
    }
}

} // namespace

int ConvertImage(const Arguments& arguments, const std::string& programFolder, std::ostream& out,
                 std::ostream& err) {
    out << "Converting \"" << arguments.source << "\"" << std::endl;
    std::string line;
    bool stopped = false;
    const ZezirUra::StopRequest stop;
    try {
        Convert(arguments, programFolder, stop, out);
        return kConverted;
    } catch (const ConversionStopped&) {
        stopped = true;
        line = FailureLine(arguments.source, {std::string(kStoppedReason), {}});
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
    if (stopped) {
        // Tells the program that this is no failure of the image.
        ZezirUra::LeaveReason(ZezirUra::kStoppedLine);
    }
    return kFailed;
}

} // namespace converter
