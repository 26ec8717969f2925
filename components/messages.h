#pragma once
// The messages a control handles. Window messages keep the platform's numbers so that a real
// window and the layer itself dispatch the same values; the CM_ and CN_ messages are the layer's.
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
// The platform's values, for native builds that have no windows.h.
inline constexpr unsigned WM_MOVE = 0x0003;
inline constexpr unsigned WM_SIZE = 0x0005;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_QUERYENDSESSION = 0x0011;
inline constexpr unsigned WM_ENDSESSION = 0x0016;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_CHAR = 0x0102;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr unsigned WM_SYSKEYDOWN = 0x0104;
inline constexpr unsigned VK_DOWN = 0x28;
inline constexpr unsigned BN_CLICKED = 0;
inline constexpr unsigned WM_APP = 0x8000;
#endif

namespace Components {

inline constexpr unsigned CM_PARENTFONTCHANGED = 0xB008;
inline constexpr unsigned CM_TEXTCHANGED = 0xB012;
// Sent down from a form whose window moved to a monitor of another pixel density.
inline constexpr unsigned CM_SCALECHANGED = 0xB040;
// Files or folders dropped on a form that accepts them (from Explorer): LParam points to their
// full paths, a std::vector<std::string> in the order of the drop, valid during the message.
inline constexpr unsigned CM_FILESDROPPED = 0xB050;
// A child's WM_COMMAND, reflected from its parent back to the child itself.
inline constexpr unsigned CN_COMMAND = 0xBC00 + 0x0111;

// The character that Ctrl+C types.
inline constexpr std::uintptr_t kCtrlC = 0x03;

// In a key message, bit 29 of the key data says that Alt is held.
inline constexpr std::intptr_t kAltHeldBit = std::intptr_t{1} << 29;

// A native window, as the backend knows it; the controls only hand it back.
struct TNativeWindow;
using TWindowHandle = TNativeWindow*;

struct TMessage {
    unsigned Msg = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
    // The window the message came from, whose own procedure may then handle it; none for the
    // messages the layer sends itself.
    TWindowHandle Window = nullptr;
};

} // namespace Components
