// Our BMP reader: every header kind, its palette, masks and RLE stream, on any bytes. Rows are
// decoded for images of up to 4 million pixels; larger ones have their RLE stream checked only.
#include "converter/formats/bmp_pixels.h"
#include "tests/support/read_at_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    try {
        std::uint64_t sum = 0;
        (void)converter::DecodeBmp(test_support::FromMemory(file), file.size(), 1u << 22,
                                   [&sum](std::span<const std::uint8_t> row) {
                                       for (const std::uint8_t value : row) {
                                           sum += value;
                                       }
                                   });
    } catch (const converter::BmpRefused&) {
        // Refused with its reason: what a damaged file should get.
    }
    return 0;
}
