/*
 * Builds the names of the files one conversion writes, and reads a partial file's name back into
 * the process that made it. The two directions share kMark and the form -<process>-<tag>, with the
 * process in decimal and the tag in hexadecimal, so a change to one needs the matching change in
 * the other. Only text is handled here; no file is opened.
 */
#include "converter/files/target_files.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace converter {
namespace {

constexpr std::string_view kMark = ".~converting";

// The target without its extension; the folder part may hold dots of its own. Both slashes
// separate folders: the program runs on Windows, its tests natively too.
std::string Stem(const std::string& target) {
    const std::size_t nameStart = target.find_last_of("\\/:");
    const std::size_t dot = target.find_last_of('.');
    // The last dot counts only inside the file name: C:\maps.old\a has its dot before the name
    // starts, so it comes back whole.
    if (dot == std::string::npos || (nameStart != std::string::npos && dot < nameStart)) {
        return target;
    }
    return target.substr(0, dot);
}

// The end must be given in lower case, since only the text's characters are lowered.
bool EndsWithNoCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) {
        return false;
    }
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) !=
            end[i]) {
            return false;
        }
    }
    return true;
}

// Empty text fails, so a name with a missing process or tag is refused.
bool AllOf(std::string_view text, int (*kind)(int)) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (!kind(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

} // namespace

TargetFiles TargetFilesFor(const std::string& target, std::uint32_t process, std::uint32_t tag) {
    const std::string stem = Stem(target);
    // The longest owner, -4294967295-ffffffff, takes 20 characters and the closing null.
    char owner[32];
    std::snprintf(owner, sizeof owner, "-%lu-%08lx", static_cast<unsigned long>(process),
                  static_cast<unsigned long>(tag));
    const std::string partialStem = stem + std::string(kMark) + owner;
    return {target, stem + ".tfw", partialStem + ".tif", partialStem + ".tfw"};
}

std::optional<PartialName> ParsePartialName(std::string_view fileName) {
    if (!EndsWithNoCase(fileName, ".tif") && !EndsWithNoCase(fileName, ".tfw")) {
        return std::nullopt;
    }
    const std::string_view stem = fileName.substr(0, fileName.size() - 4);
    // The last mark is the one TargetFilesFor added, even when the target's own name contains the
    // mark too.
    const std::size_t mark = stem.rfind(kMark);
    if (mark == std::string_view::npos || mark == 0) {
        return std::nullopt;
    }
    const std::string_view owner = stem.substr(mark + kMark.size());
    if (owner.empty()) {
        return PartialName{};
    }
    // -<process>-<tag>
    const std::size_t dash = owner.find('-', 1);
    if (owner[0] != '-' || dash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view process = owner.substr(1, dash - 1);
    const std::string_view tag = owner.substr(dash + 1);
    std::uint32_t value = 0;
    // Digits alone do not bound the process: from_chars reports an error for values above
    // 4294967295.
    if (!AllOf(process, isdigit) || !AllOf(tag, isxdigit) || tag.size() > 8 ||
        std::from_chars(process.data(), process.data() + process.size(), value).ec != std::errc()) {
        return std::nullopt;
    }
    return PartialName{value};
}

} // namespace converter
