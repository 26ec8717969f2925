#pragma once
// Whether a process that a test tool announced (wait_for_file writes its id into a file) is gone.
#include "tests/support/temp_folder.h"
#include "tests/support/window_driver.h"

#include <string>
#include <windows.h>

namespace testsupport {

// Waits (bounded) for the tool to write its id, then for the process to end. The id is read
// until there is one to read: a first look can find the file before its text can be read.
inline bool ProcessGone(const std::string& idFile, DWORD limitMs = 15000) {
    std::string text;
    if (!WaitUntil([&] { return !(text = ReadText(idFile)).empty(); })) {
        return false;
    }
    const DWORD id = std::stoul(text);
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, id);
    if (process == nullptr) {
        return true; // no such process any more
    }
    const bool ended = ::WaitForSingleObject(process, limitMs) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

} // namespace testsupport
