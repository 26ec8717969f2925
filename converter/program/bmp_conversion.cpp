/*
 * Converts a BMP in one of two ways, picked by the content its layout states. Plain pixels are
 * read as rows and go to WriteTarget, with any colour transform applied to the palette or wrapped
 * round the rows; an embedded JPEG or PNG goes to ConvertPage as a byte range of the same file.
 * Both ways draw into the files DrawPage hands out, and PutIntoPlace runs only once the drawing
 * has returned without throwing. BmpLayoutOf has to run first, since its result steers all the
 * rest.
 */
#include "converter/program/bmp_conversion.h"

#include <memory>

#include "converter/decisions/band_choice.h"
#include "converter/decisions/conversion_failure.h"
#include "converter/decisions/target_resolution.h"
#include "converter/gdal/bmp_placement.h"
#include "converter/gdal/bmp_rows.h"
#include "converter/gdal/gdal_handles.h"
#include "converter/gdal/source_colours.h"
#include "converter/gdal/vsi_reader.h"
#include "converter/pixels/colour_managed_rows.h"
#include "converter/program/page_conversion.h"
#include "converter/program/page_drawing.h"
#include "converter/program/target_writing.h"

namespace converter {
namespace {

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
        // The palette is a flat run of red, green and blue bytes, so its length must be a multiple
        // of three: 6 bytes give entries 0 and 1, the second from bytes 3 to 5. The alpha of 255
        // makes each entry opaque.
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
        // Only pixels that are colours themselves are wrapped. A palette's pixels are indices, and
        // a transform run over them would point them at other entries.
        rows = std::make_unique<ColourManagedRows>(std::move(rows), colours);
    }
    const BmpPlacement placement =
        PlacementOf(arguments.source, arguments.choices.georeferencing == Georeferencing::GeoTiff);
    const ColourModel model =
        layout.content == BmpContent::Palette ? ColourModel::Palette : ColourModel::Rgb;
    // The callback holds the palette and the placement by reference, so it can be called only
    // while this function runs, not kept for later.
    WriteTarget(
        files, arguments.choices, *rows, model, placement.placed, TargetResolution(stated, 1),
        [&](GDALDatasetH target) {
            CopyPalette(palette.Get(), target);
            placement.ApplyTo(target);
        },
        messages);
}

// The JPEG or PNG inside a BMP, as GDAL's library opens a part of a file.
std::string EmbeddedImage(const std::string& source, const BmpLayout& layout) {
    // GDAL's form is offset, underscore, size, comma, file name: an image of 1000 bytes at offset
    // 54 of photo.bmp becomes "/vsisubfile/54_1000,photo.bmp".
    return "/vsisubfile/" + std::to_string(layout.pixelOffset) + "_" +
           std::to_string(layout.pixelBytes) + "," + source;
}

} // namespace

// The layout of a BMP, or nothing for any other file.
std::optional<BmpLayout> BmpLayoutOf(const std::string& source, std::uint64_t fileSize) {
    VsiReader file(source);
    try {
        return ReadBmpLayout(file.Reader(), fileSize);
    } catch (const BmpRefused& refused) {
        // Rethrown as the type ConvertImage reports by its reason. The empty detail keeps the
        // "(GDAL: ...)" part out of the line, as the refusal comes from our own reader.
        throw ConversionFailure{refused.what(), {}};
    }
}

void ConvertBmpSource(const Arguments& arguments, const BmpLayout& bmp,
                      const std::optional<StatedResolution>& stated, GdalSession& session) {
    DrawnPage drawn = DrawPage(arguments, arguments.target, 1, [&](const TargetFiles& files) {
        if (bmp.content == BmpContent::Jpeg || bmp.content == BmpContent::Png) {
            static constexpr const char* kJpeg[] = {"JPEG", nullptr};
            static constexpr const char* kPng[] = {"PNG", nullptr};
            // Looked up by the BMP's own path and passed along, because the embedded image is
            // opened under a /vsisubfile/ name, which has no world file of its own beside it.
            const BmpPlacement placement = PlacementOf(
                arguments.source, arguments.choices.georeferencing == Georeferencing::GeoTiff);
            const std::string embedded = EmbeddedImage(arguments.source, bmp);
            bool opened = false;
            // The driver list holds the one format the BMP's layout names, closed by a null
            // pointer as GDAL's string lists are.
            ConvertPage(arguments, embedded, SourcePage{embedded, 0, {}, {}, {}}, files, stated,
                        session, opened, bmp.content == BmpContent::Jpeg ? kJpeg : kPng,
                        &placement);
        } else {
            ConvertBmp(arguments, files, bmp, stated, session.Messages());
        }
    });
    PutIntoPlace(arguments, drawn);
}

} // namespace converter
