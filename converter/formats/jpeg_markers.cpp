/*
 * Finds the next marker in a JPEG, tells whether a segment follows it, and reads that segment's
 * length from the two bytes after the code.
 */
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
        // Bytes 00 FF FF E0 searched from offset 0 give prefix 1 and code 3, the fill byte
        // counting as part of the marker.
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

bool JpegMarkerStandsAlone(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd9);
}

std::optional<std::uint64_t> JpegSegmentLength(WindowedBytes& bytes, const JpegMarker& marker) {
    const auto high = bytes.At(marker.code + 1);
    const auto low = bytes.At(marker.code + 2);
    if (!high || !low) {
        return std::nullopt;
    }
    // Big-endian: 00 10 gives 16, so the segment's last byte lies at code + 16.
    const std::uint64_t length = (std::uint64_t{*high} << 8) | *low;
    if (length < 2) {
        return std::nullopt;
    }
    return length;
}

} // namespace converter
