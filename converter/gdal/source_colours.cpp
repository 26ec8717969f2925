#include "converter/gdal/source_colours.h"

#include <cpl_string.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "converter/colour/srgb_transform.h"
#include "converter/gdal/vsi_reader.h"

namespace converter {
namespace {

constexpr const char* kDomain = "COLOR_PROFILE";

const char* Item(GDALDatasetH dataset, const char* name) {
    return GDALGetMetadataItem(dataset, name, kDomain);
}

// GDAL's library writes a chromaticity as "x, y, 1.0".
std::optional<Chromaticity> ChromaticityOf(const char* text) {
    Chromaticity chromaticity;
    if (text == nullptr || std::sscanf(text, "%lf , %lf", &chromaticity.x, &chromaticity.y) != 2) {
        return std::nullopt;
    }
    return chromaticity;
}

std::optional<Primaries> PrimariesOf(GDALDatasetH dataset) {
    const auto red = ChromaticityOf(Item(dataset, "SOURCE_PRIMARIES_RED"));
    const auto green = ChromaticityOf(Item(dataset, "SOURCE_PRIMARIES_GREEN"));
    const auto blue = ChromaticityOf(Item(dataset, "SOURCE_PRIMARIES_BLUE"));
    const auto white = ChromaticityOf(Item(dataset, "SOURCE_WHITEPOINT"));
    if (!red || !green || !blue || !white) {
        return std::nullopt;
    }
    return Primaries{*red, *green, *blue, *white};
}

std::vector<std::uint8_t> DecodedBase64(const char* text) {
    std::vector<std::uint8_t> bytes(text, text + std::strlen(text) + 1);
    bytes.resize(static_cast<std::size_t>(std::max(0, CPLBase64DecodeInPlace(bytes.data()))));
    return bytes;
}

} // namespace

StatedColours StatedColoursOf(GDALDatasetH dataset) {
    StatedColours stated;
    if (const char* profile = Item(dataset, "SOURCE_ICC_PROFILE")) {
        stated.iccProfile = DecodedBase64(profile);
    }
    const char* name = Item(dataset, "SOURCE_ICC_PROFILE_NAME");
    stated.srgb = stated.iccProfile.empty() && name != nullptr && std::string(name) == "sRGB";
    if (const char* gamma = Item(dataset, "PNG_GAMMA")) {
        stated.fileGamma = CPLAtof(gamma);
    }
    stated.primaries = PrimariesOf(dataset);
    return stated;
}

std::shared_ptr<const ColourTransform> SourceColourTransform(GDALDatasetH dataset,
                                                             const SourceDescription& description,
                                                             const BandChoice& bands) {
    return SrgbTransform(
        ChooseColourCorrection(description.format, bands.model, StatedColoursOf(dataset)));
}

UniqueDataset InksForTheirProfile(GDALDatasetH dataset, const std::string& name) {
    const char* space = GDALGetMetadataItem(dataset, "SOURCE_COLOR_SPACE", "IMAGE_STRUCTURE");
    if (space == nullptr || std::string(space) != "CMYK" ||
        IccProfileSpace(StatedColoursOf(dataset).iccProfile) != ProfileSpace::Cmyk) {
        return UniqueDataset();
    }
    static constexpr const char* kTiff[] = {"GTiff", nullptr};
    UniqueDataset inks(GDALOpenEx(("GTIFF_RAW:" + name).c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY,
                                  kTiff, nullptr, nullptr));
    if (!inks || GDALGetRasterCount(inks.Get()) < 4 ||
        GDALGetRasterXSize(inks.Get()) != GDALGetRasterXSize(dataset) ||
        GDALGetRasterYSize(inks.Get()) != GDALGetRasterYSize(dataset)) {
        return UniqueDataset();
    }
    return inks;
}

std::shared_ptr<const ColourTransform> BmpColourTransform(const std::string& source,
                                                          const BmpLayout& layout) {
    StatedColours stated;
    if (layout.profileBytes > 0) {
        VsiReader file(source);
        stated.iccProfile.resize(layout.profileBytes);
        if (!file.Reader()(layout.profileOffset, stated.iccProfile)) {
            stated.iccProfile.clear();
        }
    }
    const ColourModel model =
        layout.content == BmpContent::Palette ? ColourModel::Palette : ColourModel::Rgb;
    return SrgbTransform(ChooseColourCorrection(SourceFormat::Bmp, model, stated));
}

UniqueColorTable PaletteInSrgb(GDALColorTableH palette, const ColourTransform& transform) {
    if (GDALGetPaletteInterpretation(palette) != GPI_RGB) {
        return UniqueColorTable();
    }
    const int count = GDALGetColorEntryCount(palette);
    std::vector<std::uint8_t> colours;
    for (int i = 0; i < count; ++i) {
        const GDALColorEntry* entry = GDALGetColorEntry(palette, i);
        colours.insert(colours.end(),
                       {static_cast<std::uint8_t>(entry->c1), static_cast<std::uint8_t>(entry->c2),
                        static_cast<std::uint8_t>(entry->c3)});
    }
    std::vector<std::uint8_t> managed(colours.size());
    transform.Apply(colours, managed, static_cast<std::size_t>(count));
    UniqueColorTable result(GDALCloneColorTable(palette));
    for (int i = 0; i < count; ++i) {
        GDALColorEntry entry = *GDALGetColorEntry(palette, i);
        const auto at = static_cast<std::size_t>(i) * 3;
        entry.c1 = managed[at];
        entry.c2 = managed[at + 1];
        entry.c3 = managed[at + 2];
        GDALSetColorEntry(result.Get(), i, &entry);
    }
    return result;
}

} // namespace converter
