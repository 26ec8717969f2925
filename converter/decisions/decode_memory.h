#pragma once
// How much memory decoding an image takes beside its rows, how much a conversion may give it, and
// the words for an image beyond that. libjpeg holds the coefficients of a whole progressive JPEG
// (or one whose first scan lacks components) before it hands on a row: 2 bytes a pixel of each
// full-size component, 4.5 GB for a colour JPEG of 22,500 x 33,300. GDAL's own cap of 500 MB for
// it gives way to this one, which follows the machine.
#include "converter/formats/jpeg_frame.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace converter {

// Bytes libjpeg allocates for the coefficients of the whole image; 0 for a JPEG it decodes in one
// pass, or one whose sampling it refuses anyway.
std::uint64_t JpegDecodeBytes(const JpegFrame& frame);

struct MachineMemory {
    // The machine's physical memory.
    std::uint64_t physicalBytes = 0;
    // The address space the process may use: 2, 3 or 4 GB for a 32-bit one.
    std::uint64_t addressSpaceBytes = 0;
};

// What one image may take for decoding: the machine's memory or the process's address space,
// whichever is smaller, less room for the rest of the conversion (the program and its libraries,
// GDAL's block cache, the bands of rows read and written).
std::uint64_t DecodeMemoryLimit(const MachineMemory& memory);

// "too large: it needs about 4.5 GB to decode (at most about 2.9 GB here)".
std::string TooLargeReason(std::uint64_t neededBytes, std::uint64_t limitBytes);

// The reason for a failure of GDAL's library that is about memory, not the data: GDAL's own cap
// on libjpeg, or libjpeg finding no memory. Nothing for any other message.
std::optional<std::string> MemoryRefusal(std::string_view message, std::uint64_t limitBytes);

} // namespace converter
