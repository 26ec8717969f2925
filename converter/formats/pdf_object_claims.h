#pragma once
// How many objects a PDF's cross-reference sections claim. Poppler sizes its table of objects by
// the claim (about 40 bytes an object) before it reads a single entry, so a small damaged file
// that claims millions of objects costs hundreds of megabytes before it is found damaged.
#include <cstdint>

#include "converter/formats/byte_reader.h"

namespace converter {

// The highest object count that a classic table's subsection ("first count"), the /Size of a
// trailer or cross-reference stream, or a pair of a stream's /Index claims; 0 when none does.
std::uint64_t ClaimedPdfObjects(const ReadAt& read, std::uint64_t fileSize);

// A claim that no PDF of this size makes: more objects than the file has bytes, beyond what a
// table of any real document holds.
inline bool ClaimsTooManyPdfObjects(std::uint64_t claimed, std::uint64_t fileSize) {
    constexpr std::uint64_t kObjectsAlwaysAllowed = 1'000'000;
    return claimed > fileSize && claimed > kObjectsAlwaysAllowed;
}

} // namespace converter
