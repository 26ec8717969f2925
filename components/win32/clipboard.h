#pragma once
// The clipboard, given a text in UTF-16 so that every character of a file name survives.
#include <windows.h>

#include <string_view>

namespace Components::Win32 {

// False when the clipboard could not be had (another program holds it) or took nothing.
bool PutOnClipboard(HWND owner, std::wstring_view text);

} // namespace Components::Win32
