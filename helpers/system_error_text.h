#pragma once
// What the system says of an error code, in one line, as a message to the user shows it.
#include <cstdint>
#include <string>

namespace ZezirUra {

// The system's words without their closing full stop and line break, or "system error N" when it
// has none for the code.
std::string SystemErrorText(std::uint32_t code);

} // namespace ZezirUra
