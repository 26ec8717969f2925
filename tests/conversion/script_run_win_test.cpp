// Script runs through the real platform: what counts as converted, and a script that must be
// ended together with everything it started.
#include "conversion/conversion_run.h"
#include "conversion/win32_conversion_platform.h"
#include "helpers/app_folder.h"
#include "helpers/job_process.h"
#include "tests/support/process_gone.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace conversion;
using testsupport::Exists;
using testsupport::ProcessGone;
using testsupport::TempFolder;
using testsupport::WriteText;

class ScriptRunOnDisk : public ::testing::Test {
  protected:
    ScriptRunOnDisk()
        : maps(temp.MakeFolder("maps")), tools(temp.MakeFolder("tools")),
          target(maps + "\\tarv_converted\\a.tif"), gate(temp / "gate"), id(temp / "id"),
          platform(tools) {
        WriteText(maps + "\\a.png", "x");
    }
    void Script(const std::string& body) const {
        WriteText(tools + "\\image_to_tif.bat", body + "\r\n");
    }
    // A script line that waits for a gate no one opens, and tells its process id.
    std::string Hang() const {
        return "@\"" + ZezirUra::AppFolder() + "\\wait_for_file.exe\" \"" + gate + "\" \"" + id +
               "\"";
    }

    static void SetTimesLongAgo(const std::string& file) {
        const ZezirUra::UniqueFileHandle handle(::CreateFileA(
            file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(handle);
        const FILETIME longAgo{0, 30000000}; // in 1601, long before any run
        ASSERT_TRUE(::SetFileTime(handle.Get(), &longAgo, &longAgo, &longAgo));
    }

    TempFolder temp;
    std::string maps, tools, target, gate, id;
    Win32ConversionPlatform platform;
};

TEST_F(ScriptRunOnDisk, ASuccessCountsOnlyWhenTheScriptWroteItsTarget) {
    struct Case {
        const char* what;
        std::string script;
        bool oldTarget;
        SourceStatus status;
    };
    const Case cases[] = {
        {"target made", "@type nul >\"%~2\"", false, SourceStatus::Converted},
        {"exit 0 and no target", "@exit /b 0", false, SourceStatus::NoTarget},
        {"exit 0 and only an old target", "@exit /b 0", true, SourceStatus::StaleTarget},
        {"old target written anew", "@type nul >\"%~2\"", true, SourceStatus::Converted},
        {"target made only by a script that is told it is watched",
         "@if \"%IMAGE_TO_TIF_WATCHED%\"==\"1\" type nul >\"%~2\"", false, SourceStatus::Converted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::DeleteFileA(target.c_str());
        if (c.oldTarget) {
            ::CreateDirectoryA((maps + "\\tarv_converted").c_str(), nullptr);
            WriteText(target, "from an earlier run");
            SetTimesLongAgo(target);
        }
        Script(c.script);
        const RunReport report = RunConversion(maps, platform);
        ASSERT_EQ(report.sources.size(), 1u);
        EXPECT_EQ(report.sources[0].status, c.status);
    }
}

TEST_F(ScriptRunOnDisk, AScriptThatCopiesItsResultIntoPlaceConvertsOnEveryRun) {
    // copy gives the target the write time of the file it copies: the same on every run.
    const std::string result = tools + "\\result.tif";
    WriteText(result, "converted");
    SetTimesLongAgo(result);
    WriteText(maps + "\\b.gif", "x");
    Script("@copy /y \"" + result + "\" \"%~2\" >nul");
    for (const char* run : {"first run", "second run on the same folder"}) {
        SCOPED_TRACE(run);
        const RunReport report = RunConversion(maps, platform);
        EXPECT_EQ(report.ConvertedCount(), 2u);
        EXPECT_FALSE(report.HasTrouble());
    }
    // A script that touches nothing has converted nothing, whatever an earlier run left there.
    Script("@exit /b 0");
    const RunReport report = RunConversion(maps, platform);
    ASSERT_EQ(report.sources.size(), 2u);
    for (const SourceResult& source : report.sources) {
        EXPECT_EQ(source.status, SourceStatus::StaleTarget) << source.source;
    }
}

TEST_F(ScriptRunOnDisk, EndingAScriptEndsAllItStartedAndRemovesItsHalfMadeTarget) {
    Script("@type nul >\"%~2\"\r\n" + Hang());
    ConversionRun run(maps, platform);
    run.StartNext();
    ASSERT_TRUE(run.ScriptRunning());
    ASSERT_FALSE(ProcessGone(id, 500)); // the script's own child is waiting
    EXPECT_TRUE(Exists(target));

    EXPECT_TRUE(run.EndNow());
    EXPECT_TRUE(ProcessGone(id));
    EXPECT_FALSE(Exists(target));
    ASSERT_EQ(run.Report().sources.size(), 1u);
    EXPECT_EQ(run.Report().sources[0].status, SourceStatus::Ended);
}

TEST_F(ScriptRunOnDisk, ARunDroppedDuringAScriptLeavesNothingRunning) {
    Script(Hang());
    {
        ConversionRun run(maps, platform);
        run.StartNext();
        ASSERT_FALSE(ProcessGone(id, 500));
    }
    EXPECT_TRUE(ProcessGone(id));
}

// Each script is offered a file of the program's own making for its reason; the reason shows only
// when the script failed, and the file is gone once the result is taken. A reason file named in
// the program's own environment is never handed on.
TEST_F(ScriptRunOnDisk, AFailedScriptsReasonComesFromTheFileOfferedForIt) {
    const std::string inherited = temp / "inherited.reason";
    WriteText(inherited, "tarv_convert: \"x\" not converted: a reason from elsewhere\r\n");
    ::SetEnvironmentVariableA("TARV_REASON_FILE", inherited.c_str());
    const std::string seen = temp / "seen";
    struct Case {
        const char* what;
        std::string script;
        SourceStatus status;
        std::string reason;
        std::size_t pagesWritten = 0;
        std::size_t pageCount = 0;
    };
    const Case cases[] = {
        {"failed with a reason",
         "@echo tarv_convert: \"%~1\" not converted: the PDF is protected by a password>"
         "\"%TARV_REASON_FILE%\"\r\n@exit /b 1",
         SourceStatus::ScriptFailed, "the PDF is protected by a password"},
        {"failed without one", "@exit /b 1", SourceStatus::ScriptFailed, ""},
        {"succeeded, after writing a reason",
         "@echo image_to_tif: no reason>\"%TARV_REASON_FILE%\"\r\n@type nul >\"%~2\"",
         SourceStatus::Converted, ""},
        // The converter adds the pages of a document to the same file, beside any reason.
        {"succeeded, with its pages",
         "@echo tarv_convert pages: 12 of 12>>\"%TARV_REASON_FILE%\"\r\n@type nul >\"%~2\"",
         SourceStatus::Converted, "", 12, 12},
        {"failed, with its pages and a reason",
         "@echo tarv_convert pages: 11 of 12>>\"%TARV_REASON_FILE%\"\r\n"
         "@echo tarv_convert: \"%~1\" not converted: page 7 of 12: its content is damaged>>"
         "\"%TARV_REASON_FILE%\"\r\n@exit /b 1",
         SourceStatus::ScriptFailed, "page 7 of 12: its content is damaged", 11, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script("@echo %TARV_REASON_FILE%>\"" + seen + "\"\r\n" + c.script);
        const RunReport report = RunConversion(maps, platform);
        ASSERT_EQ(report.sources.size(), 1u);
        EXPECT_EQ(report.sources[0].status, c.status);
        EXPECT_EQ(report.sources[0].reason, c.reason);
        EXPECT_EQ(report.sources[0].pagesWritten, c.pagesWritten);
        EXPECT_EQ(report.sources[0].pageCount, c.pageCount);
        std::string offered = testsupport::ReadText(seen);
        offered = offered.substr(0, offered.find_first_of("\r\n"));
        EXPECT_NE(offered, inherited);
        EXPECT_NE(offered.find("ImageConvertTarv-"), std::string::npos) << offered;
        EXPECT_FALSE(Exists(offered)) << offered;
    }
    EXPECT_TRUE(Exists(inherited));
    ::SetEnvironmentVariableA("TARV_REASON_FILE", nullptr);
}

// While a run holds the output folder, another run on it (here in the same program, which the
// system treats as any other opener) converts nothing; once the first ends, the folder is free.
TEST_F(ScriptRunOnDisk, OneRunAtATimeHoldsTheOutputFolder) {
    Script("@type nul >\"%~2\"\r\n" + Hang());
    auto first = std::make_unique<ConversionRun>(maps, platform);
    first->StartNext();
    ASSERT_TRUE(first->ScriptRunning());
    ASSERT_FALSE(ProcessGone(id, 500)); // the script's own child is waiting
    {
        Win32ConversionPlatform otherCopy(tools);
        const ConversionRun second(maps + "\\", otherCopy);
        EXPECT_EQ(second.Report().problem, RunProblem::FolderBeingConverted);
        EXPECT_FALSE(second.Next().has_value());
    }
    first.reset(); // ends the script
    EXPECT_TRUE(ProcessGone(id));
    EXPECT_FALSE(Exists(maps + "\\tarv_converted\\tarv.lock"));
    Script("@type nul >\"%~2\"");
    EXPECT_EQ(RunConversion(maps, platform).ConvertedCount(), 1u);
}

TEST_F(ScriptRunOnDisk, TheEndOfAScriptIsToldWithoutAnyoneWaiting) {
    Script("@type nul >\"%~2\"");
    const ZezirUra::UniqueHandle told(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ConversionRun run(maps, platform);
    run.StartNext([&] { ::SetEvent(told.Get()); });
    ASSERT_EQ(::WaitForSingleObject(told.Get(), 15000), WAIT_OBJECT_0);
    EXPECT_TRUE(run.ScriptEnded());
    EXPECT_EQ(run.Report().ConvertedCount(), 1u);
}

} // namespace
