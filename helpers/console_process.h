#pragma once
// The one way this program starts another: a command line, never cut, in a console window of its
// own. The runner that waits and the runner that starts in a job both start through it.
#include "helpers/unique_handle.h"

#include <cstdint>
#include <string>
#include <windows.h>

namespace ZezirUra {

struct ConsoleProcess {
    UniqueHandle process; // invalid when it could not be started
    UniqueHandle thread;
    std::uint32_t error = 0; // then: GetLastError of the failed start
};

// Starts the command line with a new console shown in the given mode. An empty application path
// lets the system find the program from the command line's first word. The flags are added to
// the usual ones; a null environment passes on this program's own.
ConsoleProcess StartConsoleProcess(const std::string& applicationPath,
                                   const std::string& commandLine, std::uint16_t showMode,
                                   DWORD extraFlags = 0, std::wstring* environment = nullptr);

} // namespace ZezirUra
