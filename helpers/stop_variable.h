#pragma once
// The environment variable in which the program names, to each conversion script it starts, the
// event it sets when the user presses Stop, so that a document of many pages ends at once rather
// than after its last page; and the line the converter then leaves beside its reason (see
// leave_reason.h), which tells such an end from a failure of the image.
#include <string_view>

namespace ZezirUra {

inline constexpr char kStopEventVariable[] = "TARV_STOP_EVENT";
inline constexpr std::string_view kStoppedLine = "tarv_convert stopped";

} // namespace ZezirUra
