#include "helpers/run_and_wait.h"

#include "helpers/console_process.h"

namespace ZezirUra {

ProcessOutcome StartAndWait(const std::string& applicationPath, const std::string& commandLine,
                            std::uint16_t showMode) {
    const ConsoleProcess started = StartConsoleProcess(applicationPath, commandLine, showMode);
    ProcessOutcome outcome;
    if (!started.process) {
        outcome.startError = started.error;
        return outcome;
    }
    outcome.started = true;
    ::WaitForSingleObject(started.process.Get(), INFINITE);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(started.process.Get(), &exitCode);
    outcome.exitCode = exitCode;
    return outcome;
}

std::uint32_t RunAndWait(const std::string& commandLine, std::uint16_t showMode) {
    const ProcessOutcome outcome = StartAndWait({}, commandLine, showMode);
    return outcome.started ? outcome.exitCode : 0;
}

} // namespace ZezirUra
