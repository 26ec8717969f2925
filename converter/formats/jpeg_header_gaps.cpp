/*
 * Finds stray bytes between the segments of a JPEG's header and describes the file without them,
 * as pieces to be read one after another. It steps from marker to marker up to the start of the
 * scan, closing a piece wherever a marker begins later than the previous segment ended. A header
 * without gaps gives nothing, as does one that cannot be followed.
 */
#include "converter/formats/jpeg_header_gaps.h"

#include "converter/formats/jpeg_markers.h"
#include "converter/formats/windowed_bytes.h"

namespace converter {
namespace {

// More gaps than this, or a longer one, is no header that merely has a few stray bytes.
constexpr std::size_t kMostGaps = 16;
constexpr std::uint64_t kLongestGap = 1u << 20;

} // namespace

std::optional<std::vector<BytePiece>> JpegWithoutHeaderGaps(const ReadAt& read,
                                                            std::uint64_t size) {
    WindowedBytes bytes(read, 0, size);
    if (bytes.At(0) != kJpegMarkerPrefix || bytes.At(1) != 0xd8) {
        return std::nullopt;
    }
    std::vector<BytePiece> pieces;
    std::uint64_t keptFrom = 0;
    std::uint64_t offset = 2;
    while (true) {
        const auto next = FindJpegMarker(bytes, offset, offset + kLongestGap + 1);
        if (!next || JpegMarkerStandsAlone(next->marker)) {
            return std::nullopt;
        }
        // If a segment ends at 20 and the next marker's prefix is at 23, the piece from 0 takes 20
        // bytes and the next starts at 23.
        if (next->prefix > offset) {
            if (pieces.size() == kMostGaps) {
                return std::nullopt;
            }
            pieces.push_back({keptFrom, offset - keptFrom});
            keptFrom = next->prefix;
        }
        if (next->marker == kJpegStartOfScan) {
            break;
        }
        const auto length = JpegSegmentLength(bytes, *next);
        if (!length || next->code + 1 + *length > size) {
            return std::nullopt;
        }
        offset = next->code + 1 + *length;
    }
    if (pieces.empty()) {
        return std::nullopt;
    }
    // The last piece runs to the end of the file, so the scan data is kept whole.
    pieces.push_back({keptFrom, size - keptFrom});
    return pieces;
}

} // namespace converter
