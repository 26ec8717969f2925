#pragma once
#include <windows.h>

namespace ZezirUra {

// Waits for a process to end while the calling thread's windows keep repainting and reacting:
// it wakes for the process or for a window message, whichever comes first, and never polls.
// A WM_QUIT seen meanwhile is posted again, so the message loop still ends the program.
void WaitPumpingMessages(HANDLE process);

} // namespace ZezirUra
