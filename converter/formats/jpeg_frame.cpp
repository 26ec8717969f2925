#include "converter/formats/jpeg_frame.h"

#include "converter/formats/jpeg_markers.h"
#include "converter/formats/windowed_bytes.h"

namespace converter {
namespace {

// A header is followed no further than this into the file: past it lies no frame worth reading.
constexpr std::uint64_t kFarthestHeader = 64u << 20;

// Start-of-frame markers: every one from 0xC0 to 0xCF but the tables (C4, CC) and JPG (C8).
bool StartsFrame(std::uint8_t marker) {
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool Progressive(std::uint8_t marker) {
    return marker == 0xc2 || marker == 0xc6 || marker == 0xca || marker == 0xce;
}

} // namespace

std::optional<JpegFrame> ReadJpegFrame(const ReadAt& read, std::uint64_t size) {
    WindowedBytes bytes(read, 0, size);
    if (bytes.At(0) != kJpegMarkerPrefix || bytes.At(1) != 0xd8) {
        return std::nullopt;
    }
    std::optional<JpegFrame> frame;
    std::uint64_t offset = 2;
    while (true) {
        const auto next = FindJpegMarker(bytes, offset, kFarthestHeader);
        if (!next) {
            return std::nullopt;
        }
        const std::uint8_t marker = next->marker;
        if (JpegMarkerStandsAlone(marker)) {
            // No header reaches a scan past it.
            return std::nullopt;
        }
        const auto segment = JpegSegmentLength(bytes, *next);
        if (!segment) {
            return std::nullopt;
        }
        const std::uint64_t length = *segment;
        const std::uint64_t body = next->code + 3;
        if (StartsFrame(marker) && !frame) {
            // Precision, height, width, the count of components, then three bytes for each.
            const auto at = [&](std::uint64_t index) { return bytes.At(body + index); };
            const auto count = at(5);
            if (!count || *count == 0 || length < 8 + 3u * *count) {
                return std::nullopt;
            }
            JpegFrame found;
            found.height = (std::uint32_t{at(1).value_or(0)} << 8) | at(2).value_or(0);
            found.width = (std::uint32_t{at(3).value_or(0)} << 8) | at(4).value_or(0);
            found.progressive = Progressive(marker);
            for (std::uint64_t i = 0; i < *count; ++i) {
                const auto sampling = at(6 + 3 * i + 1);
                if (!sampling) {
                    return std::nullopt;
                }
                found.components.push_back({*sampling >> 4, *sampling & 0x0f});
            }
            frame = std::move(found);
        }
        if (marker == kJpegStartOfScan) {
            const auto count = bytes.At(body);
            if (!frame || !count) {
                return std::nullopt;
            }
            frame->firstScanComponents = *count;
            return frame;
        }
        offset = next->code + 1 + length;
    }
}

} // namespace converter
