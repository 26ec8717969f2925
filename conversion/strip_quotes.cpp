#include "conversion/strip_quotes.h"

#include "helpers/text_routines.h"

namespace conversion {

std::string StripQuotes(std::string_view text) {
    std::string cleaned = ZezirUra::TrimSpaces(text);
    if (cleaned.empty()) {
        return cleaned;
    }
    if (cleaned.front() == '"') {
        cleaned.front() = ' ';
    }
    if (cleaned.back() == '"') {
        cleaned.back() = ' ';
    }
    return ZezirUra::TrimSpaces(cleaned);
}

} // namespace conversion
