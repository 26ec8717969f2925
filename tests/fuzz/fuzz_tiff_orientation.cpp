// The TIFF walk to the first image's Orientation tag, classic and BigTIFF, on any bytes.
#include "converter/formats/tiff_orientation.h"
#include "tests/support/read_at_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int orientation = converter::TiffOrientation(test_support::FromMemory({data, size}));
    if (orientation < 1 || orientation > 8) {
        __builtin_trap();
    }
    return 0;
}
