#include "converter/formats/jpeg_markers.h"

namespace converter {

std::optional<JpegMarker> FindJpegMarker(WindowedBytes& bytes, std::uint64_t offset,
                                         std::uint64_t end) {
    for (std::uint64_t at = offset; at < end;) {
        const auto byte = bytes.At(at);
        if (!byte) {
            return std::nullopt;
        }
        if (*byte != kJpegMarkerPrefix) {
            ++at;
            continue;
        }
        const std::uint64_t prefix = at;
        std::optional<std::uint8_t> code = bytes.At(++at);
        while (code && *code == kJpegMarkerPrefix) {
            code = bytes.At(++at);
        }
        if (!code) {
            return std::nullopt;
        }
        if (*code != 0) {
            return JpegMarker{prefix, at, *code};
        }
        ++at;
    }
    return std::nullopt;
}

} // namespace converter
