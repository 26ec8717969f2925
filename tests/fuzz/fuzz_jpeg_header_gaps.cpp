// The walk of a JPEG's header segments to its first scan, with the stray bytes between them left
// out, on any bytes: the pieces kept lie in the file, in order, and never overlap.
#include "converter/formats/jpeg_header_gaps.h"
#include "tests/support/read_at_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pieces =
        converter::JpegWithoutHeaderGaps(test_support::FromMemory({data, size}), size);
    if (!pieces) {
        return 0;
    }
    std::uint64_t end = 0;
    for (const converter::BytePiece& piece : *pieces) {
        if (piece.offset < end || piece.offset > size || piece.length > size - piece.offset) {
            __builtin_trap();
        }
        end = piece.offset + piece.length;
    }
    return 0;
}
