// Test-only stand-in for GDAL's gdal_translate.exe or gdalwarp.exe: runs the host's own program
// with the same arguments, drive paths turned into Unix paths, and ends with its exit code. It lets
// the conversion script run unchanged under Wine against a real GDAL.
//
// Under Wine a Unix program started from a Windows one comes without a process handle: both
// CreateProcess and `start /wait /unix` return at once and report exit code 0. So a shell around
// the program writes the exit code into a status file, and this program waits for that file.
// The Unix program's output would bypass any redirection of this program's own (the script's 2>),
// so the shell keeps it in files beside the status file, which this program then passes on.
#include "helpers/unique_handle.h"
#include "tests/script/quote_argument.h"
#include "tests/script/status_file.h"
#include "tests/script/unix_path.h"

#include <shellapi.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace ScriptTest;

// Built once for each GDAL program the script runs; gdal_translate unless the build names another.
#ifndef STANDIN_PROGRAM
#define STANDIN_PROGRAM L"/usr/bin/gdal_translate"
#endif
constexpr wchar_t kProgram[] = STANDIN_PROGRAM;
// $0 is the status file, "$@" the program and its arguments. The rename makes the status file
// appear only once its content is complete.
constexpr wchar_t kWrapper[] =
    L"\"$@\" >\"$0.out\" 2>\"$0.err\"; echo $? > \"$0.part\" && mv \"$0.part\" \"$0\"";
// Far beyond any test conversion; only keeps a lost shell from hanging the tests for good.
constexpr DWORD kGiveUpMilliseconds = 10 * 60 * 1000;
// Exit codes of the stand-in's own failures, apart from GDAL's 0 and 1.
constexpr int kNotUnderWine = 125;
constexpr int kNotStarted = 126;
constexpr int kNoStatus = 127;

struct LocalFreeDeleter {
    void operator()(wchar_t** arguments) const { ::LocalFree(arguments); }
};

std::optional<std::wstring> Translated(const std::wstring& argument) {
    if (!IsDrivePath(argument)) {
        return argument;
    }
    return ToUnixPath(argument);
}

// Copies a captured output file to one of this program's standard handles, and removes it.
void PassOn(const std::filesystem::path& captured, DWORD standardHandle) {
    std::string text;
    {
        std::ifstream stream(captured, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    std::filesystem::remove(captured, ignored);
    DWORD written = 0;
    if (!text.empty()) {
        ::WriteFile(::GetStdHandle(standardHandle), text.data(), static_cast<DWORD>(text.size()),
                    &written, nullptr);
    }
}

} // namespace

int main() {
    int count = 0;
    const std::unique_ptr<wchar_t*[], LocalFreeDeleter> arguments(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    const StatusFile status;
    const std::optional<std::wstring> statusPath = ToUnixPath(status.Path().wstring());
    if (!arguments || !status.Reserved() || !statusPath) {
        std::fputs("gdal_translate stand-in: needs Wine and a temporary folder\n", stderr);
        return kNotUnderWine;
    }

    std::wstring commandLine = L"/bin/sh -c " + QuoteArgument(kWrapper) + L" " +
                               QuoteArgument(*statusPath) + L" " + QuoteArgument(kProgram);
    for (int index = 1; index < count; ++index) {
        const std::optional<std::wstring> argument = Translated(arguments[index]);
        if (!argument) {
            std::fwprintf(stderr, L"gdal_translate stand-in: no Unix path for %ls\n",
                          arguments[index]);
            return kNotUnderWine;
        }
        commandLine += L" " + QuoteArgument(*argument);
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info)) {
        std::fputs("gdal_translate stand-in: could not start /bin/sh\n", stderr);
        return kNotStarted;
    }
    // For a Unix program Wine gives no handles; whatever came back is closed all the same.
    const ZezirUra::UniqueHandle process(info.hProcess);
    const ZezirUra::UniqueHandle thread(info.hThread);

    const std::optional<int> code = status.WaitForCode(kGiveUpMilliseconds);
    PassOn(std::filesystem::path(status.Path()) += L".out", STD_OUTPUT_HANDLE);
    PassOn(std::filesystem::path(status.Path()) += L".err", STD_ERROR_HANDLE);
    if (!code) {
        std::fputs("gdal_translate stand-in: gdal_translate reported no exit code\n", stderr);
        return kNoStatus;
    }
    return *code;
}
