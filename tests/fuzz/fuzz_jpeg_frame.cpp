// The frame of a JPEG read from its header, and the memory libjpeg would take for it, on any
// bytes: a frame found has components, and no size of one overflows the count of bytes.
#include "converter/decisions/decode_memory.h"
#include "converter/formats/jpeg_frame.h"
#include "tests/support/read_at_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto frame = converter::ReadJpegFrame(test_support::FromMemory({data, size}), size);
    if (!frame) {
        return 0;
    }
    if (frame->components.empty()) {
        __builtin_trap();
    }
    // At most 255 components of 65,535 x 65,535 pixels, each at most 4 x 4 times its share.
    const std::uint64_t most = 255ull * 8192 * 8192 * 128 * 16;
    if (converter::JpegDecodeBytes(*frame) > most) {
        __builtin_trap();
    }
    return 0;
}
