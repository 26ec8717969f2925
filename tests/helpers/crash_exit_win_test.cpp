// A crash ends the process at once with exit code 1 and its line on the error stream; nothing
// (Wine's debugger, Windows Error Reporting) holds it.
#include "helpers/app_folder.h"
#include "helpers/unique_handle.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

TEST(EndProcessOnCrash, EndsACrashedProcessAtOnceWithExitCodeOne) {
    const testsupport::TempFolder folder;
    for (const std::string where : {"main", "thread"}) {
        const std::string errors = folder / (where + ".err");
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        const ZezirUra::UniqueFileHandle errorFile(
            ::CreateFileA(errors.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(errorFile) << where;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdError = errorFile.Get();
        std::string commandLine = "\"" + ZezirUra::AppFolder() + "\\crash_probe.exe\" " + where;
        PROCESS_INFORMATION started{};
        ASSERT_TRUE(::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                     nullptr, nullptr, &startup, &started))
            << where;
        const ZezirUra::UniqueHandle process(started.hProcess);
        const ZezirUra::UniqueHandle thread(started.hThread);
        // A debugger would hold it for minutes; a crash that ends at once takes well under this.
        const DWORD waited = ::WaitForSingleObject(process.Get(), 30000);
        if (waited == WAIT_TIMEOUT) {
            ::TerminateProcess(process.Get(), 99);
        }
        ASSERT_EQ(waited, WAIT_OBJECT_0) << where << ": still running after 30 s";
        DWORD exitCode = 0;
        ::GetExitCodeProcess(process.Get(), &exitCode);
        EXPECT_EQ(exitCode, 1u) << where;
        EXPECT_EQ(testsupport::ReadText(errors), "crash_probe: crashed (exception 0xC0000005)\r\n")
            << where;
    }
}

} // namespace
