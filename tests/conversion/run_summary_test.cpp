#include "conversion/run_summary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace conversion;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

SourceResult Source(const std::string& name, SourceStatus status, std::uint32_t exitCode = 0) {
    SourceResult source;
    source.source = "C:\\maps\\" + name;
    source.target = "C:\\maps\\tarv_converted\\x.tif";
    source.status = status;
    source.exitCode = exitCode;
    return source;
}

RunReport Report(RunProblem problem, std::vector<SourceResult> sources = {}) {
    RunReport report;
    report.folder = "C:\\maps";
    report.outputFolder = "C:\\maps\\tarv_converted";
    report.problem = problem;
    report.imagesFound = sources.size();
    report.sources = std::move(sources);
    return report;
}

TEST(RunSummary, StatusLineSaysWhatHappened) {
    const std::vector<SourceResult> twelve(12, Source("a.png", SourceStatus::Converted));
    RunReport stopped = Report(RunProblem::None, {Source("a.png", SourceStatus::Converted)});
    stopped.imagesFound = 5;
    stopped.stopped = true;
    const std::pair<RunReport, std::string> cases[] = {
        {Report(RunProblem::None, twelve), "Converted 12 files into C:\\maps\\tarv_converted."},
        {Report(RunProblem::None, {Source("a.png", SourceStatus::Converted)}),
         "Converted 1 file into C:\\maps\\tarv_converted."},
        {Report(RunProblem::None), "No images in C:\\maps."},
        {Report(RunProblem::None, {Source("a.png", SourceStatus::Converted),
                                   Source("b.png", SourceStatus::ScriptFailed, 2)}),
         "Converted 1 file into C:\\maps\\tarv_converted. 1 file failed."},
        {stopped,
         "Converted 1 file into C:\\maps\\tarv_converted. Stopped: 4 files not converted."},
        {Report(RunProblem::FolderMissing),
         "Nothing converted: The folder C:\\maps does not exist."},
    };
    for (const auto& [report, line] : cases) {
        EXPECT_EQ(StatusLine(report), line);
    }
}

TEST(RunSummary, StatusLineCountsPagesWhereADocumentHadMany) {
    SourceResult document = Source("report.pdf", SourceStatus::Converted);
    document.pagesWritten = 12;
    document.pageCount = 12;
    SourceResult single = Source("sheet.pdf", SourceStatus::Converted);
    single.pagesWritten = 1;
    single.pageCount = 1;
    // A failed document's written pages are no converted image's.
    SourceResult failed = Source("damaged.pdf", SourceStatus::ScriptFailed, 1);
    failed.pagesWritten = 9;
    failed.pageCount = 10;
    EXPECT_EQ(StatusLine(Report(RunProblem::None,
                                {document, single, Source("a.png", SourceStatus::Converted)})),
              "Converted 3 files (14 pages) into C:\\maps\\tarv_converted.");
    EXPECT_EQ(StatusLine(Report(RunProblem::None, {single, failed})),
              "Converted 1 file into C:\\maps\\tarv_converted. 1 file failed.");
}

TEST(RunSummary, ProgressNamesTheFileAndCountsFromOne) {
    EXPECT_EQ(ProgressLine(2, 12, "C:\\maps\\sheet 1.png"), "Converting 3 of 12: sheet 1.png");
}

TEST(RunSummary, ListsEachProblemWithItsFileAndReason) {
    SourceResult notStarted = Source("c.gif", SourceStatus::NotStarted);
    notStarted.error = {2, "The system cannot find the file specified"};
    SourceResult unsafe = Source("100%.png", SourceStatus::UnsafeName);
    unsafe.unsafeCharacter = '%';
    const RunReport report =
        Report(RunProblem::None, {Source("a.png", SourceStatus::Converted),
                                  Source("b.png", SourceStatus::ScriptFailed, 2), notStarted,
                                  unsafe, Source("long.png", SourceStatus::TooLong)});
    EXPECT_THAT(ProblemLines(report),
                ElementsAre("b.png: the conversion script failed (exit code 2).",
                            "c.gif: the conversion script could not be started: The system "
                            "cannot find the file specified.",
                            "100%.png: not converted, because its path holds a % sign. Rename "
                            "the file or folder and convert again.",
                            HasSubstr("long.png: not converted, because its path is too long")));
    EXPECT_THAT(ProblemMessage(report), HasSubstr("Some images were not converted (4 of 5)."));
}

// The converter's own words come first; without them the exit code tells what is known.
TEST(RunSummary, AFailedImageShowsTheReasonItsScriptGave) {
    const auto failed = [](const std::string& name, std::uint32_t exitCode, std::string reason) {
        SourceResult source = Source(name, SourceStatus::ScriptFailed, exitCode);
        source.reason = std::move(reason);
        return source;
    };
    EXPECT_THAT(
        ProblemLines(
            Report(RunProblem::None,
                   {failed("sheet 1.png", 1, "the PDF is protected by a password"),
                    failed("b.png", 1, "its image data is damaged or cut short (GDAL: Read Error)"),
                    failed("c.png", 1, "the disk is full."), failed("d.png", 1, ""),
                    failed("e.png", 3, ""), failed("f.png", 3, "my own script has no engine")})),
        ElementsAre("sheet 1.png: the PDF is protected by a password.",
                    "b.png: its image data is damaged or cut short (GDAL: Read Error).",
                    "c.png: the disk is full.",
                    "d.png: the conversion script failed (exit code 1).",
                    "e.png: the folder \"engine\" with tarv_convert.exe is missing beside the "
                    "conversion script; unpack the whole zip again.",
                    "f.png: my own script has no engine."));
}

TEST(RunSummary, ARunWithNothingWrongHasNoMessage) {
    EXPECT_THAT(
        ProblemMessage(Report(RunProblem::None, {Source("a.png", SourceStatus::Converted)})),
        IsEmpty());
    EXPECT_THAT(ProblemMessage(Report(RunProblem::None)), IsEmpty());
}

TEST(RunSummary, RunProblemsAreExplained) {
    RunReport output = Report(RunProblem::OutputFolderFailed);
    output.error = {5, "Access is denied"};
    EXPECT_THAT(ProblemLines(output),
                ElementsAre("The output folder C:\\maps\\tarv_converted could not be made: Access "
                            "is denied."));
    EXPECT_THAT(ProblemMessage(Report(RunProblem::ScriptMissing)),
                HasSubstr("image_to_tif.bat was not found beside the program or on the PATH"));
    EXPECT_THAT(ProblemMessage(Report(RunProblem::BlankFolder)), HasSubstr("No image folder"));
}

TEST(RunSummary, EveryFailureIsListedHoweverMany) {
    RunReport report =
        Report(RunProblem::None,
               std::vector<SourceResult>(10000, Source("a.png", SourceStatus::ScriptFailed, 1)));
    report.sources.push_back(Source("b.png", SourceStatus::Converted));
    report.imagesFound = report.sources.size();
    const std::vector<std::string> lines = ProblemLines(report);
    ASSERT_EQ(lines.size(), 10000u);
    EXPECT_EQ(lines.back(), "a.png: the conversion script failed (exit code 1).");
    EXPECT_EQ(ProblemHeading(report), "Some images were not converted (10000 of 10001).");
    EXPECT_EQ(ProblemHeading(Report(RunProblem::None, {Source("b.png", SourceStatus::Converted)})),
              "");
}

TEST(RunSummary, ADrivesRootShowsNoDoubledBackslash) {
    RunReport report = Report(RunProblem::None, {Source("a.png", SourceStatus::Converted)});
    report.folder = "C:\\";
    report.outputFolder = "C:\\\\tarv_converted";
    EXPECT_EQ(StatusLine(report), "Converted 1 file into C:\\tarv_converted.");
}

TEST(RunSummary, AMissingEngineStopsTheRunAndIsSaidOnce) {
    RunReport report = Report(RunProblem::None, {Source("a.png", SourceStatus::Converted),
                                                 Source("b.png", SourceStatus::ScriptFailed, 3)});
    report.imagesFound = 6;
    report.engineMissing = true;
    EXPECT_EQ(StatusLine(report),
              "Converted 1 file into C:\\maps\\tarv_converted. 1 file failed. Stopped: 4 files not "
              "converted, because the folder \"engine\" with tarv_convert.exe is missing beside "
              "the conversion script; unpack the whole zip again.");
    EXPECT_THAT(ProblemLines(report),
                ElementsAre(HasSubstr("b.png: the folder \"engine\" with tarv_convert.exe is "
                                      "missing beside the conversion script; unpack the whole zip "
                                      "again."),
                            "The run stopped there: without the engine the other 4 files would "
                            "fail the same way."));
    EXPECT_THAT(ProblemMessage(report), HasSubstr("Some images were not converted (5 of 6)."));
}

TEST(RunSummary, AnEndedOrEmptyHandedScriptRunIsExplained) {
    SourceResult noTarget = Source("a.png", SourceStatus::NoTarget);
    noTarget.target = "C:\\maps\\tarv_converted\\a.tif";
    SourceResult stale = Source("b.png", SourceStatus::StaleTarget);
    stale.target = "C:\\maps\\tarv_converted\\b.tif";
    RunReport report =
        Report(RunProblem::None, {noTarget, stale, Source("c.png", SourceStatus::Ended)});
    report.imagesFound = 4;
    report.stopped = true;
    EXPECT_EQ(StatusLine(report),
              "Converted 0 files into C:\\maps\\tarv_converted. 2 files failed. "
              "Stopped: 2 files not converted.");
    EXPECT_THAT(
        ProblemLines(report),
        ElementsAre("a.png: the conversion script reported success but wrote no a.tif.",
                    "b.png: the conversion script reported success but did not write b.tif; the "
                    "file there is an older one.",
                    "c.png: its conversion was ended before it finished; nothing it wrote was "
                    "kept."));
}

TEST(RunSummary, AFolderTextThatCannotBeUsedSaysWhy) {
    RunReport relative = Report(RunProblem::FolderNotFull);
    relative.folder = "maps";
    EXPECT_EQ(StatusLine(relative), "Nothing converted: The folder \"maps\" is not a full path. "
                                    "Type the whole path, such as C:\\maps, or choose the folder "
                                    "with the button.");
    RunReport tooLong = Report(RunProblem::FolderTooLong);
    tooLong.folder = "C:\\" + std::string(297, 'm');
    EXPECT_THAT(StatusLine(tooLong),
                HasSubstr("is too long for Windows: its path has 300 characters, and a folder "
                          "to convert may have at most 232."));
}

} // namespace
