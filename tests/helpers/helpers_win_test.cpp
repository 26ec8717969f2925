#include "helpers/app_folder.h"
#include "helpers/folder_claim.h"
#include "helpers/job_process.h"
#include "helpers/reason_file.h"
#include "helpers/run_and_wait.h"
#include "helpers/system_error_text.h"
#include "helpers/wide_text.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using namespace ZezirUra;

TEST(Manifest, MakesUtf8TheAnsiCodePage) {
    EXPECT_EQ(::GetACP(), 65001u);
}

TEST(AppFolder, IsTheFolderOfThisProgramWithoutTrailingBackslash) {
    char path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string folder = AppFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '\\');
    EXPECT_EQ(std::string(path, length).rfind(folder + "\\", 0), 0u);
}

// Text outside the ANSI code pages, a character beyond 16 bits among it (a surrogate pair).
TEST(WideText, AndUtf8TextAreEachOthersInverse) {
    const std::string utf8 = "Karte \xC3\xBC \xE2\x9C\x93 \xF0\x9D\x84\x9E";
    const std::wstring wide = L"Karte \u00FC \u2713 \U0001D11E";
    EXPECT_EQ(WideText(utf8), wide);
    EXPECT_EQ(Utf8Text(wide), utf8);
    EXPECT_EQ(Utf8Text(L""), "");
}

// The system's words end in a full stop and a line break, which a one-line message cannot keep.
TEST(SystemErrorText, IsOneLineOrNamesTheCode) {
    const std::string denied = SystemErrorText(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(denied.empty());
    EXPECT_EQ(denied.find_first_of("\r\n"), std::string::npos) << denied;
    EXPECT_NE(denied.back(), '.') << denied;
    EXPECT_NE(denied.back(), ' ') << denied;
    EXPECT_EQ(SystemErrorText(0x2000FFFF), "system error 536936447");
}

TEST(RunAndWait, GivesTheExitCodeOrZeroWhenNothingStarts) {
    EXPECT_EQ(RunAndWait("cmd.exe /c exit 3", SW_SHOWNORMAL), 3u);
    EXPECT_EQ(RunAndWait("cmd.exe /c exit 0", SW_SHOWNORMAL), 0u);
    EXPECT_EQ(RunAndWait("no-such-program-anywhere.exe", SW_SHOWNORMAL), 0u);

    const ProcessOutcome missing = StartAndWait({}, "no-such-program-anywhere.exe", SW_SHOWNORMAL);
    EXPECT_FALSE(missing.started);
    EXPECT_NE(missing.startError, 0u);
}

TEST(RunAndWait, NeverCutsALongCommandLine) {
    // Well past the 512 characters an older runner would have kept.
    const std::string word(3000, 'x');
    const ProcessOutcome outcome =
        StartAndWait({}, "cmd.exe /c if \"" + word + "\"==\"" + word + "\" exit 7", SW_SHOWNORMAL);
    ASSERT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exitCode, 7u);
}

} // namespace

namespace {

TEST(EnvironmentWith, AddsOrReplacesAVariableWhateverItsCase) {
    ::SetEnvironmentVariableA("IMAGE_TO_TIF_WATCHED", "0");
    const std::wstring block = ZezirUra::EnvironmentWith({"image_to_tif_watched=1"});
    ::SetEnvironmentVariableA("IMAGE_TO_TIF_WATCHED", nullptr);
    std::vector<std::wstring> entries;
    for (const wchar_t* entry = block.c_str(); *entry != L'\0'; entry += wcslen(entry) + 1) {
        if (_wcsnicmp(entry, L"IMAGE_TO_TIF_WATCHED=", 21) == 0) {
            entries.emplace_back(entry);
        }
    }
    EXPECT_EQ(entries, std::vector<std::wstring>{L"image_to_tif_watched=1"});
    EXPECT_GT(std::count(block.begin(), block.end(), L'\0'), 3); // the rest is kept
}

} // namespace

namespace {

TEST(EnvironmentWith, AVariableGivenWithoutAValueIsLeftOut) {
    ::SetEnvironmentVariableA("TARV_REASON_FILE", "C:\\elsewhere\\reason");
    const std::wstring block = ZezirUra::EnvironmentWith({"TARV_REASON_FILE="});
    ::SetEnvironmentVariableA("TARV_REASON_FILE", nullptr);
    for (const wchar_t* entry = block.c_str(); *entry != L'\0'; entry += wcslen(entry) + 1) {
        EXPECT_NE(_wcsnicmp(entry, L"TARV_REASON_FILE=", 17), 0) << entry;
    }
}

// Each reason file is new, empty and of its own name, holds what is written into it, and is gone
// with its owner.
TEST(ReasonFile, IsMadeEmptyForOneRunAndRemovedAfter) {
    std::string kept;
    {
        const ZezirUra::ReasonFile first;
        const ZezirUra::ReasonFile second;
        ASSERT_FALSE(first.Path().empty());
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_EQ(first.Read(100), "");
        testsupport::WriteText(first.Path(), "0123456789");
        EXPECT_EQ(first.Read(4), "0123");
        EXPECT_EQ(first.Read(100), "0123456789");
        kept = first.Path();
    }
    EXPECT_FALSE(testsupport::Exists(kept));
}

// A claim holds until its handle closes, and refuses every other claim meanwhile.
TEST(FolderClaim, OneHolderAtATime) {
    testsupport::TempFolder temp;
    const std::string folder = temp.MakeFolder("out");
    {
        const ZezirUra::FolderClaimStart first = ZezirUra::ClaimFolder(folder, "tarv.lock");
        ASSERT_TRUE(first.file);
        const ZezirUra::FolderClaimStart second = ZezirUra::ClaimFolder(folder, "tarv.lock");
        EXPECT_FALSE(second.file);
        EXPECT_TRUE(second.heldElsewhere);
        EXPECT_TRUE(testsupport::Exists(folder + "\\tarv.lock"));
    }
    EXPECT_FALSE(testsupport::Exists(folder + "\\tarv.lock"));
    // A file left by a holder on a computer that went away is taken over.
    testsupport::WriteText(folder + "\\tarv.lock", "");
    EXPECT_TRUE(ZezirUra::ClaimFolder(folder, "tarv.lock").file);
    const ZezirUra::FolderClaimStart missing =
        ZezirUra::ClaimFolder(folder + "\\gone", "tarv.lock");
    EXPECT_FALSE(missing.file);
    EXPECT_FALSE(missing.heldElsewhere);
}

} // namespace
