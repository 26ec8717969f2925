#pragma once
#include <string>
#include <string_view>

namespace conversion {

// Cleans a folder text as typed or pasted: trims spaces and tabs and removes one enclosing pair of
// double quotes (a quote at either end alone is removed too). Quotes inside the text stay.
std::string StripQuotes(std::string_view text);

} // namespace conversion
