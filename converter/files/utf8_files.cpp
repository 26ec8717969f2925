/*
 * Converts paths between UTF-8 text and std::filesystem::path by way of std::u8string, whose
 * character type makes the library treat the bytes as UTF-8 whatever the platform's narrow
 * encoding.
 */
#include "converter/files/utf8_files.h"

namespace converter {

std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string TextOf(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::string FolderOf(const std::string& path) {
    const std::filesystem::path parent = PathOf(path).parent_path();
    return parent.empty() ? std::string(".") : TextOf(parent);
}

} // namespace converter
