#pragma once
// UTF-8 text, as the program keeps all its text, for the few calls that only take UTF-16.
#include <string>
#include <string_view>

namespace ZezirUra {

std::wstring WideText(std::string_view text);

} // namespace ZezirUra
