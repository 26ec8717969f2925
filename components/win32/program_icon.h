#pragma once
// The program's own icon (resource 1, when the program has one) in a window's title bar, the
// taskbar and Alt+Tab, at the sizes of the window's density, so it stays sharp at any scaling.
#include <windows.h>

namespace Components::Win32 {

// The icon resource a program that has an icon carries; tests and tools have none.
inline constexpr WORD kProgramIconId = 1;

// The icons of a window class at the system's density; null where the program has none.
HICON ProgramIcon(int size);

// Gives the window the program's icon at its density, small and large; nothing without one.
void ShowProgramIcon(HWND window, UINT dpi);

} // namespace Components::Win32
