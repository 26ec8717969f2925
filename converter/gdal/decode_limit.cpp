/*
 * Takes the decoding limit from the machine's memory and weighs a JPEG's frame against it; the
 * session's JPEGMEM option and the failed-read check use the same limit.
 */
#include "converter/gdal/decode_limit.h"

#include "converter/decisions/conversion_failure.h"
#include "converter/decisions/decode_memory.h"
#include "converter/formats/jpeg_frame.h"
#include "converter/gdal/machine_memory.h"
#include "converter/gdal/vsi_reader.h"

namespace converter {

std::uint64_t DecodeLimitHere() {
    return DecodeMemoryLimit(QueryMachineMemory());
}

void RefuseJpegTooLargeToDecode(const std::string& gdalName) {
    VsiReader file(gdalName);
    const auto frame = ReadJpegFrame(file.Reader(), file.Size());
    // Without a frame there is no size to weigh, so the file passes.
    if (!frame) {
        return;
    }
    const std::uint64_t needed = JpegDecodeBytes(*frame);
    const std::uint64_t limit = DecodeLimitHere();
    if (needed > limit) {
        throw ConversionFailure{TooLargeReason(needed, limit), {}};
    }
}

} // namespace converter
