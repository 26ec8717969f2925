#include "conversion/conversion_run.h"
#include "conversion/run_summary.h"
#include "fake_platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace conversion;
using conversion::testing::FakePlatform;
using conversion::testing::Outcome;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::string kCmd = "\"C:\\Windows\\system32\\cmd.exe\" /d /e:ON /v:OFF /c ";
const std::string kScript = "C:\\Tools\\image_to_tif.bat";

std::string Line(const std::string& source, const std::string& target) {
    return kCmd + "\"\"" + kScript + "\" \"" + source + "\" \"" + target + "\"\"";
}

class ConversionRunTest : public ::testing::Test {
  protected:
    ConversionRunTest() {
        platform.files.insert(kScript);
        platform.folders["C:\\maps"] = {
            {".", true},
            {"..", true},
            {"sheet 1.png", false},
            {"old.TIF", true},
            {"notes.txt", false},
            {"Photo.Jpg", false},
            {"scan.jpeg", false},
            {"map.tiff", false},
            {"a.png", false},
            {"a.pdf", false},
            {"tarv_converted", true},
        };
    }
    FakePlatform platform;
};

TEST_F(ConversionRunTest, RunsTheScriptOncePerImageInEnumerationOrder) {
    const RunReport report = RunConversion("  \"C:\\maps\"  ", platform);

    EXPECT_EQ(report.problem, RunProblem::None);
    EXPECT_EQ(report.folder, "C:\\maps");
    EXPECT_THAT(platform.created, ElementsAre("C:\\maps\\tarv_converted"));
    EXPECT_THAT(platform.patterns, ElementsAre("C:\\maps\\*.*"));
    EXPECT_THAT(platform.commandLines,
                ElementsAre(Line("C:\\maps\\sheet 1.png", "C:\\maps\\tarv_converted\\sheet 1.tif"),
                            Line("C:\\maps\\Photo.Jpg", "C:\\maps\\tarv_converted\\Photo.tif"),
                            Line("C:\\maps\\a.png", "C:\\maps\\tarv_converted\\a.tif"),
                            Line("C:\\maps\\a.pdf", "C:\\maps\\tarv_converted\\a.pdf.tif")));
    EXPECT_EQ(report.ConvertedCount(), 4u);
    EXPECT_FALSE(report.HasTrouble());
}

TEST_F(ConversionRunTest, ADriveRootGivesADoubledBackslashAfterTheFolder) {
    platform.folders["C:\\"] = {{"x.gif", false}};
    platform.folders["C:"] = platform.folders["C:\\"];
    const RunReport report = RunConversion("C:\\", platform);
    EXPECT_THAT(platform.patterns, ElementsAre("C:\\*.*"));
    EXPECT_THAT(platform.created, ElementsAre("C:\\\\tarv_converted"));
    EXPECT_THAT(platform.commandLines,
                ElementsAre(Line("C:\\\\x.gif", "C:\\\\tarv_converted\\x.tif")));
    EXPECT_EQ(report.sources.at(0).target, "C:\\\\tarv_converted\\x.tif");
}

TEST_F(ConversionRunTest, ReportsEachScriptRunAndGoesOnAfterAFailure) {
    platform.outcomes["C:\\maps\\sheet 1.png"] = {true, 2, {}};
    platform.outcomes["C:\\maps\\Photo.Jpg"] = {false, 0, {2, "The system cannot find the file"}};
    const RunReport report = RunConversion("C:\\maps", platform);

    ASSERT_EQ(report.sources.size(), 4u);
    EXPECT_EQ(report.sources[0].status, SourceStatus::ScriptFailed);
    EXPECT_EQ(report.sources[0].exitCode, 2u);
    EXPECT_EQ(report.sources[1].status, SourceStatus::NotStarted);
    EXPECT_EQ(report.sources[1].error.code, 2u);
    EXPECT_EQ(report.sources[2].status, SourceStatus::Converted);
    EXPECT_EQ(report.ConvertedCount(), 2u);
    EXPECT_TRUE(report.HasTrouble());
}

// The reason reaches the image whose script failed; one left by a script that then succeeded is
// no reason, and a script that leaves none is told by its exit code.
TEST_F(ConversionRunTest, AFailedImageGetsTheReasonItsScriptLeft) {
    Outcome protectedPdf{true, 1, {}};
    protectedPdf.leftReason =
        "tarv_convert: \"C:\\maps\\sheet 1.png\" not converted: the PDF is protected by a "
        "password\r\n";
    platform.outcomes["C:\\maps\\sheet 1.png"] = protectedPdf;
    platform.outcomes["C:\\maps\\Photo.Jpg"] = {true, 1, {}};
    Outcome succeeded;
    succeeded.leftReason = "tarv_convert: \"C:\\maps\\a.png\" not converted: it is damaged\n";
    platform.outcomes["C:\\maps\\a.png"] = succeeded;
    const RunReport report = RunConversion("C:\\maps", platform);

    ASSERT_EQ(report.sources.size(), 4u);
    EXPECT_EQ(report.sources[0].reason, "the PDF is protected by a password");
    EXPECT_EQ(report.sources[1].reason, "");
    EXPECT_EQ(report.sources[2].status, SourceStatus::Converted);
    EXPECT_EQ(report.sources[2].reason, "");
    EXPECT_THAT(ProblemLines(report),
                ElementsAre("sheet 1.png: the PDF is protected by a password.",
                            "Photo.Jpg: the conversion script failed (exit code 1)."));
}

// A run holds its output folder from before its first script to its end: another run on that
// folder, in this copy of the program or another, converts nothing and says why; a run on another
// folder goes on as usual, and once the first run is over the folder is free again.
TEST_F(ConversionRunTest, OneRunAtATimeConvertsAFolder) {
    platform.outcomes["C:\\maps\\sheet 1.png"].hangs = true;
    auto first = std::make_unique<ConversionRun>("C:\\maps", platform);
    first->StartNext();
    ASSERT_TRUE(first->ScriptRunning());

    FakePlatform otherCopy;
    otherCopy.claimed = platform.claimed; // the same folders, seen from another program
    otherCopy.files = platform.files;
    otherCopy.folders = platform.folders;
    otherCopy.folders["D:\\scans"] = {{"b.png", false}};
    for (const char* folder : {"C:\\maps", "C:\\maps\\", "\"C:/maps\""}) {
        const ConversionRun second(folder, otherCopy);
        EXPECT_EQ(second.Report().problem, RunProblem::FolderBeingConverted) << folder;
        EXPECT_FALSE(second.Next().has_value()) << folder;
        EXPECT_THAT(ProblemLines(second.Report()),
                    ElementsAre(HasSubstr("is being converted by another copy of the program")));
    }
    EXPECT_THAT(otherCopy.commandLines, IsEmpty());
    EXPECT_EQ(RunConversion("D:\\scans", otherCopy).ConvertedCount(), 1u);

    platform.FinishHangingScripts();
    first.reset();
    EXPECT_EQ(RunConversion("C:\\maps", otherCopy).ConvertedCount(), 4u);
}

TEST_F(ConversionRunTest, AFolderThatCannotBeClaimedIsNotConverted) {
    platform.claimFailure = SystemError{5, "Access is denied"};
    const RunReport report = RunConversion("C:\\maps", platform);
    EXPECT_EQ(report.problem, RunProblem::OutputFolderNotClaimed);
    EXPECT_THAT(platform.commandLines, IsEmpty());
    EXPECT_THAT(ProblemLines(report),
                ElementsAre("The output folder C:\\maps\\tarv_converted could not be claimed for "
                            "this run: Access is denied."));
}

TEST_F(ConversionRunTest, RunsNothingWhenTheRunCannotWork) {
    struct Case {
        const char* what;
        std::string folderText;
        std::function<void(FakePlatform&)> arrange;
        RunProblem problem;
        std::vector<std::string> created;
    };
    const Case cases[] = {
        {"blank folder text", "  \"  \" ", [](FakePlatform&) {}, RunProblem::BlankFolder, {}},
        {"relative folder", "maps", [](FakePlatform&) {}, RunProblem::FolderNotFull, {}},
        {"relative to the current folder",
         ".\\maps",
         [](FakePlatform&) {},
         RunProblem::FolderNotFull,
         {}},
        {"relative to the current drive",
         "\\maps",
         [](FakePlatform&) {},
         RunProblem::FolderNotFull,
         {}},
        {"relative to a drive's current folder",
         "C:maps",
         [](FakePlatform&) {},
         RunProblem::FolderNotFull,
         {}},
        {"folder too long for Windows, though it exists",
         "C:\\" + std::string(230, 'm'),
         [](FakePlatform& p) {
             p.folders["C:\\" + std::string(230, 'm')] = {{"a.png", false}};
         },
         RunProblem::FolderTooLong,
         {}},
        {"folder that does not exist",
         "C:\\mpas",
         [](FakePlatform&) {},
         RunProblem::FolderMissing,
         {}},
        {"output folder not made",
         "C:\\maps",
         [](FakePlatform& p) {
             p.createFailure = SystemError{5, "Access is denied"};
         },
         RunProblem::OutputFolderFailed,
         {"C:\\maps\\tarv_converted"}},
        {"script nowhere",
         "C:\\maps",
         [](FakePlatform& p) { p.files.clear(); },
         RunProblem::ScriptMissing,
         {"C:\\maps\\tarv_converted"}},
        {"script only in the current directory",
         "C:\\maps",
         [](FakePlatform& p) {
             p.files = {".\\image_to_tif.bat", "image_to_tif.bat"};
             p.path = ".;;maps";
         },
         RunProblem::ScriptMissing,
         {"C:\\maps\\tarv_converted"}},
        {"script in a folder with a percent sign",
         "C:\\maps",
         [](FakePlatform& p) {
             p.programFolder = "C:\\100%";
             p.files = {"C:\\100%\\image_to_tif.bat"};
         },
         RunProblem::ScriptPathUnsafe,
         {"C:\\maps\\tarv_converted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform fresh = platform;
        c.arrange(fresh);
        const RunReport report = RunConversion(c.folderText, fresh);
        EXPECT_EQ(report.problem, c.problem);
        EXPECT_EQ(fresh.created, c.created);
        EXPECT_THAT(fresh.commandLines, IsEmpty());
        EXPECT_THAT(report.sources, IsEmpty());
        EXPECT_TRUE(report.HasTrouble());
    }
}

TEST_F(ConversionRunTest, FindsTheScriptOnPathWhenNotBesideTheProgram) {
    platform.files = {"D:\\gdal\\image_to_tif.bat"};
    platform.path = "C:\\Windows;D:\\gdal";
    const RunReport report = RunConversion("C:\\maps", platform);
    EXPECT_EQ(report.script, "D:\\gdal\\image_to_tif.bat");
    EXPECT_EQ(platform.commandLines.size(), 4u);
}

TEST_F(ConversionRunTest, AFolderWithoutImagesMakesTheOutputFolderAndRunsNothing) {
    platform.folders["C:\\empty"] = {{".", true}, {"..", true}, {"readme.txt", false}};
    platform.files.clear(); // a missing script does not matter when nothing is to be converted
    const RunReport report = RunConversion("C:\\empty\\", platform);
    EXPECT_EQ(report.problem, RunProblem::None);
    EXPECT_EQ(report.imagesFound, 0u);
    EXPECT_THAT(platform.created, ElementsAre("C:\\empty\\\\tarv_converted"));
    EXPECT_THAT(platform.commandLines, IsEmpty());
    EXPECT_FALSE(report.HasTrouble());
}

TEST_F(ConversionRunTest, RefusesPathsCmdWouldNotPassOnAsTheyAre) {
    const std::string longName = std::string(8100, 'n') + ".png";
    platform.folders["C:\\maps"] = {
        {"x%CMDCMDLINE:~-1%&calc&.png", false},
        {longName, false},
        {"a&b ^!(c);=,'.png", false},
    };
    const RunReport report = RunConversion("C:\\maps", platform);
    ASSERT_EQ(report.sources.size(), 3u);
    EXPECT_EQ(report.sources[0].status, SourceStatus::UnsafeName);
    EXPECT_EQ(report.sources[0].unsafeCharacter, '%');
    EXPECT_EQ(report.sources[1].status, SourceStatus::TooLong);
    EXPECT_EQ(report.sources[2].status, SourceStatus::Converted);
    EXPECT_THAT(platform.commandLines,
                ElementsAre(Line("C:\\maps\\a&b ^!(c);=,'.png",
                                 "C:\\maps\\tarv_converted\\a&b ^!(c);=,'.tif")));
}

TEST_F(ConversionRunTest, TheObserverFollowsAndCanStopTheRun) {
    struct StopAfterTwo : RunObserver {
        std::vector<std::string> started;
        void ScriptStarting(std::size_t index, std::size_t count,
                            const std::string& source) override {
            started.push_back(std::to_string(index + 1) + "/" + std::to_string(count) + " " +
                              source);
        }
        bool StopRequested() override { return started.size() == 2; }
    } observer;
    const RunReport report = RunConversion("C:\\maps", platform, observer);
    EXPECT_THAT(observer.started,
                ElementsAre("1/4 C:\\maps\\sheet 1.png", "2/4 C:\\maps\\Photo.Jpg"));
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(report.sources.size(), 2u);
    EXPECT_EQ(report.imagesFound, 4u);
}

TEST_F(ConversionRunTest, TakesAFolderTextWithTabsAndAFolderJustShortEnough) {
    const std::string longest = "C:\\" + std::string(229, 'm'); // 232 characters
    platform.folders[longest] = {{"a.png", false}};
    EXPECT_EQ(RunConversion(" \t\"C:\\maps\"\t", platform).ConvertedCount(), 4u);
    // A trailing separator adds nothing to the paths Windows makes of the folder.
    for (const std::string& folderText : {longest, longest + "\\", longest + "/"}) {
        SCOPED_TRACE(folderText.substr(229));
        const RunReport report = RunConversion(folderText, platform);
        EXPECT_EQ(report.problem, RunProblem::None);
        EXPECT_EQ(report.ConvertedCount(), 1u);
    }
    const RunReport tooLong = RunConversion(longest + "m\\", platform);
    EXPECT_EQ(tooLong.problem, RunProblem::FolderTooLong);
    EXPECT_THAT(StatusLine(tooLong), HasSubstr("its path has 233 characters"));
}

TEST_F(ConversionRunTest, SlashesAreTakenAsWindowsTakesThemAndHandedOnAsBackslashes) {
    struct Case {
        std::string folderText;
        std::string folder; // as the script's paths begin and the user reads it
        std::string listed; // where the images are looked for
        std::string source; // the one image's path, as the script gets it
        std::string target; // its target's
        std::string status;
    };
    const Case cases[] = {
        {"Z:/a/b", "Z:\\a\\b", "Z:\\a\\b", "Z:\\a\\b\\x.gif", "Z:\\a\\b\\tarv_converted\\x.tif",
         "Converted 1 file into Z:\\a\\b\\tarv_converted."},
        {"Z:\\a/b", "Z:\\a\\b", "Z:\\a\\b", "Z:\\a\\b\\x.gif", "Z:\\a\\b\\tarv_converted\\x.tif",
         "Converted 1 file into Z:\\a\\b\\tarv_converted."},
        {"//server/share/maps", "\\\\server\\share\\maps", "\\\\server\\share\\maps",
         "\\\\server\\share\\maps\\x.gif", "\\\\server\\share\\maps\\tarv_converted\\x.tif",
         "Converted 1 file into \\\\server\\share\\maps\\tarv_converted."},
        // A root keeps its separator, as C:\ does: the paths get a doubled backslash.
        {"Z:/", "Z:\\", "Z:", "Z:\\\\x.gif", "Z:\\\\tarv_converted\\x.tif",
         "Converted 1 file into Z:\\tarv_converted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderText);
        FakePlatform fresh = platform;
        fresh.folders[c.listed] = {{"x.gif", false}};
        const RunReport report = RunConversion(c.folderText, fresh);
        EXPECT_EQ(report.problem, RunProblem::None);
        EXPECT_EQ(report.folder, c.folder);
        EXPECT_THAT(fresh.patterns, ElementsAre(c.listed + "\\*.*"));
        EXPECT_THAT(fresh.commandLines, ElementsAre(Line(c.source, c.target)));
        EXPECT_EQ(StatusLine(report), c.status);
    }
}

TEST_F(ConversionRunTest, ASuccessCountsOnlyWhenTheScriptWroteItsTarget) {
    const std::string target = "C:\\maps\\tarv_converted\\sheet 1.tif";
    struct Case {
        const char* what;
        bool oldTarget; // a target from an earlier run is there before the script runs
        Outcome outcome;
        SourceStatus status;
    };
    Outcome writes, touchesNothing, copiesOver;
    touchesNothing.writesTarget = false;
    copiesOver.copiesOverTarget = true;
    const Case cases[] = {
        {"new target", false, writes, SourceStatus::Converted},
        {"target written anew", true, writes, SourceStatus::Converted},
        {"the same result copied over the old target, its times kept", true, copiesOver,
         SourceStatus::Converted},
        {"no target", false, touchesNothing, SourceStatus::NoTarget},
        {"only an old target", true, touchesNothing, SourceStatus::StaleTarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform fresh = platform;
        if (c.oldTarget) {
            fresh.written[target] = fresh.NewFile();
        }
        fresh.outcomes["C:\\maps\\sheet 1.png"] = c.outcome;
        const RunReport report = RunConversion("C:\\maps", fresh);
        ASSERT_EQ(report.sources.size(), 4u);
        EXPECT_EQ(report.sources[0].status, c.status);
        EXPECT_EQ(report.ConvertedCount(), c.status == SourceStatus::Converted ? 4u : 3u);
    }
}

TEST_F(ConversionRunTest, ExitCodeThreeStopsTheRunAfterThatFile) {
    platform.outcomes["C:\\maps\\Photo.Jpg"] = {true, 3, {}};
    const RunReport report = RunConversion("C:\\maps", platform);
    EXPECT_EQ(platform.commandLines.size(), 2u);
    EXPECT_TRUE(report.engineMissing);
    EXPECT_EQ(report.FailedCount(), 1u);
    EXPECT_EQ(report.NotConvertedCount(), 2u);
}

TEST_F(ConversionRunTest, AStartThatFailsForAPassingReasonIsTriedOnceMore) {
    struct Case {
        const char* what;
        Outcome outcome;
        std::size_t starts;
        SourceStatus status;
    };
    const SystemError internal{1359, "An internal error occurred"};
    const Case cases[] = {
        {"passing failure, then a start",
         {true, 0, internal, false, 1},
         2,
         SourceStatus::Converted},
        {"passing failure twice", {false, 0, internal, false}, 2, SourceStatus::NotStarted},
        {"lasting failure", {false, 0, {2, "not found"}, true}, 1, SourceStatus::NotStarted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform fresh = platform;
        fresh.folders["C:\\maps"] = {{"a.png", false}};
        fresh.outcomes["C:\\maps\\a.png"] = c.outcome;
        const RunReport report = RunConversion("C:\\maps", fresh);
        EXPECT_EQ(fresh.commandLines.size(), c.starts);
        ASSERT_EQ(report.sources.size(), 1u);
        EXPECT_EQ(report.sources[0].status, c.status);
    }
}

TEST_F(ConversionRunTest, AFileWhosePathIsTooLongForWindowsIsRefused) {
    const std::string name = std::string(255 - 9, 'n') + ".png"; // C:\maps\ and 250: 258 long
    platform.folders["C:\\maps"] = {{name, false}, {"a.png", false}};
    const RunReport report = RunConversion("C:\\maps", platform);
    ASSERT_EQ(report.sources.size(), 2u);
    EXPECT_EQ(report.sources[0].status, SourceStatus::TooLong); // its target is longer
    EXPECT_EQ(report.sources[1].status, SourceStatus::Converted);
}

// A run driven as the window drives it: start a script, hear it end, take its result.
class DrivenRun : public ConversionRunTest {
  protected:
    DrivenRun() { platform.outcomes["C:\\maps\\Photo.Jpg"].hangs = true; }
    // Starts scripts until one keeps running.
    void RunUntilAScriptHangs(ConversionRun& run) {
        while (run.Next()) {
            run.StartNext([&] { ++notices; });
            if (run.ScriptRunning() && !run.ScriptEnded()) {
                break;
            }
        }
        EXPECT_EQ(notices, 1); // the first script's end was told; the hanging one's is not yet
    }
    // Told when a script ends, the hanging one's included once it is ended.
    int notices = 0;
};

TEST_F(DrivenRun, EndingTheRunningScriptRemovesItsHalfMadeTargetAndStops) {
    ConversionRun run("C:\\maps", platform);
    RunUntilAScriptHangs(run);
    ASSERT_TRUE(run.ScriptRunning());
    EXPECT_EQ(platform.liveScripts, 1);

    EXPECT_TRUE(run.EndNow());
    EXPECT_EQ(platform.liveScripts, 0);
    EXPECT_FALSE(run.Next());
    EXPECT_THAT(platform.removed, ElementsAre("C:\\maps\\tarv_converted\\Photo.tif"));
    const RunReport& report = run.Report();
    ASSERT_EQ(report.sources.size(), 2u);
    EXPECT_EQ(report.sources[1].status, SourceStatus::Ended);
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(report.ConvertedCount(), 1u);
    EXPECT_EQ(report.FailedCount(), 0u);
    EXPECT_EQ(report.NotConvertedCount(), 3u);
    EXPECT_FALSE(run.EndNow()); // nothing runs any more
}

TEST_F(DrivenRun, AnOlderTargetOfAnEndedScriptIsLeftAlone) {
    platform.written["C:\\maps\\tarv_converted\\Photo.tif"] = platform.NewFile();
    platform.outcomes["C:\\maps\\Photo.Jpg"].writesTarget = false;
    ConversionRun run("C:\\maps", platform);
    RunUntilAScriptHangs(run);
    EXPECT_TRUE(run.EndNow());
    EXPECT_THAT(platform.removed, IsEmpty());
}

TEST_F(DrivenRun, AStoppedRunLetsTheRunningScriptFinishAndStartsNoOther) {
    ConversionRun run("C:\\maps", platform);
    RunUntilAScriptHangs(run);
    run.Stop();
    EXPECT_FALSE(run.Next());
    EXPECT_FALSE(run.ScriptEnded()); // still running: nothing taken
    EXPECT_EQ(platform.liveScripts, 1);
}

// Stop asks the running script's converter to end a long document at once. Only a script that was
// asked, and whose converter says it stopped, counts as stopped rather than failed.
TEST_F(DrivenRun, AScriptThatStopsWhenAskedCountsAsEndedNotFailed) {
    const std::string stoppedLine = "tarv_convert: \"C:\\maps\\Photo.Jpg\" not converted: stopped "
                                    "by the user before its last page\r\ntarv_convert stopped\r\n";
    const std::string failedLine = "tarv_convert: \"C:\\maps\\Photo.Jpg\" not converted: page 2 "
                                   "of 9: its content is damaged\r\n";
    struct Case {
        std::string left;
        bool stop;
        SourceStatus status;
        std::string reason;
    };
    const Case cases[] = {
        {stoppedLine, true, SourceStatus::Ended, ""},
        {failedLine, true, SourceStatus::ScriptFailed, "page 2 of 9: its content is damaged"},
        // Nobody asked: a line that says so is no stop.
        {stoppedLine, false, SourceStatus::ScriptFailed,
         "stopped by the user before its last page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Outcome& photo = platform.outcomes["C:\\maps\\Photo.Jpg"];
        photo.exitCode = 1;
        photo.writesTarget = false;
        photo.leftReason = c.left;
        photo.stopsWhenAsked = true;
        ConversionRun run("C:\\maps", platform);
        notices = 0;
        RunUntilAScriptHangs(run);
        if (c.stop) {
            run.Stop();
            EXPECT_EQ(notices, 2); // the script ended when asked
        } else {
            platform.FinishHangingScripts();
        }
        ASSERT_TRUE(run.ScriptEnded());
        const RunReport& report = run.Report();
        ASSERT_EQ(report.sources.size(), 2u);
        EXPECT_EQ(report.sources[1].status, c.status);
        EXPECT_EQ(report.sources[1].reason, c.reason);
        EXPECT_EQ(report.FailedCount(), c.status == SourceStatus::ScriptFailed ? 1u : 0u);
    }
}

TEST_F(DrivenRun, DroppingARunEndsItsRunningScript) {
    {
        ConversionRun run("C:\\maps", platform);
        RunUntilAScriptHangs(run);
        EXPECT_EQ(platform.liveScripts, 1);
    }
    EXPECT_EQ(platform.liveScripts, 0);
}

TEST_F(DrivenRun, TwoAtOnceStartInListOrderAndReportInListOrderWhicheverEndsFirst) {
    ConversionRun run("C:\\maps", platform, 2);
    std::vector<std::size_t> started;
    const auto startWhileThereIsRoom = [&] {
        while (const auto next = run.Next()) {
            started.push_back(*next);
            run.StartNext();
        }
    };
    startWhileThereIsRoom(); // sheet 1.png ends at once, Photo.Jpg hangs
    EXPECT_THAT(started, ElementsAre(0u, 1u));
    EXPECT_TRUE(run.ScriptEnded());
    startWhileThereIsRoom(); // a.png runs beside Photo.Jpg and ends before it
    EXPECT_TRUE(run.ScriptEnded());
    startWhileThereIsRoom(); // a.pdf
    EXPECT_TRUE(run.ScriptEnded());
    EXPECT_EQ(platform.liveScripts, 1);
    EXPECT_FALSE(run.Next());

    EXPECT_TRUE(run.EndNow());
    EXPECT_THAT(started, ElementsAre(0u, 1u, 2u, 3u));
    std::vector<std::string> reported;
    for (const SourceResult& source : run.Report().sources) {
        reported.push_back(source.source);
    }
    EXPECT_THAT(reported, ElementsAre("C:\\maps\\sheet 1.png", "C:\\maps\\Photo.Jpg",
                                      "C:\\maps\\a.png", "C:\\maps\\a.pdf"));
    EXPECT_EQ(run.Report().sources[1].status, SourceStatus::Ended);
    EXPECT_EQ(run.Report().ConvertedCount(), 3u);
}

TEST_F(DrivenRun, AScriptThatEndedBeforeItsResultWasTakenKeepsItThroughEndNow) {
    ConversionRun run("C:\\maps", platform, 2);
    run.StartNext(); // sheet 1.png ends at once, and no one has taken its result yet
    run.StartNext(); // Photo.Jpg hangs
    EXPECT_TRUE(run.EndNow());
    ASSERT_EQ(run.Report().sources.size(), 2u);
    EXPECT_EQ(run.Report().sources[0].status, SourceStatus::Converted);
    EXPECT_EQ(run.Report().sources[0].exitCode, 0u);
    EXPECT_EQ(run.Report().sources[1].status, SourceStatus::Ended);
    EXPECT_THAT(platform.removed, ElementsAre("C:\\maps\\tarv_converted\\Photo.tif"));
}

TEST_F(DrivenRun, EndingTwoRunningScriptsEndsBoth) {
    platform.outcomes["C:\\maps\\sheet 1.png"].hangs = true;
    ConversionRun run("C:\\maps", platform, 2);
    run.StartNext();
    run.StartNext();
    EXPECT_FALSE(run.Next()); // no room for a third
    EXPECT_EQ(platform.liveScripts, 2);
    EXPECT_TRUE(run.EndNow());
    EXPECT_EQ(platform.liveScripts, 0);
    EXPECT_EQ(run.Report().NotConvertedCount(), 4u);
    EXPECT_THAT(platform.removed, ElementsAre("C:\\maps\\tarv_converted\\sheet 1.tif",
                                              "C:\\maps\\tarv_converted\\Photo.tif"));
}

} // namespace
