#pragma once
// Inks to screen colours, as libtiff decodes an 8-bit CMYK TIF for GDAL: each colour is what its
// ink and the black leave of the white.
#include <cstdint>

namespace converter {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb CmykToRgb(std::uint8_t cyan, std::uint8_t magenta, std::uint8_t yellow,
                        std::uint8_t black) {
    const int white = 255 - black;
    return {static_cast<std::uint8_t>(white * (255 - cyan) / 255),
            static_cast<std::uint8_t>(white * (255 - magenta) / 255),
            static_cast<std::uint8_t>(white * (255 - yellow) / 255)};
}

} // namespace converter
