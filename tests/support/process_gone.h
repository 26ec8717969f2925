#pragma once
// Whether a process that a test tool announced (wait_for_file writes its id into a file) is gone.
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <string>
#include <windows.h>

namespace testsupport {

// Waits (bounded) for the tool to write its id, then for the process to end.
inline bool ProcessGone(const std::string& idFile, DWORD limitMs = 15000) {
    if (!WaitUntil([&] { return Exists(idFile); })) {
        return false;
    }
    const DWORD id = std::stoul(ReadText(idFile));
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, id);
    if (process == nullptr) {
        return true; // no such process any more
    }
    const bool ended = ::WaitForSingleObject(process, limitMs) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

} // namespace testsupport
