// The search for a PDF header behind other bytes, on any first kilobyte.
#include "converter/formats/pdf_header.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> start(data, size);
    if (const auto offset = converter::PdfHeaderOffset(start); offset && *offset >= size) {
        __builtin_trap();
    }
    return 0;
}
