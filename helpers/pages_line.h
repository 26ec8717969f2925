#pragma once
// The line in which the converter tells the program that started its script how many pages of a
// document it wrote, beside the reason of a failure in the same file (see leave_reason.h):
// "tarv_convert pages: 11 of 12".
#include <cstddef>
#include <string>
#include <string_view>

namespace ZezirUra {

inline constexpr std::string_view kPagesLineStart = "tarv_convert pages: ";

inline std::string PagesLine(std::size_t written, std::size_t count) {
    return std::string(kPagesLineStart) + std::to_string(written) + " of " + std::to_string(count);
}

} // namespace ZezirUra
