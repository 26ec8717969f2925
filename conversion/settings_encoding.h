#pragma once
// How the bytes of a settings file are to be read. The file may come from this program on any
// Windows (UTF-16 with its byte-order mark where a folder did not fit the system's ANSI code page,
// that code page otherwise), from a copy that ran with UTF-8 as its code page, or from the former
// program, which wrote the system's ANSI code page.
#include <string_view>

namespace conversion {

enum class SettingsEncoding {
    Utf16,      // little-endian, after its byte-order mark FF FE
    Utf8,       // with or without its byte-order mark EF BB BF
    SystemAnsi, // the system's ANSI code page (plain ASCII among it)
};

// UTF-8 only where the bytes are valid UTF-8 and hold more than ASCII: a text in an ANSI code
// page with letters beyond ASCII almost never forms valid UTF-8.
SettingsEncoding DetectSettingsEncoding(std::string_view bytes);

// Whether the bytes are UTF-8 without a fault (no stray, overlong or surrogate sequence).
bool IsValidUtf8(std::string_view bytes);

} // namespace conversion
