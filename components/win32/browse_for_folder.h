#pragma once
// The shell's browse-for-folder dialog: modal, rooted at the desktop, centred on the screen,
// file-system folders only, no title text, starting at a given folder.
#include <windows.h>

#include <optional>
#include <string>

namespace Components::Win32 {

std::optional<std::string> BrowseForFolder(HWND owner, const std::string& startFolder);

} // namespace Components::Win32
