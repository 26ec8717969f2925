#include "converter/files/utf8_files.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include "helpers/system_error_text.h"
#endif

namespace converter {

std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string TextOf(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

bool MoveIntoPlace(const std::string& from, const std::string& to, std::string& reason) {
#ifdef _WIN32
    // A rename that replaces the earlier file, and reaches the disk before we report success.
    if (MoveFileExW(PathOf(from).c_str(), PathOf(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    reason = ZezirUra::SystemErrorText(GetLastError());
    return false;
#else
    std::error_code error;
    std::filesystem::rename(PathOf(from), PathOf(to), error);
    reason = error.message();
    return !error;
#endif
}

} // namespace converter
