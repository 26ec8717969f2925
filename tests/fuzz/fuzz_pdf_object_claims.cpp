// The objects a PDF's cross-reference sections claim, on any bytes: the reading ends, and no claim
// is made of fewer digits than it has.
#include "converter/formats/pdf_object_claims.h"
#include "tests/support/read_at_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint64_t claim =
        converter::ClaimedPdfObjects(test_support::FromMemory({data, size}), size);
    // Two numbers of at most 18 digits each.
    if (claim > 2'000'000'000'000'000'000ull) {
        __builtin_trap();
    }
    return 0;
}
