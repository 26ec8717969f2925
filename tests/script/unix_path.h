#pragma once
// Wine's view of a Windows path as a path of the Unix host.
#include <optional>
#include <string>

namespace ScriptTest {

// True for a path that starts with a drive letter, the only form the conversion script passes.
bool IsDrivePath(const std::wstring& argument);

// The Unix path Wine maps the Windows path to (the file need not exist yet), or none when the
// program does not run under Wine or the path has no Unix counterpart.
std::optional<std::wstring> ToUnixPath(const std::wstring& windowsPath);

} // namespace ScriptTest
