#include "conversion/script_reason.h"

#include "helpers/pages_line.h"
#include "helpers/stop_variable.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace conversion {
namespace {

constexpr char32_t kReplacement = U'\uFFFD';

// The text's characters; each byte that does not belong to a well-formed UTF-8 sequence (one cut
// short, an overlong form, a surrogate, a value beyond Unicode) becomes U+FFFD. A script may
// write in the console's code page instead, which the user then reads with those marks.
std::u32string Decode(std::string_view text) {
    std::u32string characters;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        char32_t smallest = 0;
        if (lead < 0x80) {
            characters.push_back(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, smallest = 0x10000;
        }
        bool wellFormed = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            wellFormed = (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3F);
        }
        wellFormed = wellFormed && value >= smallest && value <= 0x10FFFF &&
                     !(value >= 0xD800 && value <= 0xDFFF);
        characters.push_back(wellFormed ? value : kReplacement);
        i += wellFormed ? length : 1;
    }
    return characters;
}

std::string Encode(std::u32string_view characters) {
    std::string text;
    for (const char32_t c : characters) {
        if (c < 0x80) {
            text.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            text.push_back(static_cast<char>(0xC0 | (c >> 6)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            text.push_back(static_cast<char>(0xE0 | (c >> 12)));
            text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            text.push_back(static_cast<char>(0xF0 | (c >> 18)));
            text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return text;
}

bool EndsLine(char32_t c) {
    return c == U'\n' || c == U'\r' || c == U'\u0085' || c == U'\u2028' || c == U'\u2029';
}

// Characters that are not shown but act: control characters, a byte-order mark, and the marks
// that turn the direction of text, which could make a reason read as another file's name.
bool Unshown(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFEFF || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::u32string Trimmed(std::u32string_view text) {
    const std::size_t first = text.find_first_not_of(U' ');
    if (first == std::u32string_view::npos) {
        return {};
    }
    return std::u32string(text.substr(first, text.find_last_not_of(U' ') - first + 1));
}

std::u32string CleanLine(std::u32string_view line) {
    std::u32string clean;
    for (const char32_t c : line) {
        if (c == U'\t') {
            clean.push_back(U' ');
        } else if (!Unshown(c)) {
            clean.push_back(c);
        }
    }
    return Trimmed(clean);
}

// The converter writes tarv_convert: "<source>" not converted: <reason>, the script
// image_to_tif: <reason>; the window names the source itself.
std::u32string WithoutSpeaker(std::u32string line) {
    constexpr std::u32string_view kConverter = U"tarv_convert: ";
    constexpr std::u32string_view kScript = U"image_to_tif: ";
    if (line.starts_with(kScript)) {
        return Trimmed(std::u32string_view(line).substr(kScript.size()));
    }
    if (!line.starts_with(kConverter)) {
        return line;
    }
    std::u32string_view rest = std::u32string_view(line).substr(kConverter.size());
    if (rest.starts_with(U'"')) {
        // A Windows path holds no double quote, so the first one after it ends it.
        const std::size_t pathEnd = rest.find(U'"', 1);
        const std::size_t said = rest.find(U": ", pathEnd);
        if (pathEnd == std::u32string_view::npos || said == std::u32string_view::npos) {
            return {};
        }
        rest = rest.substr(said + 2);
    }
    return Trimmed(rest);
}

// The pages the line tells, when it is exactly the converter's line of pages.
std::optional<ScriptPages> PagesOfLine(std::string_view line) {
    if (!line.starts_with(ZezirUra::kPagesLineStart)) {
        return std::nullopt;
    }
    const std::string_view numbers = line.substr(ZezirUra::kPagesLineStart.size());
    const std::size_t of = numbers.find(" of ");
    if (of == std::string_view::npos) {
        return std::nullopt;
    }
    const auto number = [](std::string_view digits) -> std::optional<std::size_t> {
        std::size_t value = 0;
        // Nine digits: more pages than any document has, and no overflow.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return value;
    };
    const auto written = number(numbers.substr(0, of));
    const auto count = number(numbers.substr(of + 4));
    if (!written || !count || *count == 0 || *written > *count) {
        return std::nullopt;
    }
    return ScriptPages{*written, *count};
}

// The lines of what a script wrote, as far as it is read, without their line ends.
std::vector<std::string_view> LinesRead(std::string_view written) {
    written = written.substr(0, kMostReasonBytesRead);
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < written.size();) {
        std::size_t end = written.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = written.size();
        }
        lines.push_back(written.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::u32string Bounded(std::u32string text) {
    if (text.size() <= kLongestReason) {
        return text;
    }
    constexpr std::u32string_view kCut = U"...";
    text = Trimmed(std::u32string_view(text).substr(0, kLongestReason - kCut.size()));
    return text + std::u32string(kCut);
}

} // namespace

std::string CleanReason(std::string_view written) {
    const std::u32string characters = Decode(written.substr(0, kMostReasonBytesRead));
    std::size_t start = 0;
    while (start < characters.size()) {
        std::size_t end = start;
        while (end < characters.size() && !EndsLine(characters[end])) {
            ++end;
        }
        const std::u32string line =
            CleanLine(std::u32string_view(characters).substr(start, end - start));
        const std::string encoded = Encode(line);
        if (!line.empty() && !PagesOfLine(encoded) && encoded != ZezirUra::kStoppedLine) {
            return Encode(Bounded(WithoutSpeaker(line)));
        }
        start = end + 1;
    }
    return {};
}

std::optional<ScriptPages> PagesOfScript(std::string_view written) {
    std::optional<ScriptPages> pages;
    // The last such line counts, should a script run the converter more than once.
    for (const std::string_view line : LinesRead(written)) {
        if (const auto told = PagesOfLine(line)) {
            pages = told;
        }
    }
    return pages;
}

bool StoppedInScript(std::string_view written) {
    const std::vector<std::string_view> lines = LinesRead(written);
    return std::find(lines.begin(), lines.end(), ZezirUra::kStoppedLine) != lines.end();
}

std::string ReasonOfScript(std::uint32_t exitCode, std::string_view written) {
    // A script that succeeded has no reason to give, whatever a conversion before it left.
    return exitCode == 0 ? std::string() : CleanReason(written);
}

} // namespace conversion
