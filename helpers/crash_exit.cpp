#include "helpers/crash_exit.h"

#include <windows.h>

#include <cstddef>

namespace ZezirUra {
namespace {

// Set once before any crash can happen; read in the filter, which must not allocate (the heap
// may be what crashed).
const char* crashedProgram = "the program";

// Appends text to a fixed line, cutting it where the line is full.
void Append(char (&line)[160], std::size_t& length, const char* text) {
    while (*text != '\0' && length + 1 < sizeof line) {
        line[length++] = *text++;
    }
}

LONG WINAPI EndAtOnce(EXCEPTION_POINTERS* exception) {
    const DWORD code =
        exception && exception->ExceptionRecord ? exception->ExceptionRecord->ExceptionCode : 0;
    static const char kDigits[] = "0123456789ABCDEF";
    char hex[] = "0x00000000";
    for (int i = 0; i < 8; ++i) {
        hex[9 - i] = kDigits[(code >> (4 * i)) & 0xF];
    }
    char line[160] = {};
    std::size_t length = 0;
    Append(line, length, crashedProgram);
    Append(line, length, ": crashed (exception ");
    Append(line, length, hex);
    Append(line, length, ")\r\n");
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
    TerminateProcess(GetCurrentProcess(), 1);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

void EndProcessOnCrash(const char* programName) {
    crashedProgram = programName;
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(EndAtOnce);
}

} // namespace ZezirUra
