// The converter's decisions over descriptions of sources: which bands, how samples become 8-bit,
// which write options, and what its command line means.
#include "converter/program/arguments.h"
#include "converter/decisions/band_choice.h"
#include "converter/decisions/cmyk.h"
#include "converter/program/failure.h"
#include "converter/gdal/gdal_messages.h"
#include "converter/decisions/page_window.h"
#include "converter/formats/pdf_header.h"
#include "converter/decisions/sample_scaling.h"
#include "converter/files/target_files.h"
#include "converter/decisions/write_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace converter;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::Not;
using Kind = SampleScaling::Kind;
using C = BandColour;

SourceDescription Source(SourceFormat format, SampleType type, std::vector<BandColour> bands,
                         std::optional<int> bits = std::nullopt) {
    SourceDescription source;
    source.format = format;
    source.width = 10;
    source.height = 5;
    source.sampleType = type;
    source.bands = std::move(bands);
    source.declaredBits = bits;
    return source;
}

TEST(ConverterRules, BandsAndScalingForEachKindOfSource) {
    struct Case {
        const char* name;
        SourceDescription source;
        ColourModel model;
        std::vector<int> bands;
        Kind kind;
        int bits;
    };
    const Case cases[] = {
        {"RGB PNG",
         Source(SourceFormat::Png, SampleType::Byte, {C::Red, C::Green, C::Blue}),
         ColourModel::Rgb,
         {1, 2, 3},
         Kind::Unchanged,
         8},
        {"RGBA PNG drops alpha",
         Source(SourceFormat::Png, SampleType::Byte, {C::Red, C::Green, C::Blue, C::Alpha}),
         ColourModel::Rgb,
         {1, 2, 3},
         Kind::Unchanged,
         8},
        {"grey and alpha",
         Source(SourceFormat::Png, SampleType::Byte, {C::Grey, C::Alpha}),
         ColourModel::Grey,
         {1},
         Kind::Unchanged,
         8},
        {"three undefined bands show as RGB",
         Source(SourceFormat::Tiff, SampleType::Byte, {C::Grey, C::Undefined, C::Undefined}),
         ColourModel::Rgb,
         {1, 2, 3},
         Kind::Unchanged,
         8},
        {"palette keeps its indices",
         Source(SourceFormat::Gif, SampleType::Byte, {C::Palette, C::Palette, C::Palette}),
         ColourModel::Palette,
         {1},
         Kind::Unchanged,
         8},
        {"4-bit palette PNG",
         Source(SourceFormat::Png, SampleType::Byte, {C::Palette}, 4),
         ColourModel::Palette,
         {1},
         Kind::Unchanged,
         8},
        {"1-bit TIF with GDAL's black and white palette",
         Source(SourceFormat::Tiff, SampleType::Byte, {C::Palette}, 1),
         ColourModel::Palette,
         {1},
         Kind::Unchanged,
         8},
        {"1-bit grey PNG",
         Source(SourceFormat::Png, SampleType::Byte, {C::Grey}, 1),
         ColourModel::Grey,
         {1},
         Kind::FromBits,
         1},
        {"2-bit grey TIF",
         Source(SourceFormat::Tiff, SampleType::Byte, {C::Grey}, 2),
         ColourModel::Grey,
         {1},
         Kind::FromBits,
         2},
        {"4-bit grey PNG with alpha",
         Source(SourceFormat::Png, SampleType::Byte, {C::Grey, C::Alpha}, 4),
         ColourModel::Grey,
         {1},
         Kind::FromBits,
         4},
        {"12-bit TIF",
         Source(SourceFormat::Tiff, SampleType::UInt16, {C::Grey}, 12),
         ColourModel::Grey,
         {1},
         Kind::FromBits,
         12},
        {"9-bit RGB TIF",
         Source(SourceFormat::Tiff, SampleType::UInt16, {C::Red, C::Green, C::Blue}, 9),
         ColourModel::Rgb,
         {1, 2, 3},
         Kind::FromBits,
         9},
        {"16-bit TIF",
         Source(SourceFormat::Tiff, SampleType::UInt16, {C::Grey}),
         ColourModel::Grey,
         {1},
         Kind::FromBits,
         16},
        {"16-bit PNG whose sBIT says 12 still counts 16",
         Source(SourceFormat::Png, SampleType::UInt16, {C::Grey}, 12),
         ColourModel::Grey,
         {1},
         Kind::FromBits,
         16},
        {"12-bit JPEG that declares no depth",
         Source(SourceFormat::Jpeg, SampleType::UInt16, {C::Red, C::Green, C::Blue}),
         ColourModel::Rgb,
         {1, 2, 3},
         Kind::FromBits,
         12},
        {"16-bit CMYK TIF",
         Source(SourceFormat::Tiff, SampleType::UInt16, {C::Cyan, C::Magenta, C::Yellow, C::Black}),
         ColourModel::CmykToRgb,
         {1, 2, 3, 4},
         Kind::FromBits,
         16},
        {"Int16 elevations",
         Source(SourceFormat::Tiff, SampleType::Int16, {C::Grey}),
         ColourModel::Grey,
         {1},
         Kind::Stretch,
         8},
        {"Float32 elevations",
         Source(SourceFormat::Tiff, SampleType::Float32, {C::Undefined}),
         ColourModel::Grey,
         {1},
         Kind::Stretch,
         8},
        {"UInt32 RGB",
         Source(SourceFormat::Tiff, SampleType::UInt32, {C::Red, C::Green, C::Blue}),
         ColourModel::Rgb,
         {1, 2, 3},
         Kind::Stretch,
         8},
        {"16-bit palette",
         Source(SourceFormat::Tiff, SampleType::UInt16, {C::Palette}),
         ColourModel::Palette,
         {1},
         Kind::Refused,
         8},
        {"complex samples",
         Source(SourceFormat::Tiff, SampleType::Complex, {C::Grey}),
         ColourModel::Grey,
         {1},
         Kind::Refused,
         8},
    };
    for (const Case& c : cases) {
        const BandChoice bands = ChooseBands(c.source);
        EXPECT_EQ(bands.model, c.model) << c.name;
        EXPECT_EQ(bands.bands, c.bands) << c.name;
        const SampleScaling scaling = ChooseScaling(c.source, bands);
        EXPECT_EQ(scaling.kind, c.kind) << c.name;
        if (c.kind == Kind::FromBits) {
            EXPECT_EQ(scaling.bits, c.bits) << c.name;
        }
        if (c.kind == Kind::Refused) {
            EXPECT_FALSE(scaling.refusal.empty()) << c.name;
        }
    }
}

TEST(ConverterRules, SamplesFromTheirDepthSpanBlackToWhite) {
    const std::tuple<double, int, int> cases[] = {
        {0, 1, 0},
        {1, 1, 255},
        {1, 2, 85},
        {2, 2, 170},
        {3, 2, 255},
        {7, 4, 119},
        {15, 4, 255},
        {4095, 12, 255},
        {2048, 12, 128},
        {65535, 16, 255},
        {32768, 16, 128},
        {128, 16, 0},
        {129, 16, 1},
        {511, 9, 255},
        // Samples beyond the declared depth are white, not wrapped round.
        {5000, 12, 255},
    };
    for (const auto& [value, bits, expected] : cases) {
        EXPECT_EQ(ScaleFromBits(value, bits), expected) << value << " of " << bits << " bits";
    }
}

TEST(ConverterRules, StretchLeavesHolesOutAndDrawsThemBlack) {
    const StretchRange elevations{-1000, 3000, -9999};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, int> cases[] = {
        {-1000, 0}, {3000, 255}, {1000, 128}, {-9999, 0}, {nan, 0}, {5000, 255}, {-2000, 0},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Stretch(value, elevations), expected) << value;
    }
    // A flat band is black throughout rather than divided by nothing.
    EXPECT_EQ(Stretch(7, StretchRange{7, 7, std::nullopt}), 0);
    // Without a declared hole, its value is an elevation like the others.
    EXPECT_EQ(Stretch(0, StretchRange{0, 10, std::nullopt}), 0);
    EXPECT_EQ(Stretch(10, StretchRange{0, 10, 0.0}), 255);
}

TEST(ConverterRules, InksBecomeScreenColoursAsLibtiffDecodesThem) {
    EXPECT_EQ(CmykToRgb(0, 0, 0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(CmykToRgb(0, 0, 0, 255), (Rgb{0, 0, 0}));
    EXPECT_EQ(CmykToRgb(255, 0, 0, 0), (Rgb{0, 255, 255}));
    EXPECT_EQ(CmykToRgb(0, 255, 255, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(CmykToRgb(128, 64, 0, 51), (Rgb{101, 152, 204}));
}

TEST(ConverterRules, WriteOptionsMakeABaselineTifForEachChoice) {
    const std::vector<std::string> always = {"TILED=NO", "BIGTIFF=NO", "INTERLEAVE=PIXEL"};
    struct Case {
        Choices choices;
        ColourModel model;
        bool georeferenced;
        std::vector<std::string> has;
        std::vector<std::string> lacks;
    };
    const Case cases[] = {
        {{},
         ColourModel::Rgb,
         true,
         {"COMPRESS=PACKBITS", "PHOTOMETRIC=RGB", "PROFILE=GeoTIFF"},
         {"TFW=YES"}},
        {{Compression::Lzw, 300, Georeferencing::GeoTiff},
         ColourModel::Grey,
         false,
         {"COMPRESS=LZW", "PREDICTOR=1", "PHOTOMETRIC=MINISBLACK"},
         {}},
        {{Compression::None, 300, Georeferencing::WorldFile},
         ColourModel::Palette,
         true,
         {"COMPRESS=NONE", "PROFILE=BASELINE", "TFW=YES"},
         {"PHOTOMETRIC=RGB", "PHOTOMETRIC=MINISBLACK"}},
        // No coordinates, no world file.
        {{Compression::PackBits, 300, Georeferencing::WorldFile},
         ColourModel::CmykToRgb,
         false,
         {"PROFILE=BASELINE", "PHOTOMETRIC=RGB"},
         {"TFW=YES"}},
    };
    for (const Case& c : cases) {
        const auto options = CreationOptions(c.choices, c.model, c.georeferenced);
        EXPECT_THAT(options, IsSupersetOf(always));
        EXPECT_THAT(options, IsSupersetOf(c.has));
        for (const std::string& lacking : c.lacks) {
            EXPECT_THAT(options, Not(Contains(lacking)));
        }
    }
}

TEST(ConverterRules, CommandLineGivesSourceTargetAndChoices) {
    const auto parsed = ParseArguments({"C:\\maps\\a b.png", "--compression=lzw",
                                        "C:\\maps\\tarv_converted\\a b.tif", "--pdf-dpi=150",
                                        "--georeferencing=WorldFile"});
    ASSERT_TRUE(parsed.arguments) << parsed.error;
    EXPECT_EQ(parsed.arguments->source, "C:\\maps\\a b.png");
    EXPECT_EQ(parsed.arguments->target, "C:\\maps\\tarv_converted\\a b.tif");
    EXPECT_EQ(parsed.arguments->choices.compression, Compression::Lzw);
    EXPECT_EQ(parsed.arguments->choices.pdfDpi, 150);
    EXPECT_EQ(parsed.arguments->choices.georeferencing, Georeferencing::WorldFile);

    const auto defaults = ParseArguments({"a.png", "a.tif"});
    ASSERT_TRUE(defaults.arguments);
    EXPECT_EQ(defaults.arguments->choices.compression, Compression::PackBits);
    EXPECT_EQ(defaults.arguments->choices.pdfDpi, 300);
    EXPECT_EQ(defaults.arguments->choices.georeferencing, Georeferencing::GeoTiff);

    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"a.png"},
        {"a.png", ""},
        {"", "a.tif"},
        {"a.png", "a.tif", "b.tif"},
        {"a.png", "a.tif", "--compression=JPEG"},
        {"a.png", "a.tif", "--pdf-dpi=0"},
        {"a.png", "a.tif", "--pdf-dpi=300dpi"},
        {"a.png", "a.tif", "--pdf-dpi=99999"},
        {"a.png", "a.tif", "--georeferencing=KML"},
        {"a.png", "a.tif", "--colour=red"},
        {"a.png", "a.tif", "--compression"},
    };
    for (const auto& arguments : wrong) {
        const auto result = ParseArguments(arguments);
        EXPECT_FALSE(result.arguments) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(ConverterRules, PartialFilesLieBesideTheTarget) {
    const TargetFiles files = TargetFilesFor("C:\\maps.v2\\tarv_converted\\sheet 1.tif");
    EXPECT_EQ(files.worldFile, "C:\\maps.v2\\tarv_converted\\sheet 1.tfw");
    EXPECT_EQ(files.partial, "C:\\maps.v2\\tarv_converted\\sheet 1.~converting.tif");
    EXPECT_EQ(files.partialWorldFile, "C:\\maps.v2\\tarv_converted\\sheet 1.~converting.tfw");
    EXPECT_EQ(TargetFilesFor("/tmp/a.b/c").partial, "/tmp/a.b/c.~converting.tif");
    EXPECT_EQ(TargetFilesFor("/tmp/x/a.pdf.tif").worldFile, "/tmp/x/a.pdf.tfw");
}

TEST(ConverterRules, GdalMessagesMeanWhatTheyTell) {
    const std::tuple<std::string, MessageMeaning, bool, bool> cases[] = {
        // message, meaning, fails a PNG, fails a PDF
        {"No display font for 'ArialUnicode'", MessageMeaning::Harmless, false, false},
        {"A password is needed. You can specify it through the PDF_USER_PWD configuration "
         "option",
         MessageMeaning::PasswordNeeded, true, true},
        {"Invalid password", MessageMeaning::PasswordNeeded, true, true},
        {"Deflate compression failed on block 3", MessageMeaning::RikBlockLost, true, true},
        {"RIK file parameters:\n name: x\n south: 1.0\n", MessageMeaning::RikParameters, false,
         false},
        {"libjpeg: Corrupt JPEG data: premature end of data segment", MessageMeaning::Other, true,
         false},
        {"Syntax Error (1234): Illegal character ')'", MessageMeaning::Other, true, false},
    };
    for (const auto& [message, meaning, failsPng, failsPdf] : cases) {
        EXPECT_EQ(MeaningOf(message), meaning) << message;
        EXPECT_EQ(FailsTheConversion(SourceFormat::Png, meaning), failsPng) << message;
        EXPECT_EQ(FailsTheConversion(SourceFormat::Pdf, meaning), failsPdf) << message;
    }
}

TEST(ConverterRules, BytesBeforeAPdfHeaderAreSkippedAsViewersDo) {
    const auto bytes = [](std::string_view text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    const std::pair<std::string, std::optional<std::size_t>> cases[] = {
        {"%PDF-1.4\n1 0 obj", std::nullopt},
        {"From: a\r\n\r\n%PDF-1.7\n", 11},
        {"\xEF\xBB\xBF%PDF-1.5", 3},
        {"no header at all", std::nullopt},
        {std::string(1100, ' ') + "%PDF-1.4", std::nullopt},
        // Another image that holds the text is that image.
        {"\x89PNG\r\n\x1a\n tEXt %PDF-1.4", std::nullopt},
        {"\xFF\xD8\xFF\xE0 %PDF-", std::nullopt},
        {"%PDF", std::nullopt},
    };
    for (const auto& [start, offset] : cases) {
        EXPECT_EQ(PdfHeaderOffset(bytes(start)), offset) << start;
    }
    EXPECT_EQ(PdfFromHeader("C:\\maps\\a,b.pdf", 11, 1000), "/vsisubfile/11_989,C:\\maps\\a,b.pdf");
}

TEST(ConverterRules, APdfPageShowsItsCropBoxAsViewersDo) {
    const PageBox media{0, 0, 200, 80};
    struct Case {
        PageBox crop;
        int rotate;
        double scale;
        int drawnWidth, drawnHeight;
        std::array<int, 4> window; // x, y, width, height
    };
    const Case cases[] = {
        {media, 0, 1, 200, 80, {0, 0, 200, 80}},
        {{20, 10, 120, 70}, 0, 1, 200, 80, {20, 10, 100, 60}},
        // Turned clockwise as /Rotate says; -90 is 270.
        {{20, 10, 120, 70}, 90, 1, 80, 200, {10, 20, 60, 100}},
        {{20, 10, 120, 70}, 180, 1, 200, 80, {80, 10, 100, 60}},
        {{20, 10, 120, 70}, 270, 1, 80, 200, {10, 80, 60, 100}},
        {{20, 10, 120, 70}, -90, 1, 80, 200, {10, 80, 60, 100}},
        // Corners given the other way round.
        {{120, 70, 20, 10}, 0, 1, 200, 80, {20, 10, 100, 60}},
        // Past the MediaBox: cut to it. Outside it: the whole page.
        {{-50, -50, 100, 300}, 0, 1, 200, 80, {0, 0, 100, 80}},
        {{300, 300, 400, 400}, 0, 1, 200, 80, {0, 0, 200, 80}},
        // 300 dpi: a part of a pixel counts whole (pdftoppm -cropbox makes 441 x 253), and the last
        // column stays inside the drawn 833 x 333.
        {{15.3, 9.7, 121, 70.2}, 0, 300.0 / 72, 833, 333, {64, 41, 441, 253}},
        {{100, 0, 200, 80}, 0, 300.0 / 72, 833, 333, {416, 0, 417, 333}},
    };
    for (const Case& c : cases) {
        const PixelWindow got =
            ShownWindow({media, c.crop, c.rotate}, c.scale, c.drawnWidth, c.drawnHeight);
        EXPECT_EQ((std::array<int, 4>{got.x, got.y, got.width, got.height}), c.window)
            << c.crop.left << " " << c.crop.bottom << " " << c.crop.right << " " << c.crop.top
            << " turned " << c.rotate;
    }
    // Map coordinates of the window's first pixel, of a drawn raster turned or not.
    EXPECT_THAT(WindowTransform({1000, 2, 0, 5000, 0, -2}, {10, 20, 5, 5}),
                ElementsAre(1020, 2, 0, 4960, 0, -2));
    EXPECT_THAT(WindowTransform({1000, 0, 2, 5000, 2, 0}, {10, 20, 5, 5}),
                ElementsAre(1040, 0, 2, 5020, 2, 0));
}

TEST(ConverterRules, AFailureIsOneLineNamingSourceAndReason) {
    const std::string line = FailureLine(
        "C:\\maps\\cut.png", {"its image data is damaged or cut short", "libpng: Read Error\n"});
    EXPECT_EQ(line, "tarv_convert: \"C:\\maps\\cut.png\" not converted: its image data is "
                    "damaged or cut short (GDAL: libpng: Read Error)");
    EXPECT_EQ(FailureLine("a\nb.png", {"x", ""}), "tarv_convert: \"a b.png\" not converted: x");
}

} // namespace
