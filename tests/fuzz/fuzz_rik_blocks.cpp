// The RIK block walk: the header, the block offsets and each block's runs, on any bytes.
#include "converter/formats/rik_blocks.h"
#include "tests/support/read_at_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    (void)converter::RikRleBlockCut(test_support::FromMemory(file), file.size());
    return 0;
}
