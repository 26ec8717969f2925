#include "helpers/run_and_wait.h"

#include "helpers/unique_handle.h"

#include <vector>

namespace ZezirUra {

ProcessOutcome StartAndWait(const std::string& applicationPath, const std::string& commandLine,
                            std::uint16_t showMode) {
    // CreateProcessA may write into the command line, so it gets a copy of its own.
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = showMode;
    PROCESS_INFORMATION info{};
    const BOOL started =
        ::CreateProcessA(applicationPath.empty() ? nullptr : applicationPath.c_str(), buffer.data(),
                         nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS,
                         nullptr, nullptr, &startup, &info);
    ProcessOutcome outcome;
    if (!started) {
        outcome.startError = ::GetLastError();
        return outcome;
    }
    const UniqueHandle process(info.hProcess);
    const UniqueHandle thread(info.hThread);
    outcome.started = true;
    ::WaitForSingleObject(process.Get(), INFINITE);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.Get(), &exitCode);
    outcome.exitCode = exitCode;
    return outcome;
}

std::uint32_t RunAndWait(const std::string& commandLine, std::uint16_t showMode) {
    const ProcessOutcome outcome = StartAndWait({}, commandLine, showMode);
    return outcome.started ? outcome.exitCode : 0;
}

} // namespace ZezirUra
