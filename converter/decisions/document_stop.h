#pragma once
// When a stop asked by the program ends a conversion. A document of many pages can take minutes,
// so it ends at once, as a whole: none of its pages reaches its file and earlier files stay as
// they were. An image of one page is finished, as a stopped run finishes its current image.
#include <string_view>

namespace converter {

inline bool HonoursStop(int pageCount, bool asked) {
    return asked && pageCount > 1;
}

// Thrown where a stop is honoured; it passes every page's own failure handling by.
struct ConversionStopped {};

inline constexpr std::string_view kStoppedReason = "stopped by the user before its last page";

} // namespace converter
