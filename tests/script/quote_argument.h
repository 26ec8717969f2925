#pragma once
// Quoting of one argument for a Windows command line.
#include <string>

namespace ScriptTest {

// The argument quoted so that the usual command-line parsing (CommandLineToArgvW, and Wine's
// parsing for the argument vector of a Unix program) gives it back unchanged.
std::wstring QuoteArgument(const std::wstring& argument);

} // namespace ScriptTest
