#include "helpers/text_routines.h"

#include "helpers/path_parts.h"

namespace ZezirUra {

char UpperChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperText(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = UpperChar(c);
    }
    return upper;
}

std::string TrimLeftSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRightSpaces(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

namespace {

// The text without the given blank characters at either end.
std::string Trimmed(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

} // namespace

std::string TrimSpaces(std::string_view text) {
    return Trimmed(text, " ");
}

bool IsBlankText(std::string_view text) {
    return TrimLeftSpaces(text).empty();
}

std::string TrimFolderName(std::string_view text) {
    return TrimTrailingBackslash(TrimSpaces(text));
}

std::string TrimSpacesAndTabs(std::string_view text) {
    return Trimmed(text, " \t");
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) {
            ++units; // a sequence's first byte
        }
        if ((byte & 0xF8) == 0xF0) {
            ++units; // four bytes make a pair of UTF-16 units
        }
    }
    return units;
}

} // namespace ZezirUra
