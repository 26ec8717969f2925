// Test-only launcher: starts the conversion script the way the tool does, with the command line
// <script> "<source>" "<target>", and ends with the script's exit code.
//
//   run_script [--same-console] <script> <source> <target>
//
// By default the tool's own runner starts it: a UTF-8 command line, a new console shown normally.
// With --same-console the script writes into this program's console instead, so that a test can
// read its messages.
#include "helpers/run_and_wait.h"
#include "helpers/unique_handle.h"
#include "helpers/wide_arguments.h"
#include "helpers/wide_text.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kUsageError = 120;
constexpr int kNotStarted = 121;

int RunInThisConsole(const std::string& commandLine) {
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &info)) {
        return kNotStarted;
    }
    const ZezirUra::UniqueHandle process(info.hProcess);
    const ZezirUra::UniqueHandle thread(info.hThread);
    ::WaitForSingleObject(process.Get(), INFINITE);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.Get(), &exitCode);
    return static_cast<int>(exitCode);
}

} // namespace

int main() {
    const std::vector<std::wstring> arguments = ZezirUra::WideArguments();
    const std::size_t count = arguments.size();
    const bool sameConsole = count == 5 && arguments[1] == L"--same-console";
    if (count != (sameConsole ? 5 : 4)) {
        std::fputs("usage: run_script [--same-console] <script> <source> <target>\n", stderr);
        return kUsageError;
    }
    const std::size_t first = sameConsole ? 2 : 1;
    // Exactly the tool's form: the script's name, then both paths in quotes, nothing escaped.
    const std::string commandLine = ZezirUra::Utf8Text(arguments[first]) + " \"" +
                                    ZezirUra::Utf8Text(arguments[first + 1]) + "\" \"" +
                                    ZezirUra::Utf8Text(arguments[first + 2]) + "\"";
    if (sameConsole) {
        return RunInThisConsole(commandLine);
    }
    const ZezirUra::ProcessOutcome outcome = ZezirUra::StartAndWait({}, commandLine, SW_SHOWNORMAL);
    return outcome.started ? static_cast<int>(outcome.exitCode) : kNotStarted;
}
