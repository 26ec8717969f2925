#pragma once
// Which folder texts the settings file remembers, and what the user is told about one it does not.
#include <cstddef>
#include <string>
#include <string_view>

namespace conversion {

// The longest path Windows accepts, in UTF-16 units. A longer text names no folder at all (a run
// refuses it), so it is not remembered either: the folder remembered before stays.
inline constexpr std::size_t kLongestRememberedFolder = 32767;

// Whether the folder text, cleaned as it would be stored, is short enough to be remembered.
bool Rememberable(std::string_view folderText);

// Why a folder text is not remembered, for a message box.
std::string NotRememberedMessage(std::string_view folderText);

} // namespace conversion
