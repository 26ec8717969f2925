#include "converter/decisions/colour_correction.h"

#include <algorithm>
#include <cmath>

namespace converter {
namespace {

constexpr std::size_t kIccHeaderBytes = 128;

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

constexpr std::uint32_t Signature(const char (&text)[5]) {
    return (std::uint32_t(std::uint8_t(text[0])) << 24) |
           (std::uint32_t(std::uint8_t(text[1])) << 16) |
           (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

// Programs that mean sRGB write a gAMA of 45455 (1/2.2 in hundred-thousandths) or near it; its
// pure power curve and sRGB's differ only in the darkest levels, which such files never meant.
bool MeansSrgbCurve(double fileGamma) {
    constexpr double kOneOver22 = 1 / 2.2;
    return std::abs(fileGamma - kOneOver22) <= kOneOver22 * 0.01;
}

bool UsableGamma(double fileGamma) {
    // As libpng takes it: above zero and at most 21474.83.
    return std::isfinite(fileGamma) && fileGamma > 0 && fileGamma <= 21474.83;
}

bool UsablePrimaries(const Primaries& primaries) {
    return std::all_of(primaries.begin(), primaries.end(), [](const Chromaticity& c) {
        return std::isfinite(c.x) && std::isfinite(c.y) && c.x >= 0 && c.x <= 1 && c.y > 0 &&
               c.y <= 1;
    });
}

bool NearlySrgb(const Primaries& primaries) {
    constexpr double kTolerance = 1e-4;
    for (std::size_t i = 0; i < primaries.size(); ++i) {
        if (std::abs(primaries[i].x - kSrgbPrimaries[i].x) > kTolerance ||
            std::abs(primaries[i].y - kSrgbPrimaries[i].y) > kTolerance) {
            return false;
        }
    }
    return true;
}

ProfileSpace SpaceOfPixels(ColourModel model) {
    switch (model) {
    case ColourModel::Grey:
        return ProfileSpace::Grey;
    case ColourModel::CmykToRgb:
        return ProfileSpace::Cmyk;
    case ColourModel::Palette:
    case ColourModel::Rgb:
        break;
    }
    return ProfileSpace::Rgb;
}

} // namespace

std::optional<ProfileSpace> IccProfileSpace(std::span<const std::uint8_t> profile) {
    if (profile.size() < kIccHeaderBytes || BigEndian32(profile, 36) != Signature("acsp")) {
        return std::nullopt;
    }
    const std::uint32_t declared = BigEndian32(profile, 0);
    if (declared < kIccHeaderBytes || declared > profile.size()) {
        return std::nullopt;
    }
    switch (BigEndian32(profile, 16)) {
    case Signature("RGB "):
        return ProfileSpace::Rgb;
    case Signature("GRAY"):
        return ProfileSpace::Grey;
    case Signature("CMYK"):
        return ProfileSpace::Cmyk;
    default:
        return ProfileSpace::Other;
    }
}

ColourCorrection ChooseColourCorrection(SourceFormat format, ColourModel model,
                                        const StatedColours& stated) {
    ColourCorrection correction;
    correction.pixels = SpaceOfPixels(model);
    const bool statesColours = format == SourceFormat::Tiff || format == SourceFormat::Jpeg ||
                               format == SourceFormat::Png || format == SourceFormat::Bmp;
    if (!statesColours) {
        return correction;
    }
    if (IccProfileSpace(stated.iccProfile) == correction.pixels) {
        correction.kind = ColourCorrection::Kind::Icc;
        correction.iccProfile = stated.iccProfile;
        return correction;
    }
    if (format != SourceFormat::Png || stated.srgb || correction.pixels == ProfileSpace::Cmyk) {
        return correction;
    }
    if (stated.fileGamma && UsableGamma(*stated.fileGamma) && !MeansSrgbCurve(*stated.fileGamma)) {
        correction.decodingGamma = 1 / *stated.fileGamma;
    }
    if (stated.primaries && UsablePrimaries(*stated.primaries)) {
        correction.primaries = *stated.primaries;
    }
    // Grey has no primaries: only its curve can differ from sRGB's.
    const bool srgbPrimaries =
        correction.pixels == ProfileSpace::Grey || NearlySrgb(correction.primaries);
    if (!correction.decodingGamma && srgbPrimaries) {
        return correction;
    }
    correction.kind = ColourCorrection::Kind::Calibrated;
    return correction;
}

std::vector<float> ProbeColours(int samplesPerColour) {
    constexpr int kLevels = 256;
    std::vector<float> probes;
    const auto level = [](int value) { return static_cast<float>(value) / (kLevels - 1); };
    if (samplesPerColour == 1) {
        for (int value = 0; value < kLevels; ++value) {
            probes.push_back(level(value));
        }
        return probes;
    }
    // Every level of grey and of each primary, where the curves show; and a lattice of the
    // cube, where the primaries show.
    for (int value = 0; value < kLevels; ++value) {
        const float v = level(value);
        probes.insert(probes.end(), {v, v, v, v, 0, 0, 0, v, 0, 0, 0, v});
    }
    constexpr int kStep = 17;
    for (int r = 0; r < kLevels; r += kStep) {
        for (int g = 0; g < kLevels; g += kStep) {
            for (int b = 0; b < kLevels; b += kStep) {
                probes.insert(probes.end(), {level(r), level(g), level(b)});
            }
        }
    }
    return probes;
}

bool KeepsColours(std::span<const float> probes, std::span<const float> transformed) {
    // sRGB profiles of different makers differ by up to half a level (tabulated curves against
    // the formula, colorants rounded to 16-bit fractions); browsers take profiles within a level
    // of each other as the same, and so does this. A colour pushed just outside sRGB counts as
    // the 8-bit sample it becomes.
    constexpr float kTolerance = 1.0f / 255;
    if (probes.size() != transformed.size()) {
        return false;
    }
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const float sample = std::clamp(transformed[i], 0.0f, 1.0f);
        if (!(std::abs(probes[i] - sample) <= kTolerance)) {
            return false;
        }
    }
    return true;
}

} // namespace converter
