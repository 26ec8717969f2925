#include "conversion/conversions_at_once.h"

#include <algorithm>

namespace conversion {

std::size_t ConversionsAtOnceFrom(std::string_view value) {
    const auto first = value.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return 1;
    }
    value = value.substr(first, value.find_last_not_of(" \t") - first + 1);
    if (!std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 1;
    }
    // Counted up only while it can still be the most, so no number of digits overflows.
    std::size_t number = 0;
    for (const char digit : value) {
        number = std::min(number * 10 + static_cast<std::size_t>(digit - '0'),
                          kMostConversionsAtOnce + 1);
    }
    if (number == 0) {
        return 1;
    }
    return std::min(number, kMostConversionsAtOnce);
}

} // namespace conversion
