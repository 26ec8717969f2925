/*
 * Puts a GIF's first image at its place on the GIF's screen: GifCanvasOf works out the canvas, and
 * PlaceOnScreen wraps the image's rows to fill it. The rows and the returned palette belong
 * together, as the background's index may exist only in that palette.
 */
#include "converter/gdal/gif_placement.h"

#include <vector>

#include "converter/formats/gif_screen.h"
#include "converter/gdal/vsi_reader.h"
#include "converter/pixels/placed_rows.h"

namespace converter {

std::optional<GifCanvas> GifCanvasOf(const std::string& name,
                                     const SourceDescription& description) {
    VsiReader file(name);
    const auto screen = ReadGifScreen(file.Reader());
    return screen ? PlaceFirstImage(*screen, description.width, description.height) : std::nullopt;
}

UniqueColorTable PlaceOnScreen(const GifCanvas& canvas, GDALColorTableH imagePalette,
                               std::unique_ptr<RowSource>& rows) {
    // A copy, so that adding the background leaves the caller's table as it was.
    UniqueColorTable palette(GDALCloneColorTable(imagePalette));
    std::vector<Rgb> colours;
    for (int i = 0; i < GDALGetColorEntryCount(palette.Get()); ++i) {
        const GDALColorEntry* entry = GDALGetColorEntry(palette.Get(), i);
        colours.push_back({static_cast<std::uint8_t>(entry->c1),
                           static_cast<std::uint8_t>(entry->c2),
                           static_cast<std::uint8_t>(entry->c3)});
    }
    const Rgb background = canvas.background;
    const int index = PaletteEntryFor(colours, background);
    // With entries 0 to 3, an index of 4 lies past the end, and GDALSetColorEntry grows the table
    // to hold it.
    if (index >= GDALGetColorEntryCount(palette.Get())) {
        const GDALColorEntry entry{background.red, background.green, background.blue, 255};
        GDALSetColorEntry(palette.Get(), index, &entry);
    }
    // The caller's pointer is replaced: the old source moves into the new one.
    rows = std::make_unique<PlacedRows>(std::move(rows), canvas.width, canvas.height, canvas.imageX,
                                        canvas.imageY, static_cast<std::uint8_t>(index));
    return palette;
}

} // namespace converter
