#pragma once
#include <string>

namespace ZezirUra {

// The folder of the running program file, without a trailing backslash (C:\Tools, or C: for a
// program in a drive root).
std::string AppFolder();
// The full path of the running program file.
std::string ProgramPath();

} // namespace ZezirUra
