#pragma once
// How a conversion that failed leaves its one line for the program that started it: in the file
// that the program names in TARV_REASON_FILE, which it has made empty for this conversion. Where
// the variable is not set, or names no file, nothing is written and nothing is made.
#include "helpers/environment_value.h"
#include "helpers/reason_variable.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace ZezirUra {

inline std::filesystem::path ReasonFilePath() {
    return EnvironmentValue(kReasonFileVariable);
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
