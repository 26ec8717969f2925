// The converter's decisions over descriptions of sources: which bands, how samples become 8-bit,
// which write options, and what its command line means.
#include "converter/decisions/band_choice.h"
#include "converter/decisions/cmyk.h"
#include "converter/decisions/page_names.h"
#include "converter/decisions/page_outcome.h"
#include "converter/decisions/page_window.h"
#include "converter/decisions/sample_scaling.h"
#include "converter/decisions/tiff_pages.h"
#include "converter/decisions/write_failure.h"
#include "converter/decisions/write_options.h"
#include "converter/files/target_files.h"
#include "converter/formats/pdf_header.h"
#include "converter/formats/pdf_object_claims.h"
#include "converter/gdal/gdal_messages.h"
#include "converter/program/arguments.h"
#include "converter/program/failure.h"
#include "tests/support/read_at_bytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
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

// The size is a fixed 10 x 5, because these cases turn on format, sample type, band colours and
// depth. Leaving bits out describes a source that declares no depth.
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
    // The bits are compared only when the kind is FromBits; in the other rows the 8 is a filler.
    // Band numbers count from 1, as GDAL's do.
    struct Case {
        const char* name;
        SourceDescription source;
        ColourModel model;
        std::vector<int> bands;
        Kind kind;
        int bits;
    };
    // Palette indices stay unchanged at 1 or 4 bits, since scaling them would point at other
    // colours, while grey of the same depth is scaled. The declared depth is believed for a TIF
    // but not for a 16-bit PNG, and a JPEG with 16-bit samples and no declared depth counts as 12.
    // CMYK keeps all four bands because each is needed to compute RGB.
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
        // The bands come first because the choice of scaling takes them as input: the same byte
        // samples are scaled as grey but kept as palette indices.
        const BandChoice bands = ChooseBands(c.source);
        EXPECT_EQ(bands.model, c.model) << c.name;
        EXPECT_EQ(bands.bands, c.bands) << c.name;
        const SampleScaling scaling = ChooseScaling(c.source, bands);
        EXPECT_EQ(scaling.kind, c.kind) << c.name;
        if (c.kind == Kind::FromBits) {
            EXPECT_EQ(scaling.bits, c.bits) << c.name;
        }
        // A refusal has to carry a reason, whatever its wording, since the user would otherwise
        // learn nothing from it.
        if (c.kind == Kind::Refused) {
            EXPECT_FALSE(scaling.refusal.empty()) << c.name;
        }
    }
}

TEST(ConverterRules, SamplesFromTheirDepthSpanBlackToWhite) {
    // The value is multiplied by 255, divided by the largest number of its depth and rounded to
    // the nearest. For 2 bits, 1 gives 255 / 3 = 85; for 12 bits, 2048 gives 127.53 and so 128. At
    // 16 bits, 128 gives 0.498 and stays black, while 129 gives 0.502 and becomes 1.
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
    // The lowest value, the highest value and the value that marks a hole. The hole lies outside
    // the range here, so a stretch that included it would show up in the results.
    const StretchRange elevations{-1000, 3000, -9999};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The middle value 1000 lies 2000 above the lowest in a span of 4000, so it gives 127.5,
    // rounded up to 128. Values outside the range are held at 0 or 255, and NaN, which compares
    // unequal to everything including itself, is drawn as a hole.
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
    // A hole that equals the low end of the range affects only samples of that value; the top of
    // the range still becomes white.
    EXPECT_EQ(Stretch(10, StretchRange{0, 10, 0.0}), 255);
}

TEST(ConverterRules, InksBecomeScreenColoursAsLibtiffDecodesThem) {
    // Each colour is (255 - ink) * (255 - black) / 255, so no ink at all leaves white paper.
    EXPECT_EQ(CmykToRgb(0, 0, 0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(CmykToRgb(0, 0, 0, 255), (Rgb{0, 0, 0}));
    EXPECT_EQ(CmykToRgb(255, 0, 0, 0), (Rgb{0, 255, 255}));
    EXPECT_EQ(CmykToRgb(0, 255, 255, 0), (Rgb{255, 0, 0}));
    // The quotient is cut, not rounded. With black 51 the factor is 204: 127 * 204 / 255 is 101.6
    // and gives 101, 191 * 204 / 255 is 152.8 and gives 152, and 255 * 204 / 255 is exactly 204.
    EXPECT_EQ(CmykToRgb(128, 64, 0, 51), (Rgb{101, 152, 204}));
}

TEST(ConverterRules, WriteOptionsMakeABaselineTifForEachChoice) {
    // Strips instead of tiles, the classic format instead of BigTIFF, and the samples of a pixel
    // side by side: these hold for every combination of choices.
    const std::vector<std::string> always = {"TILED=NO", "BIGTIFF=NO", "INTERLEAVE=PIXEL"};
    // An option missing from has does not fail a case, so anything that must not be passed has to
    // be named in lacks.
    struct Case {
        Choices choices;
        ColourModel model;
        bool georeferenced;
        std::vector<std::string> has;
        std::vector<std::string> lacks;
    };
    // The first row uses the default choices, which amount to PackBits and GeoTIFF. A palette
    // image must get neither of the two PHOTOMETRIC values listed, and CMYK is written as RGB
    // because its samples are converted before they reach the file.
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
        // IsSupersetOf ignores order and allows further options, so adding a new option does not
        // break these cases.
        EXPECT_THAT(options, IsSupersetOf(always));
        EXPECT_THAT(options, IsSupersetOf(c.has));
        for (const std::string& lacking : c.lacks) {
            EXPECT_THAT(options, Not(Contains(lacking)));
        }
    }
}

TEST(ConverterRules, CommandLineGivesSourceTargetAndChoices) {
    // The options stand between and after the two paths on purpose: the paths are told apart by
    // their own order, whatever options lie between them. The space in the file name arrives
    // inside one argument and must not split it.
    const auto parsed = ParseArguments({"C:\\maps\\a b.png", "--compression=lzw",
                                        "C:\\maps\\tarv_converted\\a b.tif", "--pdf-dpi=150",
                                        "--georeferencing=WorldFile", "--pages=first"});
    // ASSERT, because the lines below dereference the optional and would be undefined behaviour if
    // parsing had failed.
    ASSERT_TRUE(parsed.arguments) << parsed.error;
    EXPECT_EQ(parsed.arguments->source, "C:\\maps\\a b.png");
    EXPECT_EQ(parsed.arguments->target, "C:\\maps\\tarv_converted\\a b.tif");
    EXPECT_EQ(parsed.arguments->choices.compression, Compression::Lzw);
    EXPECT_EQ(parsed.arguments->choices.pdfDpi, 150);
    EXPECT_EQ(parsed.arguments->choices.georeferencing, Georeferencing::WorldFile);
    EXPECT_EQ(parsed.arguments->choices.pages, Pages::First);

    // With two paths alone each choice falls back to its default. Changing a default alters what
    // such a command line does, so it has to be changed here too.
    const auto defaults = ParseArguments({"a.png", "a.tif"});
    ASSERT_TRUE(defaults.arguments);
    EXPECT_EQ(defaults.arguments->choices.compression, Compression::PackBits);
    EXPECT_EQ(defaults.arguments->choices.pdfDpi, 300);
    EXPECT_EQ(defaults.arguments->choices.georeferencing, Georeferencing::GeoTiff);
    EXPECT_EQ(defaults.arguments->choices.pages, Pages::Every);

    // Each list breaks one rule: no paths or too few, an empty path, a third path, an unknown
    // option, a missing value, or a value not accepted. A number has to be read to its end, so
    // 300dpi is refused rather than taken as 300, and 0 and 99999 lie outside the accepted range.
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
        {"a.png", "a.tif", "--pages=2"},
    };
    for (const auto& arguments : wrong) {
        const auto result = ParseArguments(arguments);
        // The result holds either arguments or an error text. PrintToString shows the whole list
        // in the message, because these cases have no names.
        EXPECT_FALSE(result.arguments) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(ConverterRules, PagesLieBesideTheFirstNumberedToSortInOrder) {
    const std::string target = "C:\\maps.v2\\tarv_converted\\plan.tif";
    // Page 1 keeps the target's own name, so a document of one page and the first of many are
    // found in the same place.
    EXPECT_EQ(PageTarget(target, 1, 12), target);
    // The number is padded to as many digits as the page count has: page 2 of 12 is 02, page 7 of
    // 9 is 7 and page 7 of 500 is 007. It goes before the last extension, and the dot in the
    // folder maps.v2 must not be mistaken for one.
    EXPECT_EQ(PageTarget(target, 2, 12), "C:\\maps.v2\\tarv_converted\\plan~page02.tif");
    EXPECT_EQ(PageTarget(target, 12, 12), "C:\\maps.v2\\tarv_converted\\plan~page12.tif");
    EXPECT_EQ(PageTarget(target, 7, 9), "C:\\maps.v2\\tarv_converted\\plan~page7.tif");
    EXPECT_EQ(PageTarget(target, 7, 500), "C:\\maps.v2\\tarv_converted\\plan~page007.tif");
    // The program's name for the second of two sources with one stem carries over.
    EXPECT_EQ(PageTarget("C:\\m\\tarv_converted\\a.pdf.tif", 3, 3),
              "C:\\m\\tarv_converted\\a.pdf~page3.tif");

    // The reverse of PageTarget, without regard to case. Page 1 is no page name because that page
    // keeps the target's name. Any padding is accepted, so 0100 reads as 100, which lets files
    // numbered for another page count be recognised. The stem must match as a whole: neither plans
    // nor xplan belongs to plan.tif.
    const std::pair<const char*, std::optional<int>> names[] = {
        {"plan~page02.tif", 2},
        {"PLAN~PAGE12.TIF", 12},
        {"plan~page7.tif", 7},
        {"plan~page0100.tif", 100},
        {"plan.tif", std::nullopt},
        {"plan~page01.tif", std::nullopt},
        {"plan~page.tif", std::nullopt},
        {"plan~page2x.tif", std::nullopt},
        {"plan~page-2.tif", std::nullopt},
        {"plan~page02.tfw", std::nullopt},
        {"plans~page02.tif", std::nullopt},
        {"xplan~page02.tif", std::nullopt},
        {"plan~page02.tif.tif", std::nullopt},
    };
    for (const auto& [name, page] : names) {
        EXPECT_EQ(PageOfFileName(name, "plan.tif"), page) << name;
    }
}

TEST(ConverterRules, APageFileIsThisSourcesOnlyWhenItsNameAndMarkSaySo) {
    // The mark is the text stored with a page file to tell which source, page and page count it
    // came from. The name alone cannot tell, since plan.pdf and plan.png would give their pages
    // the same names.
    const std::string mark = PageMark("plan.pdf", 2, 12);
    EXPECT_EQ(mark, "plan.pdf, page 2 of 12");
    // Parsing returns the source and the page but not the count; the count serves only to check
    // that the page lies within it.
    EXPECT_EQ(ParsePageMark(mark), (ParsedPageMark{"plan.pdf", 2}));
    // A name of any bytes reads back as written, a ", page " in it too.
    EXPECT_EQ(ParsePageMark(PageMark("a, page 1 of 2 %\xc3\xa9.pdf", 3, 4)),
              (ParsedPageMark{"a, page 1 of 2 %25%C3%A9.pdf", 3}));
    // Refused are a missing page part, a page below 1 or above the count, an empty source name and
    // a number in words. Text that somebody else put into a file is thus not taken for a mark.
    for (const char* notMarks :
         {"", "plan.pdf", "plan.pdf, page 0 of 12", "plan.pdf, page 13 of 12", ", page 2 of 12",
          "plan.pdf, page two of 12"}) {
        EXPECT_FALSE(ParsePageMark(notMarks)) << notMarks;
    }

    // The first member says whether a file is there, the second holds the description found in it,
    // if any. A file without a description therefore differs from no file at all.
    const ExistingFile nothing{false, std::nullopt};
    const ExistingFile ownPage2{true, PageMark("plan.pdf", 2, 12)};
    const ExistingFile ownPage3{true, PageMark("plan.pdf", 3, 12)};
    const ExistingFile othersPage2{true, PageMark("plan.png", 2, 3)};
    const ExistingFile unmarked{true, std::nullopt};
    const ExistingFile describedOtherwise{true, "a scan of the plan"};
    // A page may be written where nothing lies or over a file whose mark names the same source and
    // the same page. Everything else is left alone, even this source's own page 3 found under the
    // name of page 2. The count is not passed, so a change in the number of pages does not block
    // the rewrite.
    EXPECT_TRUE(MayWritePage(nothing, "plan.pdf", 2));
    EXPECT_TRUE(MayWritePage(ownPage2, "plan.pdf", 2));
    EXPECT_FALSE(MayWritePage(ownPage3, "plan.pdf", 2));
    EXPECT_FALSE(MayWritePage(othersPage2, "plan.pdf", 2));
    EXPECT_FALSE(MayWritePage(unmarked, "plan.pdf", 2));
    EXPECT_FALSE(MayWritePage(describedOtherwise, "plan.pdf", 2));
    // The program's own target is replaced as ever, unless it is another source's page.
    EXPECT_TRUE(MayWriteTarget(nothing, "plan~page02.png"));
    // A target is treated more loosely than a page: a file without a mark, or with some other
    // description, may be replaced.
    EXPECT_TRUE(MayWriteTarget(unmarked, "plan~page02.png"));
    EXPECT_TRUE(MayWriteTarget(describedOtherwise, "plan~page02.png"));
    // The source plan~page02.png has as its target the very name that page 2 of plan.pdf uses. The
    // mark in the file is what keeps one source from overwriting the other's page.
    EXPECT_FALSE(MayWriteTarget(ownPage2, "plan~page02.png"));

    // Stale: this source's page file by name and mark alike, beyond the pages it has now or
    // numbered for another count of them.
    struct Stale {
        // The count is the number of pages the source has now, which can differ from the count in
        // the mark.
        const char* name;
        std::optional<std::string> mark;
        int count;
        bool stale;
    };
    // A page number above the present count is stale, as page 11 of 10. So is a number padded for
    // another count: with 12 pages page 2 belongs in page02, so page2 is left over, and with 9 it
    // is the other way round. A file stays when its mark is missing, names another source, or
    // disagrees with its file name, because stale files are candidates for removal.
    const Stale cases[] = {
        {"plan~page11.tif", PageMark("plan.pdf", 11, 12), 10, true},
        {"plan~page10.tif", PageMark("plan.pdf", 10, 12), 10, false},
        {"plan~page11.tif", PageMark("plan.pdf", 11, 12), 1, true},
        {"plan~page2.tif", PageMark("plan.pdf", 2, 9), 12, true},
        {"plan~page02.tif", PageMark("plan.pdf", 2, 12), 9, true},
        {"plan~page11.tif", PageMark("plan.png", 11, 12), 10, false},
        {"plan~page11.tif", PageMark("plan.pdf", 12, 12), 10, false},
        {"plan~page11.tif", std::nullopt, 10, false},
        {"other~page11.tif", PageMark("plan.pdf", 11, 12), 10, false},
    };
    for (const Stale& c : cases) {
        EXPECT_EQ(IsStalePageFile(c.name, c.mark, "plan.tif", "plan.pdf", c.count), c.stale)
            << c.name << " " << c.mark.value_or("(no mark)") << " " << c.count;
    }
}

TEST(ConverterRules, AFailedPageFailsTheDocumentNamingIt) {
    // The first member is the reason given to the user, the second the detail that goes with it.
    const ConversionFailure damaged{"its image data is damaged or cut short", "content stream"};
    const ConversionFailure held{"the file is open in another program", {}, true};
    // The members are the page count, the number converted and the failed pages. With no failed
    // page there is no failure to report.
    EXPECT_FALSE(DocumentFailure({12, 12, {}}));
    // Only the first failed page is given with its reason; the others are listed by number, even
    // when their reasons differ, as those of pages 5 and 9 do. The rows also fix the wording for
    // one page, for several and for none converted.
    const std::pair<PagesOutcome, std::string> cases[] = {
        {{12, 11, {{7, damaged}}},
         "page 7 of 12: its image data is damaged or cut short; 11 pages of 12 were converted"},
        {{12, 9, {{2, damaged}, {5, held}, {9, damaged}}},
         "page 2 of 12: its image data is damaged or cut short; pages 5, 9 failed too; 9 pages "
         "of 12 were converted"},
        {{3, 1, {{1, damaged}, {2, damaged}}},
         "page 1 of 3: its image data is damaged or cut short; page 2 failed too; 1 page of 3 "
         "was converted"},
        {{2, 0, {{1, damaged}, {2, damaged}}},
         "page 1 of 2: its image data is damaged or cut short; page 2 failed too; no page was "
         "converted"},
    };
    for (const auto& [outcome, reason] : cases) {
        const auto failure = DocumentFailure(outcome);
        // The lines below dereference the failure, so a missing one has to end the test here.
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->reason, reason);
        // The detail comes from the same page as the reason, the first that failed, so that the
        // two never describe different pages.
        EXPECT_EQ(failure->detail, outcome.failed.front().failure.detail);
    }
    // Nine failures exceed what the line lists: page 1 is given with its reason, the next five by
    // number, and the remaining three only as a count, 1 + 5 + 3 = 9. The length of the message
    // thus stays bounded for a document of many pages.
    std::vector<PageFailure> many;
    for (int page = 1; page <= 9; ++page) {
        many.push_back({page, damaged});
    }
    EXPECT_THAT(DocumentFailure({9, 0, many})->reason,
                ::testing::HasSubstr("pages 2, 3, 4, 5, 6 and 3 more failed too"));
}

TEST(ConverterRules, ATifsPagesAreItsFullImagesNotTheirCopiesOrMasks) {
    // The pair is TIFF's NewSubfileType and its older SubfileType. The new one is a set of bits: 1
    // for a reduced copy, 2 for a page, 4 for a mask, so 3 and 5 are excluded by the bit 1 they
    // contain. The old one is a plain number: 1 for a full image, 2 for a reduced one, 3 for a
    // page. With neither field the image counts as a page.
    const std::pair<TiffImageKind, bool> cases[] = {
        {{std::nullopt, std::nullopt}, true},
        {{0u, std::nullopt}, true},
        {{2u, std::nullopt}, true},  // one page of many
        {{1u, std::nullopt}, false}, // a reduced-resolution copy, a thumbnail
        {{3u, std::nullopt}, false},
        {{4u, std::nullopt}, false}, // a transparency mask
        {{5u, std::nullopt}, false},
        {{std::nullopt, 1u}, true},
        {{std::nullopt, 3u}, true},
        {{std::nullopt, 2u}, false},
        {{0u, 2u}, true}, // the newer field wins
    };
    for (const auto& [kind, page] : cases) {
        // A missing field is printed as 99 to set it apart from a stated 0; the number has no
        // other meaning.
        EXPECT_EQ(IsTiffPage(kind), page)
            << kind.newSubfileType.value_or(99) << " " << kind.subfileType.value_or(99);
    }
}

TEST(ConverterRules, PartialFilesLieBesideTheTargetNamedForTheirProcess) {
    // The arguments are the target, the process id and a tag. The tag appears as eight lower-case
    // hexadecimal digits with its leading zero kept.
    const TargetFiles files =
        TargetFilesFor("C:\\maps.v2\\tarv_converted\\sheet 1.tif", 1234, 0x0badf00d);
    // The world file takes the target's name with .tfw for its last extension, which is where
    // programs look for it. Its partial counterpart below is derived in the same way from the
    // partial TIF.
    EXPECT_EQ(files.worldFile, "C:\\maps.v2\\tarv_converted\\sheet 1.tfw");
    EXPECT_EQ(files.partial, "C:\\maps.v2\\tarv_converted\\sheet 1.~converting-1234-0badf00d.tif");
    EXPECT_EQ(files.partialWorldFile,
              "C:\\maps.v2\\tarv_converted\\sheet 1.~converting-1234-0badf00d.tfw");
    // A target without an extension still gets a partial file ending in .tif, and the dot in the
    // folder a.b is not taken for the start of an extension.
    EXPECT_EQ(TargetFilesFor("/tmp/a.b/c", 7, 0xffffffff).partial,
              "/tmp/a.b/c.~converting-7-ffffffff.tif");
    // Only the last extension is exchanged, so .pdf stays part of the stem.
    EXPECT_EQ(TargetFilesFor("/tmp/x/a.pdf.tif", 1, 2).worldFile, "/tmp/x/a.pdf.tfw");
    // Another tag, another file: two conversions of one target in one process never share one.
    EXPECT_NE(TargetFilesFor("a.tif", 1, 2).partial, TargetFilesFor("a.tif", 1, 3).partial);
}

// The names the cleanup of a folder takes for partial files left behind: its own names, with the
// process that wrote them, and the one name an earlier version gave every conversion.
TEST(ConverterRules, PartialFileNamesAreKnownAndTellTheirProcess) {
    // There are two levels of optional: an empty outer one means the name is no partial file's, an
    // empty inner one means it is but names no process. The id must fit 32 bits, so 4294967295
    // passes and 99999999999 does not. The tag has one to eight hexadecimal digits, so nine are
    // refused. The stem must not be empty, and the extension may be in any case.
    const std::pair<std::string, std::optional<std::optional<std::uint32_t>>> cases[] = {
        {"sheet 1.~converting-1234-0badf00d.tif", std::optional<std::uint32_t>(1234)},
        {"a.b.~converting-7-ff.TFW", std::optional<std::uint32_t>(7)},
        {"x.~converting-4294967295-0.Tif", std::optional<std::uint32_t>(4294967295u)},
        {"sheet.~converting.tif", std::optional<std::uint32_t>()},
        {"sheet.~converting.tfw", std::optional<std::uint32_t>()},
        // Not partial files: targets, other kinds, names that only look alike.
        {"sheet.tif", std::nullopt},
        {"sheet.~converting-12-ab.png", std::nullopt},
        {"sheet.~converting-12-ab.tif.aux.xml", std::nullopt},
        {".~converting-12-ab.tif", std::nullopt},
        {"sheet.~converting-12.tif", std::nullopt},
        {"sheet.~converting-x12-ab.tif", std::nullopt},
        {"sheet.~converting-12-xyz.tif", std::nullopt},
        {"sheet.~converting-12-123456789.tif", std::nullopt},
        {"sheet.~converting-99999999999-ab.tif", std::nullopt},
        {"sheet.~convertingX.tif", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        const auto parsed = ParsePartialName(name);
        // Comparing presence first, with ASSERT, makes it certain that expected holds a value
        // before it is dereferenced below.
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << name;
        if (parsed) {
            EXPECT_EQ(parsed->process, *expected) << name;
        }
    }
    // Each name a conversion gives is one the cleanup knows, with its process.
    const TargetFiles files = TargetFilesFor("/t/m.tif", 4242, 0x1234abcd);
    // This ties the two functions together: a change to how names are built that the parser does
    // not follow fails here. substr(3) takes off "/t/", because the parser expects a file name
    // without its folder.
    for (const std::string& partial : {files.partial, files.partialWorldFile}) {
        const auto parsed = ParsePartialName(partial.substr(3));
        ASSERT_TRUE(parsed) << partial;
        EXPECT_EQ(parsed->process, 4242u);
    }
}

// What the system or GDAL said of a failed write, and the words the user gets: each cause its
// own, none of them blaming the source.
TEST(ConverterRules, WriteFailuresAreToldByTheirCause) {
    // A read-only file system and a refused permission get the same cause, since for the user both
    // mean that the folder cannot be written. An error with no case of its own, such as EIO, falls
    // to Other.
    EXPECT_EQ(CauseOfErrno(ENOSPC), SystemCause::DiskFull);
    EXPECT_EQ(CauseOfErrno(EROFS), SystemCause::ReadOnly);
    EXPECT_EQ(CauseOfErrno(EACCES), SystemCause::ReadOnly);
    EXPECT_EQ(CauseOfErrno(EIO), SystemCause::Other);
    // The codes are plain numbers, as this file does not include windows.h and so needs nothing
    // from it to compile.
    const std::pair<std::uint32_t, SystemCause> windows[] = {
        {112, SystemCause::DiskFull}, // ERROR_DISK_FULL
        {39, SystemCause::DiskFull},  // ERROR_HANDLE_DISK_FULL
        {5, SystemCause::ReadOnly},   // ERROR_ACCESS_DENIED
        {19, SystemCause::ReadOnly},  // ERROR_WRITE_PROTECT
        {32, SystemCause::Locked},    // ERROR_SHARING_VIOLATION
        {33, SystemCause::Locked},    // ERROR_LOCK_VIOLATION
        {2, SystemCause::Missing},    // ERROR_FILE_NOT_FOUND
        {1117, SystemCause::Other},   // ERROR_IO_DEVICE
    };
    for (const auto& [code, cause] : windows) {
        EXPECT_EQ(CauseOfWindowsError(code), cause) << code;
    }
    // GDAL passes on only text here, so the cause has to be found in its wording, in some rows in
    // the system's own words after the last colon. If a library update rewords a message, its
    // cause turns into Other. A bare write error names no cause and is Other from the start.
    const std::pair<std::string, SystemCause> gdal[] = {
        // libtiff through GDAL's TIF writer, and GDAL's own refusal of an uncompressed one.
        {"TIFFAppendToStrip:Maximum TIFF file size exceeded. Use BIGTIFF=YES creation option.",
         SystemCause::ClassicTiffLimit},
        {"The TIFF file will be larger than 4GB, so BigTIFF is necessary.  Creation failed.",
         SystemCause::ClassicTiffLimit},
        {"Attempt to create new tiff file `/m/a.tif' failed: No space left on device",
         SystemCause::DiskFull},
        {"Attempt to create new tiff file `/m/a.tif' failed: Permission denied",
         SystemCause::ReadOnly},
        {"Attempt to create new tiff file `/m/a.tif' failed: Read-only file system",
         SystemCause::ReadOnly},
        {"TIFFAppendToStrip:Write error at scanline 12", SystemCause::Other},
    };
    for (const auto& [message, cause] : gdal) {
        EXPECT_EQ(CauseOfGdalMessage(message), cause) << message;
    }

    // The third argument says whether another conversion is the one holding the target, and the
    // last carries the system's or GDAL's own words. Both have defaults because most calls need
    // neither.
    const auto reason = [](WriteStep step, SystemCause cause, bool another = false,
                           std::string words = {}) {
        return WriteFailureReason({step, cause, another, std::move(words)});
    };
    // For the size limit the message must state the limit, name LZW and mention image_to_tif.bat.
    // Only these parts are checked, which leaves the rest of the sentence free to change.
    const std::string limit = reason(WriteStep::Write, SystemCause::ClassicTiffLimit);
    EXPECT_NE(limit.find("larger than 4 GB"), std::string::npos) << limit;
    EXPECT_NE(limit.find("LZW"), std::string::npos) << limit;
    EXPECT_NE(limit.find("image_to_tif.bat"), std::string::npos) << limit;
    EXPECT_EQ(reason(WriteStep::Write, SystemCause::DiskFull), "the disk is full");
    // The system's words are added after a colon when there are any; without them, as with the
    // full disk above, the sentence ends with the cause.
    EXPECT_EQ(reason(WriteStep::Create, SystemCause::ReadOnly, false, "Access is denied"),
              "the target folder may not be written (it is read-only): Access is denied");
    EXPECT_EQ(reason(WriteStep::Replace, SystemCause::Locked),
              "the target is open in another program");
    // The same step and cause as before, but the flag changes who is named. Searching backwards
    // from position 0 finds the text only at the very start, so this checks how the message
    // begins.
    EXPECT_EQ(reason(WriteStep::Replace, SystemCause::Locked, true)
                  .rfind("another conversion is writing this image", 0),
              0u);
    // With an unknown cause the quoted words are the only clue the user gets, so they must not be
    // dropped.
    EXPECT_EQ(reason(WriteStep::Write, SystemCause::Other, false, "Write error at scanline 3"),
              "the TIF could not be written: Write error at scanline 3");
    // All 3 * 6 * 2 = 36 combinations are formed, including ones that hardly occur together, so
    // that each has a message that keeps to the rules below.
    for (const WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Replace}) {
        for (const SystemCause cause :
             {SystemCause::Other, SystemCause::DiskFull, SystemCause::ReadOnly, SystemCause::Locked,
              SystemCause::Missing, SystemCause::ClassicTiffLimit}) {
            for (const bool another : {false, true}) {
                const std::string words = reason(step, cause, another);
                // "Damaged" is the word used for a bad source, so a failed write must not contain
                // it. The next check rules out a message that offers a full disk as one of several
                // guesses.
                EXPECT_EQ(words.find("damaged"), std::string::npos) << words;
                EXPECT_EQ(words.find("disk full or"), std::string::npos) << words;
            }
        }
    }
}

// GDAL may write the target's blocks out of its cache while it reads the source: those messages
// are the writer's, whatever was being done.
TEST(ConverterRules, WriteMessagesAreTheWritersNeverTheSources) {
    // The path being written is the partial file's, not the target's, since that is the name GDAL
    // was given and repeats in its messages.
    const std::string written = "/m/tarv_converted/a.~converting-12-ab.tif";
    // Here the path at the start gives the writer away, although a seek error alone could come
    // from reading as well.
    EXPECT_TRUE(IsWriteMessage("/m/tarv_converted/a.~converting-12-ab.tif: Seek error", written));
    // This message carries no path, so the name of the libtiff function that appends to a strip
    // has to be enough.
    EXPECT_TRUE(IsWriteMessage("TIFFAppendToStrip:Write error at scanline 7", written));
    EXPECT_TRUE(IsWriteMessage("TIFFAppendToStrip:Maximum TIFF file size exceeded", written));
    // This message also names a TIF and a libtiff function, but the path is the source's and the
    // function reads. Taking it for the writer's would hide a damaged source.
    EXPECT_FALSE(IsWriteMessage("/m/a.tif, band 1: IReadBlock failed at X offset 0, Y offset 0: "
                                "TIFFReadEncodedStrip() failed.",
                                written));
    EXPECT_FALSE(IsWriteMessage("Not a JPEG file: starts with 0x00 0x00", written));
}

// Only an uncompressed image is sure not to fit a classic TIFF; a compressed one may shrink.
TEST(ConverterRules, AnUncompressedImageBeyondFourGigabytesIsKnownBeforeWriting) {
    // 38000 * 38000 * 3 is 4,332,000,000 bytes, above the 4,294,967,296 that 32-bit offsets can
    // reach.
    EXPECT_TRUE(BeyondClassicTiff(38000, 38000, 3, Compression::None));
    // These pixels take exactly 4,294,967,296 bytes, which leaves no room for the header and the
    // directory, so reaching the limit already counts as beyond it.
    EXPECT_TRUE(BeyondClassicTiff(65536, 65536, 1, Compression::None));
    // 37000 * 37000 * 3 is 4,107,000,000 bytes, which still fits.
    EXPECT_FALSE(BeyondClassicTiff(37000, 37000, 3, Compression::None));
    EXPECT_FALSE(BeyondClassicTiff(38000, 38000, 3, Compression::PackBits));
    EXPECT_FALSE(BeyondClassicTiff(38000, 38000, 3, Compression::Lzw));
    // No product overflows: the largest sizes a header can claim.
    EXPECT_TRUE(BeyondClassicTiff(0xFFFFFFFFu, 0xFFFFFFFFu, 4, Compression::None));
    // An image without width has no pixel bytes, whatever its height claims, so it cannot be too
    // large.
    EXPECT_FALSE(BeyondClassicTiff(0, 0xFFFFFFFFu, 4, Compression::None));
}

TEST(ConverterRules, GdalMessagesMeanWhatTheyTell) {
    // The verdict depends on the format as well as on the meaning: a message of no known kind
    // fails a PNG but not a PDF, as the syntax error row shows. A damaged stream has a meaning of
    // its own so that it fails a PDF nevertheless.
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
        {"Pos = 1660, Unexpected end of file in flate stream", MessageMeaning::PdfStreamDamaged,
         true, true},
        {"Bad block header in flate stream", MessageMeaning::PdfStreamDamaged, true, true},
    };
    for (const auto& [message, meaning, failsPng, failsPdf] : cases) {
        EXPECT_EQ(MeaningOf(message), meaning) << message;
        // Both formats are asked about the same meaning, even where the message could only come
        // from a third one, such as RIK.
        EXPECT_EQ(FailsTheConversion(SourceFormat::Png, meaning), failsPng) << message;
        EXPECT_EQ(FailsTheConversion(SourceFormat::Pdf, meaning), failsPdf) << message;
    }
}

TEST(ConverterRules, BytesBeforeAPdfHeaderAreSkippedAsViewersDo) {
    // The functions take bytes, while the cases are easier to read as text, so this copies one
    // into the other without changing a value.
    const auto bytes = [](std::string_view text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    // The offset is empty both when the header is at the very start, where nothing has to be
    // skipped, and when there is none. The pdf member tells these two apart.
    struct Case {
        std::string start;
        std::optional<std::size_t> offset;
        bool pdf;
    };
    // "From: a" and two line ends are 7 + 4 = 11 bytes, and a UTF-8 byte-order mark is 3. After
    // 1100 spaces the header lies too far in to be looked for. The hyphen belongs to the header,
    // so "%PDF" alone is not enough.
    const Case cases[] = {
        {"%PDF-1.4\n1 0 obj", std::nullopt, true},
        {"From: a\r\n\r\n%PDF-1.7\n", 11, true},
        {"\xEF\xBB\xBF%PDF-1.5", 3, true},
        {"no header at all", std::nullopt, false},
        {std::string(1100, ' ') + "%PDF-1.4", std::nullopt, false},
        // Another image that holds the text is that image.
        {"\x89PNG\r\n\x1a\n tEXt %PDF-1.4", std::nullopt, false},
        {"\xFF\xD8\xFF\xE0 %PDF-", std::nullopt, false},
        {"%PDF", std::nullopt, false},
    };
    for (const auto& [start, offset, pdf] : cases) {
        EXPECT_EQ(PdfHeaderOffset(bytes(start)), offset) << start;
        EXPECT_EQ(IsPdf(bytes(start)), pdf) << start;
    }
    // The path names the part of the file from the header on: offset 11 and the length 1000 - 11 =
    // 989. The comma inside the file name stays as it is, because the name is everything after the
    // first comma.
    EXPECT_EQ(PdfFromHeader("C:\\maps\\a,b.pdf", 11, 1000), "/vsisubfile/11_989,C:\\maps\\a,b.pdf");
}

TEST(ConverterRules, APdfsClaimOfObjectsIsReadFromEveryKindOfCrossReference) {
    // The largest claim found counts. An xref line of two numbers claims their sum, so 0009000000
    // 65535 gives 9,065,535 and 7000000 2 gives 7,000,002. In an /Index the pair 9000000 1 gives
    // 9,000,001 and outweighs the /Size of 5 beside it.
    const std::pair<std::string, std::uint64_t> cases[] = {
        {"xref\n0 4\n0000000000 65535 f\r\n0000000009 00000 n\r\n0000000058 00000 n\r\n"
         "0000000115 00000 n\r\ntrailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n180\n%%EOF\n",
         4},
        // An entry's offset taken for a subsection's header: Poppler sizes its table by it.
        {"xref\n0 0\n0009000000 65535 f \n0000000015 00000 n \ntrailer", 9'065'535},
        {"xref\n0 1\n0000000000 65535 f\r\n7000000 2\n0000000015 00000 n\r\n"
         "0000000064 00000 n\r\ntrailer",
         7'000'002},
        {"trailer\n<< /Size 9000000 /Root 1 0 R >>", 9'000'000},
        {"<< /Type /XRef /Size 5 /Index [0 4 9000000 1] /W [1 4 2] >>", 9'000'001},
        // Not claims: where a table lies, a name that only begins alike, a function's array.
        {"startxref\n9000000\n%%EOF", 0},
        {"<< /SizeX 9000000 >>", 0},
        {"<< /FunctionType 0 /Size [9000000 2] >>", 0},
        {"", 0},
    };
    for (const auto& [text, claim] : cases) {
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        // The reader is given the file's size as well, which is 0 in the last case: an empty file
        // claims nothing and must not be read past its end.
        EXPECT_EQ(ClaimedPdfObjects(test_support::FromMemory(bytes), bytes.size()), claim) << text;
    }
    // A small file's millions of objects are refused; a large document's are its own.
    EXPECT_TRUE(ClaimsTooManyPdfObjects(9'065'535, 1'178));
    // The same claim is believed here because 200,000,000 bytes leave about 22 for each object.
    EXPECT_FALSE(ClaimsTooManyPdfObjects(9'065'535, 200'000'000));
    // 900,000 objects in 1,178 bytes are just as impossible, yet they pass: a claim of this size
    // is let through however small the file is.
    EXPECT_FALSE(ClaimsTooManyPdfObjects(900'000, 1'178));
}

TEST(ConverterRules, APdfPageShowsItsCropBoxAsViewersDo) {
    // Left, bottom, right and top in points, with y counted upwards from the bottom as PDF does.
    // The window counts y downwards from the top of the drawn page.
    const PageBox media{0, 0, 200, 80};
    // The drawn size is that of the whole page after turning, so its sides are swapped at 90 and
    // 270 degrees.
    struct Case {
        PageBox crop;
        int rotate;
        double scale;
        int drawnWidth, drawnHeight;
        std::array<int, 4> window; // x, y, width, height
    };
    // Unturned, the crop starts at x 20 and at y 80 - 70 = 10. At 90 degrees the bottom edge moves
    // to the left, giving x 10 and y 20; at 180 x is 200 - 120 = 80; at 270 y is 80. At 300 dpi
    // the width 440.42 becomes 441. In the last row 416.67 becomes 417, and a start at 417 would
    // end at 834, so the window starts at 416.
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
        // Putting the four members into one array compares them at once and prints all of them
        // when any is wrong.
        EXPECT_EQ((std::array<int, 4>{got.x, got.y, got.width, got.height}), c.window)
            << c.crop.left << " " << c.crop.bottom << " " << c.crop.right << " " << c.crop.top
            << " turned " << c.rotate;
    }
    // Map coordinates of the window's first pixel, of a drawn raster turned or not.
    EXPECT_THAT(WindowTransform({1000, 2, 0, 5000, 0, -2}, {10, 20, 5, 5}),
                ElementsAre(1020, 2, 0, 4960, 0, -2));
    // In a turned raster the column moves y and the row moves x: 1000 + 20 * 2 = 1040 and 5000 +
    // 10 * 2 = 5020. Only the origin changes; the pixel sizes carry over, since cutting a window
    // does not scale anything.
    EXPECT_THAT(WindowTransform({1000, 0, 2, 5000, 2, 0}, {10, 20, 5, 5}),
                ElementsAre(1040, 0, 2, 5020, 2, 0));
}

TEST(ConverterRules, AFailureIsOneLineNamingSourceAndReason) {
    // The library's message ends in a line break on purpose, as the result must still be a single
    // line.
    const std::string line = FailureLine(
        "C:\\maps\\cut.png", {"its image data is damaged or cut short", "libpng: Read Error\n"});
    // The break at the end is dropped rather than turned into a space, so the closing bracket
    // follows the text directly.
    EXPECT_EQ(line, "tarv_convert: \"C:\\maps\\cut.png\" not converted: its image data is "
                    "damaged or cut short (GDAL: libpng: Read Error)");
    // A line break inside a name becomes a space, and an empty detail leaves out the whole GDAL
    // bracket.
    EXPECT_EQ(FailureLine("a\nb.png", {"x", ""}), "tarv_convert: \"a b.png\" not converted: x");
    // GDAL's words name the source by its file name: the line names the whole path once.
    EXPECT_EQ(FailureLine("Z:\\maps\\sheet 1.png",
                          {"damaged", "Z:\\maps\\sheet 1.png, band 1: Read Error"}),
              "tarv_convert: \"Z:\\maps\\sheet 1.png\" not converted: damaged (GDAL: sheet 1.png, "
              "band 1: Read Error)");
}

} // namespace
