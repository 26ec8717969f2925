#include "helpers/path_parts.h"

namespace ZezirUra {
namespace {

// Index just past the folder part: 0 when the path has no separator.
std::size_t FileNameStart(std::string_view path) {
    const auto separator = path.find_last_of("\\:");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

// Index of the extension's dot, or the path's length when the file name has no dot.
std::size_t ExtensionStart(std::string_view path) {
    const auto nameStart = FileNameStart(path);
    const auto dot = path.find_last_of('.');
    return dot == std::string_view::npos || dot < nameStart ? path.size() : dot;
}

} // namespace

std::string FolderPart(std::string_view path) {
    return std::string(path.substr(0, FileNameStart(path)));
}

std::string FileNamePart(std::string_view path) {
    return std::string(path.substr(FileNameStart(path)));
}

std::string ExtensionOf(std::string_view path) {
    return std::string(path.substr(ExtensionStart(path)));
}

std::string ReplaceExtension(std::string_view path, std::string_view extension) {
    std::string replaced(path.substr(0, ExtensionStart(path)));
    replaced += extension;
    return replaced;
}

std::string TrimTrailingBackslash(std::string_view path) {
    if (path.size() > 1 && path.back() == '\\') {
        path.remove_suffix(1);
    }
    return std::string(path);
}

bool IsFullPath(std::string_view path) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    const bool driveLetter = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') ||
                                                  (path[0] >= 'a' && path[0] <= 'z'));
    const bool driveRooted = driveLetter && path[1] == ':' && separator(path[2]);
    const bool networkShare =
        path.size() >= 3 && separator(path[0]) && separator(path[1]) && !separator(path[2]);
    return driveRooted || networkShare;
}

std::string WithBackslashes(std::string_view path) {
    std::string converted(path);
    for (char& c : converted) {
        if (c == '/') {
            c = '\\';
        }
    }
    return converted;
}

std::string WithoutDoubledBackslashes(std::string_view path) {
    const std::size_t opening = path.substr(0, 2) == "\\\\" ? 2 : 0;
    std::string cleaned(path.substr(0, opening));
    for (const char c : path.substr(opening)) {
        if (c != '\\' || cleaned.size() <= opening || cleaned.back() != '\\') {
            cleaned += c;
        }
    }
    return cleaned;
}

} // namespace ZezirUra
