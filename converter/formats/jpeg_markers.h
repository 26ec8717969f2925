#pragma once
// Finding a JPEG's markers as libjpeg finds them: any bytes up to a 0xFF, fill bytes of 0xFF, then
// a marker code; 0xFF 0x00 is no marker but data or stray bytes.
#include "converter/formats/windowed_bytes.h"

#include <cstdint>
#include <optional>

namespace converter {

constexpr std::uint8_t kJpegMarkerPrefix = 0xff;
constexpr std::uint8_t kJpegStartOfScan = 0xda;

struct JpegMarker {
    // Where its run of 0xFF bytes starts: what lies between the search's start and here is stray.
    std::uint64_t prefix = 0;
    // Where its code lies; its segment's length, where it has one, follows.
    std::uint64_t code = 0;
    std::uint8_t marker = 0;
};

// The next marker from offset on, searching no further than before `end`.
std::optional<JpegMarker> FindJpegMarker(WindowedBytes& bytes, std::uint64_t offset,
                                         std::uint64_t end);

// Markers that stand alone or belong to the compressed data: no header segment comes with them.
bool JpegMarkerStandsAlone(std::uint8_t marker);

// The length of the marker's segment, its two length bytes included; nothing when the file ends
// before them or they say less than themselves.
std::optional<std::uint64_t> JpegSegmentLength(WindowedBytes& bytes, const JpegMarker& marker);

} // namespace converter
