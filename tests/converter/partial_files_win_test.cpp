// The partial file of a conversion on Windows: its own, open to GDAL's library as it opens files,
// never removed while a process holds it, and put in place in one step; a target held open by
// another program is named as such.
#include "converter/files/partial_files.h"
#include "helpers/unique_handle.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

using namespace converter;
using testsupport::Exists;
using testsupport::ReadText;
using testsupport::WriteText;

// As GDAL's file layer opens a file to write it (cpl_vsil_win32.cpp): shared for reading and
// writing, not for deleting.
ZezirUra::UniqueFileHandle OpenAsGdalWrites(const std::string& path) {
    return ZezirUra::UniqueFileHandle(::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// A process id that is not running: one that was, and has ended.
DWORD EndedProcess() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    std::string commandLine = "cmd.exe /c exit 0";
    EXPECT_TRUE(::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                                 CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started));
    ::WaitForSingleObject(started.hProcess, INFINITE);
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return started.dwProcessId;
}

TEST(PartialFiles, EachConversionWritesItsOwnAndPutsItInPlace) {
    const testsupport::TempFolder folder;
    const std::string target = folder / "sheet.tif";
    WriteText(target, "earlier");
    std::string first;
    {
        PartialFileClaim claim(target);
        PartialFileClaim other(target);
        ASSERT_TRUE(claim.Claimed());
        ASSERT_TRUE(other.Claimed());
        first = claim.Files().partial;
        EXPECT_NE(first, other.Files().partial);
        EXPECT_TRUE(Exists(first));
        {
            // GDAL's library writes it while it is held.
            const ZezirUra::UniqueFileHandle gdal = OpenAsGdalWrites(first);
            ASSERT_TRUE(gdal);
            DWORD written = 0;
            ASSERT_TRUE(::WriteFile(gdal.Get(), "new", 3, &written, nullptr));
        }
        EXPECT_FALSE(claim.PutIntoPlace(false));
        EXPECT_EQ(ReadText(target), "new");
        EXPECT_FALSE(Exists(first));
    }
    // Nothing of either is left.
    WIN32_FIND_DATAA found;
    const ZezirUra::UniqueFindHandle search(
        ::FindFirstFileA((folder / "*.~converting*").c_str(), &found));
    EXPECT_FALSE(search);
}

TEST(PartialFiles, ThoseLeftBehindGoOnceNoProcessHoldsThem) {
    const testsupport::TempFolder folder;
    const std::string ended = std::to_string(EndedProcess());
    const std::string left = folder / ("a.~converting-" + ended + "-0badf00d.tif");
    const std::string leftWorld = folder / ("a.~converting-" + ended + "-0badf00d.tfw");
    const std::string older = folder / "b.~converting.tif";
    const std::string held = folder / ("c.~converting-" + ended + "-12345678.tif");
    const std::string running =
        folder / ("d.~converting-" + std::to_string(::GetCurrentProcessId()) + "-1.tif");
    const std::string alike = folder / "e.~converting.txt";
    for (const std::string& path : {left, leftWorld, older, held, running, alike}) {
        WriteText(path, "x");
    }
    {
        // A process still writes it, as GDAL's library does.
        const ZezirUra::UniqueFileHandle gdal = OpenAsGdalWrites(held);
        ASSERT_TRUE(gdal);
        RemoveLeftPartialFiles(folder.Path());
        EXPECT_FALSE(Exists(left));
        EXPECT_FALSE(Exists(leftWorld));
        EXPECT_FALSE(Exists(older));
        EXPECT_TRUE(Exists(held));
        EXPECT_TRUE(Exists(running));
        EXPECT_TRUE(Exists(alike));
    }
    RemoveLeftPartialFiles(folder.Path());
    EXPECT_FALSE(Exists(held));
    EXPECT_TRUE(Exists(running));
}

TEST(PartialFiles, ATargetOpenElsewhereIsNamedAsThat) {
    const testsupport::TempFolder folder;
    const std::string target = folder / "sheet.tif";
    WriteText(target, "earlier");
    // A viewer that has the target open without sharing its deletion.
    const ZezirUra::UniqueFileHandle viewer(::CreateFileA(target.c_str(), GENERIC_READ,
                                                          FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(viewer);
    PartialFileClaim claim(target);
    ASSERT_TRUE(claim.Claimed());
    const auto failure = claim.PutIntoPlace(false);
    ASSERT_TRUE(failure);
    const std::string reason = WriteFailureReason(*failure);
    EXPECT_EQ(failure->cause, SystemCause::Locked) << reason;
    EXPECT_EQ(reason.rfind("the target is open in another program", 0), 0u) << reason;
    EXPECT_EQ(ReadText(target), "earlier");
}

} // namespace
