#pragma once
// A program's arguments as its caller wrote them. main's own come through the ANSI code page,
// which has no room for most of the characters a file name may hold.
#include <string>
#include <vector>

namespace ZezirUra {

// The program's name first. Throws std::runtime_error when the command line cannot be read.
std::vector<std::wstring> WideArguments();

} // namespace ZezirUra
