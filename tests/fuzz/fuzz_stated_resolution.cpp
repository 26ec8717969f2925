// The resolution readers on any bytes: a TIF's fields, a JPEG's segments (JFIF and the TIFF
// structure inside EXIF), a PNG's chunks and a BMP's header, each tried whatever the first bytes
// say, and the dispatch by them.
#include <cmath>

#include "converter/formats/stated_resolution.h"
#include "tests/support/read_at_bytes.h"

namespace {

void Check(const std::optional<converter::StatedResolution>& stated) {
    if (stated && !(std::isfinite(stated->x) && std::isfinite(stated->y) && stated->x >= 0 &&
                    stated->y >= 0)) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const converter::ReadAt read = test_support::FromMemory(file);
    Check(converter::TiffResolution(read));
    Check(converter::JpegResolution(read));
    Check(converter::PngResolution(read));
    Check(converter::BmpResolution(file));
    Check(converter::SourceResolution(file.first(std::min<std::size_t>(size, 138)), read));
    return 0;
}
