#include "conversion/strip_quotes.h"

#include "helpers/text_routines.h"

namespace conversion {

std::string StripQuotes(std::string_view text) {
    std::string cleaned = ZezirUra::TrimSpacesAndTabs(text);
    if (cleaned.empty()) {
        return cleaned;
    }
    if (cleaned.front() == '"') {
        cleaned.front() = ' ';
    }
    if (cleaned.back() == '"') {
        cleaned.back() = ' ';
    }
    return ZezirUra::TrimSpacesAndTabs(cleaned);
}

} // namespace conversion
