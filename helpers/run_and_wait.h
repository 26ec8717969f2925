#pragma once
// The process runner: starts a command line in a console window of its own and waits for it.
#include <cstdint>
#include <string>
#include <windows.h>

namespace ZezirUra {

struct ProcessOutcome {
    bool started = false;
    std::uint32_t exitCode = 0;   // valid when started
    std::uint32_t startError = 0; // GetLastError of the failed start, when not started
};

// Starts the command line (never cut, whatever its length) with a new console shown in the given
// mode, and waits for the process to end. An empty application path lets the system find the
// program from the command line's first word.
ProcessOutcome StartAndWait(const std::string& applicationPath, const std::string& commandLine,
                            std::uint16_t showMode);

// The exit code of the command line's process, or 0 when it could not be started.
std::uint32_t RunAndWait(const std::string& commandLine, std::uint16_t showMode);

} // namespace ZezirUra
