#pragma once
// Whether the colours a source states (an embedded ICC profile, a PNG's sRGB, gAMA and cHRM
// chunks) change its pixels on their way to the target, whose colours are sRGB as a viewer shows
// an image without a profile; and if so, from what.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "converter/decisions/band_choice.h"
#include "converter/decisions/source_description.h"

namespace converter {

// The colours an ICC profile's pixels have, as its header names them.
enum class ProfileSpace { Rgb, Grey, Cmyk, Other };

// The space of bytes that start as an ICC profile does (its size and the "acsp" signature);
// nothing for any other bytes, which no colour management reads.
std::optional<ProfileSpace> IccProfileSpace(std::span<const std::uint8_t> profile);

struct Chromaticity {
    double x = 0;
    double y = 0;
    bool operator==(const Chromaticity&) const = default;
};

// Red, green, blue and the white point.
using Primaries = std::array<Chromaticity, 4>;

inline constexpr Primaries kSrgbPrimaries{Chromaticity{0.64, 0.33}, Chromaticity{0.30, 0.60},
                                          Chromaticity{0.15, 0.06}, Chromaticity{0.3127, 0.3290}};

// What a source says of its colours.
struct StatedColours {
    // An embedded ICC profile; empty for none.
    std::vector<std::uint8_t> iccProfile;
    // A PNG's sRGB chunk.
    bool srgb = false;
    // A PNG's gAMA: the exponent its samples were encoded with (0.45455 for 1/2.2).
    std::optional<double> fileGamma;
    // A PNG's cHRM.
    std::optional<Primaries> primaries;
};

struct ColourCorrection {
    enum class Kind {
        // The pixels as they are: no statement, an sRGB one, or one that cannot be read.
        None,
        // Through the embedded ICC profile.
        Icc,
        // Through a profile made of a PNG's primaries and gamma.
        Calibrated,
    };
    Kind kind = Kind::None;
    // The colours the transform takes: those of the target's samples, or the source's inks.
    ProfileSpace pixels = ProfileSpace::Rgb;
    std::vector<std::uint8_t> iccProfile;
    Primaries primaries = kSrgbPrimaries;
    // The exponent that turns samples into light; nothing for sRGB's own curve.
    std::optional<double> decodingGamma;
};

// An ICC profile counts when its space is that of the pixels (a palette's entries are RGB); one
// that is unreadable or of other colours is ignored, as viewers ignore it. A PNG's iCCP comes
// before its sRGB chunk, which comes before gAMA and cHRM. A gAMA of 1/2.2 is how most programs
// write sRGB and counts as its curve; a cHRM without gAMA has sRGB's curve, a gAMA without cHRM
// sRGB's primaries. A PDF page is drawn in sRGB already; GIF and RIK state no colours.
ColourCorrection ChooseColourCorrection(SourceFormat format, ColourModel model,
                                        const StatedColours& stated);

// The colours that tell whether a profile's transform into sRGB leaves samples as they are, as
// samples of 0..1, samplesPerColour at a time (1 for grey, 3 for RGB).
std::vector<float> ProbeColours(int samplesPerColour);

// Whether every probe comes back within a level of 255: then the profile is sRGB's, whatever its
// name and maker, and the image is left unchanged to the bit.
bool KeepsColours(std::span<const float> probes, std::span<const float> transformed);

} // namespace converter
