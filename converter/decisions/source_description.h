#pragma once
// What the decisions of a conversion need to know of a source, read once when it is opened.
#include <optional>
#include <vector>

namespace converter {

enum class SourceFormat { Tiff, Jpeg, Png, Bmp, Gif, Rik, Pdf, Other };

enum class SampleType { Byte, UInt16, Int16, UInt32, Int32, Float32, Float64, Complex, Other };

// What a band holds, as the source declares it.
enum class BandColour {
    Undefined,
    Grey,
    Palette,
    Red,
    Green,
    Blue,
    Alpha,
    Cyan,
    Magenta,
    Yellow,
    Black,
    Other
};

struct SourceDescription {
    SourceFormat format = SourceFormat::Other;
    int width = 0;
    int height = 0;
    // The type of the first band; the bands of one image share it.
    SampleType sampleType = SampleType::Byte;
    std::vector<BandColour> bands;
    // The bits a sample uses when fewer than its type holds (a 12-bit scan in 16-bit samples).
    std::optional<int> declaredBits;
    // How a viewer turns the stored pixels: 1 to 8 as the EXIF and TIFF Orientation tags count.
    int orientation = 1;
    // Map coordinates (a geotransform or ground control points), which describe stored pixels.
    bool georeferenced = false;
};

} // namespace converter
