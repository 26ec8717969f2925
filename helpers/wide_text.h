#pragma once
// UTF-8 text, as the program keeps all its text, for the few calls that only take UTF-16, and
// back for what they give.
#include <string>
#include <string_view>

namespace ZezirUra {

std::wstring WideText(std::string_view text);
std::string Utf8Text(std::wstring_view text);

} // namespace ZezirUra
