#pragma once
// A crash ends the process at once with exit code 1 and one line on the error stream: no dialog
// that waits for a click, no debugger started by the system (Windows Error Reporting, Wine's
// winedbg --auto) that holds the process while the caller waits for it.
namespace ZezirUra {

// Installs the handler for every thread of the process; call it first thing in main.
void EndProcessOnCrash(const char* programName);

} // namespace ZezirUra
