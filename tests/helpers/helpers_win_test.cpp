#include "helpers/app_folder.h"
#include "helpers/run_and_wait.h"

#include <gtest/gtest.h>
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
