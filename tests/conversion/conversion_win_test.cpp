// The conversion run on real folders, with a recording script run through the real cmd.exe.
#include "conversion/conversion_run.h"
#include "conversion/win32_conversion_platform.h"
#include "helpers/app_folder.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace conversion;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using testsupport::Exists;
using testsupport::ReadText;
using testsupport::TempFolder;
using testsupport::WriteText;

// One recorded script run: the arguments the script received.
using Call = std::vector<std::string>;

class ConversionOnDisk : public ::testing::Test {
  protected:
    ConversionOnDisk()
        : maps(temp.MakeFolder("maps")), tools(temp.MakeFolder("tools")), log(temp / "calls.log") {
        ::GetCurrentDirectoryA(MAX_PATH, previousDirectory);
        ::SetCurrentDirectoryA(maps.c_str());
    }
    ~ConversionOnDisk() override { ::SetCurrentDirectoryA(previousDirectory); }

    // The script hands "%~1" and "%~2" to the recorder (echo would itself be unsafe), then
    // makes an empty target, without which no image counts as converted.
    void WriteRecordingScript(const std::string& folder) const {
        WriteText(folder + "\\image_to_tif.bat",
                  "@\"" + ZezirUra::AppFolder() + "\\record_args.exe\" \"" + log +
                      "\" \"%~1\" \"%~2\"\r\n@type nul >\"%~2\"\r\n");
    }
    void Touch(const std::string& name) const { WriteText(maps + "\\" + name, "x"); }

    std::vector<Call> Calls() const {
        std::vector<Call> calls(1);
        std::istringstream lines(ReadText(log));
        for (std::string line; std::getline(lines, line);) {
            if (line == "--") {
                calls.emplace_back();
            } else {
                calls.back().push_back(line);
            }
        }
        calls.pop_back();
        return calls;
    }

    RunReport Run(const std::string& folderText) {
        Win32ConversionPlatform platform(tools);
        return RunConversion(folderText, platform);
    }

    TempFolder temp;
    std::string maps, tools, log;
    char previousDirectory[MAX_PATH] = {};
};

TEST_F(ConversionOnDisk, CollectsFilesWithTheSevenExtensionsOnly) {
    for (const char* name : {"Photo.Jpg", "PHOTO2.JPG", "scan.jpeg", "map.tiff", "notes.txt",
                             "sheet 1.png", "hidden.bmp", "readonly.gif", "a.RIK", "b.pdf"}) {
        Touch(name);
    }
    ::SetFileAttributesA((maps + "\\hidden.bmp").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ::SetFileAttributesA((maps + "\\readonly.gif").c_str(), FILE_ATTRIBUTE_READONLY);
    temp.MakeFolder("maps\\old.TIF");

    Win32ConversionPlatform platform(tools);
    const auto images = CollectImages(maps, platform);
    EXPECT_THAT(images,
                UnorderedElementsAre(maps + "\\Photo.Jpg", maps + "\\PHOTO2.JPG",
                                     maps + "\\sheet 1.png", maps + "\\hidden.bmp",
                                     maps + "\\readonly.gif", maps + "\\a.RIK", maps + "\\b.pdf"));
}

TEST_F(ConversionOnDisk, TheScriptReceivesSourceAndTargetInListOrder) {
    WriteRecordingScript(tools);
    for (const char* name : {"sheet 1.png", "a.png", "a.pdf", "z.gif"}) {
        Touch(name);
    }
    const RunReport report = Run("  \"" + maps + "\\\" ");

    ASSERT_EQ(report.problem, RunProblem::None);
    EXPECT_TRUE(Exists(maps + "\\tarv_converted"));
    std::vector<Call> expected;
    for (const SourceResult& source : report.sources) {
        EXPECT_EQ(source.status, SourceStatus::Converted) << source.source;
        expected.push_back({source.source, source.target});
    }
    EXPECT_EQ(Calls(), expected);
    // The folder text ended in a backslash, which stays doubled before the file name.
    EXPECT_THAT(report.sources[0].source, ::testing::StartsWith(maps + "\\\\"));
    std::vector<std::string> targets;
    for (const SourceResult& source : report.sources) {
        targets.push_back(source.target.substr(source.target.rfind('\\') + 1));
    }
    EXPECT_THAT(targets, UnorderedElementsAre("sheet 1.tif", "z.tif", "a.tif",
                                              ::testing::AnyOf("a.pdf.tif", "a.png.tif")));
}

TEST_F(ConversionOnDisk, FolderTextsWithForwardSlashesReachTheScriptWithBackslashes) {
    WriteRecordingScript(tools);
    Touch("a.png");
    std::string slashes = maps;
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    std::string mixed = maps;
    mixed[mixed.rfind('\\')] = '/';
    for (const std::string& folderText : {slashes, mixed, slashes + "/"}) {
        SCOPED_TRACE(folderText);
        ::DeleteFileA(log.c_str());
        const RunReport report = Run(folderText);
        EXPECT_EQ(report.problem, RunProblem::None);
        EXPECT_EQ(report.ConvertedCount(), 1u);
        const std::string folder = folderText.back() == '/' ? maps + "\\" : maps;
        EXPECT_THAT(Calls(),
                    ElementsAre(Call{folder + "\\a.png", folder + "\\tarv_converted\\a.tif"}));
    }
}

TEST_F(ConversionOnDisk, HostileNamesArriveExactlyOrAreRefusedAndRunNothing) {
    WriteRecordingScript(tools);
    struct Name {
        std::string name;
        bool arrives;
    };
    const Name names[] = {
        {"a&mkdir canary&.png", true},
        {")&mkdir canary&(.png", true},
        {"^&mkdir canary.png", true},
        {"caret^^x.png", true},
        {"bang!x!.png", true},
        {"paren (1).png", true},
        {"semi;comma,eq=.png", true},
        {"quote'x `tick`.png", true},
        {"brackets[1]{2} @#~$.png", true},
        {"\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.png", true}, // Cyrillic
        {"\xE5\x9C\xB0\xE5\x9B\xB3.png", true},                 // Japanese
        {"x%CMDCMDLINE:~-1%&mkdir canary&.png", false},
        {"100%.png", false},
        {"%PATH%.png", false},
    };
    for (const Name& n : names) {
        Touch(n.name);
    }
    const RunReport report = Run(maps);

    ASSERT_EQ(report.sources.size(), std::size(names));
    std::vector<Call> expected;
    for (const SourceResult& source : report.sources) {
        const std::string name = source.source.substr(maps.size() + 1);
        const auto entry = std::find_if(std::begin(names), std::end(names),
                                        [&](const Name& n) { return n.name == name; });
        ASSERT_NE(entry, std::end(names)) << name;
        if (entry->arrives) {
            EXPECT_EQ(source.status, SourceStatus::Converted) << name;
            expected.push_back({source.source, source.target});
        } else {
            EXPECT_EQ(source.status, SourceStatus::UnsafeName) << name;
        }
    }
    EXPECT_EQ(Calls(), expected);
    for (const std::string& folder : {maps, tools, temp.Path()}) {
        EXPECT_FALSE(Exists(folder + "\\canary")) << "a file name ran a command in " << folder;
    }
}

TEST_F(ConversionOnDisk, AScriptOnlyInTheCurrentDirectoryNeverRuns) {
    WriteRecordingScript(maps); // the current directory
    Touch("a.png");
    char path[32767];
    const DWORD length = ::GetEnvironmentVariableA("PATH", path, sizeof path);
    ::SetEnvironmentVariableA("PATH", (".;;" + std::string(path, length)).c_str());
    const RunReport report = Run(maps);
    ::SetEnvironmentVariableA("PATH", std::string(path, length).c_str());

    EXPECT_EQ(report.problem, RunProblem::ScriptMissing);
    EXPECT_FALSE(Exists(log));
}

TEST_F(ConversionOnDisk, ProblemsThatStopTheRunBeforeAnyScript) {
    WriteRecordingScript(tools);
    Touch("a.png");

    const RunReport missing = Run(temp / "no such folder");
    EXPECT_EQ(missing.problem, RunProblem::FolderMissing);
    EXPECT_FALSE(Exists(temp / "no such folder"));

    const RunReport blank = Run("   ");
    EXPECT_EQ(blank.problem, RunProblem::BlankFolder);

    WriteText(maps + "\\tarv_converted", "a file where the output folder should go");
    const RunReport blocked = Run(maps);
    EXPECT_EQ(blocked.problem, RunProblem::OutputFolderFailed);
    EXPECT_NE(blocked.error.code, 0u);
    EXPECT_FALSE(blocked.error.message.empty());

    EXPECT_FALSE(Exists(log));
}

TEST_F(ConversionOnDisk, ReportsTheScriptsExitCodeAndGoesOn) {
    WriteText(tools + "\\image_to_tif.bat", "@exit /b 2\r\n");
    Touch("a.png");
    Touch("b.png");
    const RunReport report = Run(maps);
    ASSERT_EQ(report.sources.size(), 2u);
    for (const SourceResult& source : report.sources) {
        EXPECT_EQ(source.status, SourceStatus::ScriptFailed);
        EXPECT_EQ(source.exitCode, 2u);
    }
}

TEST_F(ConversionOnDisk, MakesTheOutputFolderWithItsParents) {
    Win32ConversionPlatform platform(tools);
    const std::string deep = temp / "x\\y\\z";
    EXPECT_EQ(platform.CreateFolder(deep), std::nullopt);
    EXPECT_TRUE(platform.FolderExists(deep));
    EXPECT_EQ(platform.CreateFolder(deep), std::nullopt); // already there is fine
}

} // namespace
