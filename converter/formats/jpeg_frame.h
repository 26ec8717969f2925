#pragma once
// What a JPEG's header says of its frame: the size, the sampling of each component, and whether
// libjpeg decodes it in one pass or must first gather the whole image's coefficients (a
// progressive JPEG, or one whose first scan holds only some of its components).
#include "converter/formats/byte_reader.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace converter {

struct JpegComponent {
    int horizontal = 1;
    int vertical = 1;
};

struct JpegFrame {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<JpegComponent> components;
    bool progressive = false;
    // How many components the first scan holds.
    int firstScanComponents = 0;

    bool ManyScans() const {
        return progressive || firstScanComponents < static_cast<int>(components.size());
    }
};

// The frame up to the first scan, the segments found as libjpeg finds them; nothing when the file
// is no JPEG or its header cannot be followed that far.
std::optional<JpegFrame> ReadJpegFrame(const ReadAt& read, std::uint64_t size);

} // namespace converter
