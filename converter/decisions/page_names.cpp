/*
 * Builds and reads back the names and marks of page files, and decides from them what may be
 * overwritten or is stale. PageOfFileName reverses PageTarget, and ParsePageMark reverses PageMark
 * except that the source name stays escaped, so it is compared only with another escaped name.
 * MayWritePage and IsStalePageFile demand a matching mark through OwnMarkedPage, while
 * MayWriteTarget also lets unmarked files be replaced. The disk is not touched: callers pass in
 * what they found there.
 */
#include "converter/decisions/page_names.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace converter {
namespace {

constexpr std::string_view kPageWord = "~page";
constexpr std::string_view kMarkPage = ", page ";
constexpr std::string_view kMarkOf = " of ";

std::size_t Digits(int number) {
    return std::to_string(number).size();
}

// Where the extension of a name starts (its last dot after the last folder separator), or its
// end when it has none. Both slashes separate folders: the tests run natively too.
std::size_t ExtensionAt(std::string_view path) {
    const std::size_t nameStart = path.find_last_of("\\/:");
    const std::size_t dot = path.find_last_of('.');
    // A dot before the name belongs to a folder: C:\out.d\plan has no extension, so the page
    // number goes to its end.
    if (dot == std::string_view::npos || (nameStart != std::string_view::npos && dot < nameStart)) {
        return path.size();
    }
    return dot;
}

// File names compare as Windows' file system compares them (ASCII letters in any case).
bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::optional<int> WholeNumber(std::string_view digits) {
    // Nine digits at most, so that the largest value, 999999999, fits an int and from_chars cannot
    // overflow.
    if (digits.empty() || digits.size() > 9) {
        return std::nullopt;
    }
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
    }
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::string Escaped(std::string_view name) {
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // The percent sign is escaped as well, so two different names can't end up as the same
        // text: "50%.pdf" becomes "50%25.pdf".
        if (byte < 0x20 || byte >= 0x7F || c == '%') {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", byte);
            text += code;
        } else {
            text.push_back(c);
        }
    }
    return text;
}

// The page this source's mark names, or nothing when the mark is another's or none.
std::optional<int> OwnMarkedPage(const std::optional<std::string>& documentName,
                                 std::string_view sourceName) {
    if (!documentName) {
        return std::nullopt;
    }
    const auto mark = ParsePageMark(*documentName);
    if (!mark || mark->sourceName != Escaped(sourceName)) {
        return std::nullopt;
    }
    return mark->page;
}

} // namespace

std::string PageTarget(const std::string& target, int page, int count) {
    if (page <= 1) {
        return target;
    }
    std::string number = std::to_string(page);
    // Page 7 of 12 gets one zero, "07". The comparison keeps the unsigned subtraction from
    // wrapping when the number is already wide enough.
    number.insert(0, Digits(count) > number.size() ? Digits(count) - number.size() : 0, '0');
    const std::size_t extension = ExtensionAt(target);
    return target.substr(0, extension) + std::string(kPageWord) + number + target.substr(extension);
}

std::optional<int> PageOfFileName(std::string_view fileName, std::string_view targetName) {
    const std::size_t targetExtension = ExtensionAt(targetName);
    const std::string_view stem = targetName.substr(0, targetExtension);
    const std::string_view extension = targetName.substr(targetExtension);
    // What is left beyond the fixed parts is the number: plan~page07.tif has 15 characters against
    // 13 fixed ones for plan.tif, so 2 digits. Demanding more than the fixed length also keeps the
    // substr positions below within the name.
    const std::size_t fixed = stem.size() + kPageWord.size() + extension.size();
    if (fileName.size() <= fixed ||
        !SameNoCase(fileName.substr(0, stem.size() + kPageWord.size()),
                    std::string(stem) + std::string(kPageWord)) ||
        !SameNoCase(fileName.substr(fileName.size() - extension.size()), extension)) {
        return std::nullopt;
    }
    const auto page =
        WholeNumber(fileName.substr(stem.size() + kPageWord.size(), fileName.size() - fixed));
    // Page 1 lies at the target itself, so a file numbered 0 or 1 is no page file.
    if (!page || *page < 2) {
        return std::nullopt;
    }
    return page;
}

std::string PageMark(std::string_view sourceName, int page, int count) {
    return Escaped(sourceName) + std::string(kMarkPage) + std::to_string(page) +
           std::string(kMarkOf) + std::to_string(count);
}

std::optional<ParsedPageMark> ParsePageMark(std::string_view mark) {
    // Searched from the end, as the source's name may hold the same words: "a, page 1 of 2.pdf,
    // page 3 of 4" is page 3 of "a, page 1 of 2.pdf".
    const std::size_t pageAt = mark.rfind(kMarkPage);
    if (pageAt == std::string_view::npos || pageAt == 0) {
        return std::nullopt;
    }
    const std::string_view numbers = mark.substr(pageAt + kMarkPage.size());
    const std::size_t ofAt = numbers.find(kMarkOf);
    if (ofAt == std::string_view::npos) {
        return std::nullopt;
    }
    const auto page = WholeNumber(numbers.substr(0, ofAt));
    const auto count = WholeNumber(numbers.substr(ofAt + kMarkOf.size()));
    if (!page || !count || *page < 1 || *page > *count) {
        return std::nullopt;
    }
    return ParsedPageMark{std::string(mark.substr(0, pageAt)), *page};
}

bool MayWritePage(const ExistingFile& existing, std::string_view sourceName, int page) {
    // A file without a mark of this source yields an empty optional, which equals no page number,
    // so it is refused.
    return !existing.exists || OwnMarkedPage(existing.documentName, sourceName) == page;
}

bool MayWriteTarget(const ExistingFile& existing, std::string_view sourceName) {
    if (!existing.exists || !existing.documentName) {
        return true;
    }
    const auto mark = ParsePageMark(*existing.documentName);
    return !mark || mark->sourceName == Escaped(sourceName);
}

bool IsStalePageFile(std::string_view fileName, const std::optional<std::string>& documentName,
                     std::string_view targetName, std::string_view sourceName, int count) {
    const auto page = PageOfFileName(fileName, targetName);
    if (!page || OwnMarkedPage(documentName, sourceName) != page) {
        return false;
    }
    const std::size_t extension = ExtensionAt(targetName);
    const std::size_t width =
        fileName.size() - extension - kPageWord.size() - (targetName.size() - extension);
    // Page 7 is stale when 5 pages remain. With 120 pages plan~page07.tif is stale too, as that
    // page is now written to plan~page007.tif.
    return *page > count || width != Digits(count);
}

} // namespace converter
