#pragma once
// The choices the conversion script names in its first lines, as every part of the converter
// reads them.
namespace converter {

enum class Compression { PackBits, None, Lzw };
enum class Georeferencing { GeoTiff, WorldFile };
// Which pages of a PDF or a multi-page TIF become TIFs: all of them, or the first alone.
enum class Pages { Every, First };

struct Choices {
    Compression compression = Compression::PackBits;
    // The resolution at which a PDF page is drawn.
    int pdfDpi = 300;
    Georeferencing georeferencing = Georeferencing::GeoTiff;
    Pages pages = Pages::Every;
};

} // namespace converter
