// Which statements of colour change a source's pixels on their way to the sRGB target.
#include "converter/decisions/colour_correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace converter;
using Kind = ColourCorrection::Kind;

// The 128-byte header of an ICC profile of the given space, declaring its own size.
std::vector<std::uint8_t> IccHeader(const char (&space)[5], std::uint32_t declared = 128,
                                    std::size_t size = 128) {
    std::vector<std::uint8_t> bytes(size);
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(declared >> (24 - 8 * i));
        bytes[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(space[i]);
        bytes[36 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>("acsp"[i]);
    }
    return bytes;
}

TEST(ColourCorrection, ReadsOnlyWhatStartsAsAnIccProfile) {
    EXPECT_EQ(IccProfileSpace(IccHeader("RGB ")), ProfileSpace::Rgb);
    EXPECT_EQ(IccProfileSpace(IccHeader("GRAY")), ProfileSpace::Grey);
    EXPECT_EQ(IccProfileSpace(IccHeader("CMYK")), ProfileSpace::Cmyk);
    EXPECT_EQ(IccProfileSpace(IccHeader("Lab ")), ProfileSpace::Other);
    // Cut within its header, declaring more bytes than it has or fewer than a header, or without
    // the signature.
    const std::vector<std::uint8_t> header = IccHeader("RGB ");
    EXPECT_EQ(IccProfileSpace(std::span(header).first(127)), std::nullopt);
    EXPECT_EQ(IccProfileSpace(IccHeader("RGB ", 129)), std::nullopt);
    EXPECT_EQ(IccProfileSpace(IccHeader("RGB ", 100)), std::nullopt);
    std::vector<std::uint8_t> unsigned_ = IccHeader("RGB ");
    unsigned_[36] = 'x';
    EXPECT_EQ(IccProfileSpace(unsigned_), std::nullopt);
}

TEST(ColourCorrection, UsesAProfileOfThePixelsOwnColours) {
    struct Case {
        SourceFormat format;
        ColourModel model;
        std::vector<std::uint8_t> profile;
        Kind expected;
        ProfileSpace pixels;
    };
    const std::vector<Case> cases = {
        {SourceFormat::Jpeg, ColourModel::Rgb, IccHeader("RGB "), Kind::Icc, ProfileSpace::Rgb},
        {SourceFormat::Tiff, ColourModel::Grey, IccHeader("GRAY"), Kind::Icc, ProfileSpace::Grey},
        {SourceFormat::Tiff, ColourModel::CmykToRgb, IccHeader("CMYK"), Kind::Icc,
         ProfileSpace::Cmyk},
        // A palette's entries are RGB.
        {SourceFormat::Png, ColourModel::Palette, IccHeader("RGB "), Kind::Icc, ProfileSpace::Rgb},
        {SourceFormat::Bmp, ColourModel::Rgb, IccHeader("RGB "), Kind::Icc, ProfileSpace::Rgb},
        // A profile of other colours than the pixels' (a JPEG's inks already made RGB by the
        // library), or unreadable: the pixels as they are.
        {SourceFormat::Jpeg, ColourModel::Rgb, IccHeader("CMYK"), Kind::None, ProfileSpace::Rgb},
        {SourceFormat::Png, ColourModel::Grey, IccHeader("RGB "), Kind::None, ProfileSpace::Grey},
        {SourceFormat::Tiff, ColourModel::Rgb, std::vector<std::uint8_t>(500, 0xFF), Kind::None,
         ProfileSpace::Rgb},
        // Drawn in sRGB already, or of formats that state no colours.
        {SourceFormat::Pdf, ColourModel::Rgb, IccHeader("RGB "), Kind::None, ProfileSpace::Rgb},
        {SourceFormat::Gif, ColourModel::Palette, IccHeader("RGB "), Kind::None, ProfileSpace::Rgb},
    };
    for (const Case& c : cases) {
        StatedColours stated;
        stated.iccProfile = c.profile;
        const ColourCorrection correction = ChooseColourCorrection(c.format, c.model, stated);
        EXPECT_EQ(correction.kind, c.expected) << static_cast<int>(c.format);
        EXPECT_EQ(correction.pixels, c.pixels) << static_cast<int>(c.format);
        if (c.expected == Kind::Icc) {
            EXPECT_EQ(correction.iccProfile, c.profile);
        }
    }
}

TEST(ColourCorrection, HonoursAPngsChunksInTheirOrder) {
    const Primaries wide{Chromaticity{0.64, 0.33}, Chromaticity{0.21, 0.71},
                         Chromaticity{0.15, 0.06}, Chromaticity{0.3127, 0.3290}};
    StatedColours stated;
    stated.fileGamma = 1.0;
    stated.primaries = wide;
    ColourCorrection correction =
        ChooseColourCorrection(SourceFormat::Png, ColourModel::Rgb, stated);
    EXPECT_EQ(correction.kind, Kind::Calibrated);
    EXPECT_EQ(correction.decodingGamma, 1.0);
    EXPECT_EQ(correction.primaries, wide);

    // The sRGB chunk wins over gAMA and cHRM; an iCCP over all of them.
    stated.srgb = true;
    EXPECT_EQ(ChooseColourCorrection(SourceFormat::Png, ColourModel::Rgb, stated).kind, Kind::None);
    stated.iccProfile = IccHeader("RGB ");
    EXPECT_EQ(ChooseColourCorrection(SourceFormat::Png, ColourModel::Rgb, stated).kind, Kind::Icc);

    // A TIF's primaries are no PNG's chunks: viewers ignore them.
    StatedColours tiff;
    tiff.primaries = wide;
    EXPECT_EQ(ChooseColourCorrection(SourceFormat::Tiff, ColourModel::Rgb, tiff).kind, Kind::None);
}

TEST(ColourCorrection, TakesGammaOfOneOverTwoPointTwoAsSrgb) {
    struct Case {
        std::optional<double> fileGamma;
        std::optional<Primaries> primaries;
        ColourModel model;
        Kind expected;
        std::optional<double> decodingGamma;
    };
    const Primaries wide{Chromaticity{0.64, 0.33}, Chromaticity{0.21, 0.71},
                         Chromaticity{0.15, 0.06}, Chromaticity{0.3127, 0.3290}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        // As ImageMagick writes every PNG: gAMA 0.45455 and sRGB's chromaticities.
        {0.45455, kSrgbPrimaries, ColourModel::Rgb, Kind::None, std::nullopt},
        {0.4545, std::nullopt, ColourModel::Rgb, Kind::None, std::nullopt},
        {0.45455, std::nullopt, ColourModel::Grey, Kind::None, std::nullopt},
        // Primaries of their own on sRGB's curve; a gamma of its own on sRGB's primaries.
        {0.45455, wide, ColourModel::Rgb, Kind::Calibrated, std::nullopt},
        {std::nullopt, wide, ColourModel::Palette, Kind::Calibrated, std::nullopt},
        {0.5, std::nullopt, ColourModel::Rgb, Kind::Calibrated, 2.0},
        {1.0, std::nullopt, ColourModel::Grey, Kind::Calibrated, 1.0},
        // Grey has no primaries.
        {std::nullopt, wide, ColourModel::Grey, Kind::None, std::nullopt},
        // Values no reader takes are no statement.
        {0.0, std::nullopt, ColourModel::Rgb, Kind::None, std::nullopt},
        {-1.0, std::nullopt, ColourModel::Rgb, Kind::None, std::nullopt},
        {nan, std::nullopt, ColourModel::Rgb, Kind::None, std::nullopt},
        {std::nullopt,
         Primaries{Chromaticity{0.64, 0}, Chromaticity{0.3, 0.6}, Chromaticity{0.15, 0.06},
                   Chromaticity{0.3127, 0.329}},
         ColourModel::Rgb, Kind::None, std::nullopt},
    };
    for (const Case& c : cases) {
        StatedColours stated;
        stated.fileGamma = c.fileGamma;
        stated.primaries = c.primaries;
        const ColourCorrection correction =
            ChooseColourCorrection(SourceFormat::Png, c.model, stated);
        EXPECT_EQ(correction.kind, c.expected) << c.fileGamma.value_or(-9);
        EXPECT_EQ(correction.decodingGamma, c.decodingGamma) << c.fileGamma.value_or(-9);
    }
}

TEST(ColourCorrection, KeepsColoursWithinALevel) {
    const std::vector<float> probes = ProbeColours(3);
    ASSERT_EQ(probes.size() % 3, 0u);
    EXPECT_TRUE(KeepsColours(probes, probes));
    std::vector<float> nudged = probes;
    nudged[100] += 0.6f / 255;
    EXPECT_TRUE(KeepsColours(probes, nudged));
    nudged[100] += 0.6f / 255;
    EXPECT_FALSE(KeepsColours(probes, nudged));
    // Just below black and above white are black and white.
    nudged = probes;
    nudged.front() = -0.02f;
    EXPECT_EQ(probes.front(), 0.0f);
    EXPECT_TRUE(KeepsColours(probes, nudged));
    nudged = probes;
    nudged.back() = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(KeepsColours(probes, nudged));
    EXPECT_FALSE(KeepsColours(probes, std::span(probes).first(3)));
    // Every level of grey.
    EXPECT_EQ(ProbeColours(1).size(), 256u);
}

} // namespace
