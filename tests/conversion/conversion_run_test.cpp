#include "conversion/conversion_run.h"
#include "fake_platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace conversion;
using conversion::testing::FakePlatform;
using ::testing::ElementsAre;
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
    EXPECT_EQ(platform.messagePasses, 1);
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
    platform.outcomes["C:\\maps\\sheet 1.png"] = {true, 3, {}};
    platform.outcomes["C:\\maps\\Photo.Jpg"] = {false, 0, {2, "The system cannot find the file"}};
    const RunReport report = RunConversion("C:\\maps", platform);

    ASSERT_EQ(report.sources.size(), 4u);
    EXPECT_EQ(report.sources[0].status, SourceStatus::ScriptFailed);
    EXPECT_EQ(report.sources[0].exitCode, 3u);
    EXPECT_EQ(report.sources[1].status, SourceStatus::NotStarted);
    EXPECT_EQ(report.sources[1].error.code, 2u);
    EXPECT_EQ(report.sources[2].status, SourceStatus::Converted);
    EXPECT_EQ(report.ConvertedCount(), 2u);
    EXPECT_TRUE(report.HasTrouble());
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

} // namespace
