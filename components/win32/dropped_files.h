#pragma once
// What a drop from the shell holds.
#include <windows.h>

#include <shellapi.h>
#include <string>
#include <vector>

namespace Components::Win32 {

// The full paths of the dropped files and folders, in the order of the drop. The handle stays
// the caller's to free.
std::vector<std::string> DroppedPaths(HDROP drop);

} // namespace Components::Win32
