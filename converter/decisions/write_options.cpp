/*
 * Builds the option strings for the TIF writer: a fixed layout first, then compression, colour and
 * georeferencing, each chosen independently of the others.
 */
#include "converter/decisions/write_options.h"

namespace converter {

std::vector<std::string> CreationOptions(const Choices& choices, ColourModel model,
                                         bool georeferenced) {
    // BIGTIFF=NO keeps GDAL from switching to 64-bit offsets, so an image too large for classic
    // TIFF fails instead.
    std::vector<std::string> options = {"TILED=NO", "BIGTIFF=NO", "INTERLEAVE=PIXEL"};
    switch (choices.compression) {
    case Compression::PackBits:
        options.emplace_back("COMPRESS=PACKBITS");
        break;
    case Compression::None:
        options.emplace_back("COMPRESS=NONE");
        break;
    case Compression::Lzw:
        options.emplace_back("COMPRESS=LZW");
        options.emplace_back("PREDICTOR=1");
        break;
    }
    // A palette is given to the band before any pixel is written; GDAL then writes it as one.
    if (model == ColourModel::Grey) {
        options.emplace_back("PHOTOMETRIC=MINISBLACK");
    } else if (model != ColourModel::Palette) {
        options.emplace_back("PHOTOMETRIC=RGB");
    }
    if (choices.georeferencing == Georeferencing::WorldFile) {
        // The baseline profile applies even to a source without map coordinates; only the world
        // file depends on having some to write.
        options.emplace_back("PROFILE=BASELINE");
        if (georeferenced) {
            options.emplace_back("TFW=YES");
        }
    } else {
        options.emplace_back("PROFILE=GeoTIFF");
    }
    return options;
}

} // namespace converter
