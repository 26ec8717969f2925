#pragma once
// How a conversion that failed leaves its one line for the program that started it: in the file
// that the program names in TARV_REASON_FILE, which it has made empty for this conversion. Where
// the variable is not set, or names no file, nothing is written and nothing is made.
#include "helpers/reason_variable.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace ZezirUra {

inline std::filesystem::path ReasonFilePath() {
#ifdef _WIN32
    // Read in UTF-16: the file lies in the user's folder, whose name may hold any character.
    const std::wstring name(kReasonFileVariable,
                            kReasonFileVariable + sizeof kReasonFileVariable - 1);
    std::wstring value(::GetEnvironmentVariableW(name.c_str(), nullptr, 0), L'\0');
    const DWORD length = value.empty()
                             ? 0
                             : ::GetEnvironmentVariableW(name.c_str(), value.data(),
                                                         static_cast<DWORD>(value.size()));
    value.resize(length < value.size() ? length : 0);
    return std::filesystem::path(value);
#else
    const char* value = std::getenv(kReasonFileVariable);
    return std::filesystem::path(value != nullptr ? value : "");
#endif
}

inline void LeaveReason(std::string_view line) {
    const std::filesystem::path path = ReasonFilePath();
    if (path.empty()) {
        return;
    }
    // "r+b" opens only a file that exists: the program's own, never one made elsewhere.
#ifdef _WIN32
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::_wfopen(path.c_str(), L"r+b"),
                                                               &std::fclose);
#else
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r+b"),
                                                               &std::fclose);
#endif
    // Added at its end: a variable left naming some other file never overwrites a byte of it.
    if (file && std::fseek(file.get(), 0, SEEK_END) == 0) {
        std::fwrite(line.data(), 1, line.size(), file.get());
        std::fputs("\r\n", file.get());
    }
}

} // namespace ZezirUra
