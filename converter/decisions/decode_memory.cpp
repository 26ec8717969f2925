#include "converter/decisions/decode_memory.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace converter {
namespace {

constexpr std::uint64_t kBlockSide = 8;
// A block of 64 coefficients of 2 bytes each.
constexpr std::uint64_t kBlockBytes = 64 * 2;
constexpr int kMostSampling = 4;
constexpr std::uint64_t kGigabyte = 1000 * 1000 * 1000;
constexpr std::uint64_t kMegabyte = 1000 * 1000;
// Room for the rest of the conversion: the program and its libraries, GDAL's block cache of
// 256 MB, a band of rows as numbers of 8 bytes and the TIF writer's strips, with some to spare.
constexpr std::uint64_t kRoomBeside = std::uint64_t{1} << 30;
constexpr std::uint64_t kUnknownMachineLimit = 500u << 20;

std::uint64_t RoundUpDivide(std::uint64_t value, std::uint64_t by) {
    return (value + by - 1) / by;
}

std::uint64_t RoundUpTo(std::uint64_t value, std::uint64_t multiple) {
    return RoundUpDivide(value, multiple) * multiple;
}

// "4.5 GB" from 1 GB up, "740 MB" below.
std::string SizeText(std::uint64_t bytes) {
    char text[32];
    if (bytes >= kGigabyte) {
        std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / kGigabyte);
    } else {
        std::snprintf(text, sizeof text, "%llu MB",
                      static_cast<unsigned long long>(RoundUpDivide(bytes, kMegabyte)));
    }
    return text;
}

constexpr std::string_view kGdalCap = "would require libjpeg to allocate at least ";

} // namespace

std::uint64_t JpegDecodeBytes(const JpegFrame& frame) {
    if (!frame.ManyScans() || frame.components.empty()) {
        return 0;
    }
    int widest = 1;
    int tallest = 1;
    for (const JpegComponent& component : frame.components) {
        if (component.horizontal < 1 || component.horizontal > kMostSampling ||
            component.vertical < 1 || component.vertical > kMostSampling) {
            return 0;
        }
        widest = std::max(widest, component.horizontal);
        tallest = std::max(tallest, component.vertical);
    }
    // As libjpeg sizes each component's array of blocks: its blocks rounded up to whole groups of
    // its sampling factors.
    std::uint64_t bytes = 0;
    for (const JpegComponent& component : frame.components) {
        const auto h = static_cast<std::uint64_t>(component.horizontal);
        const auto v = static_cast<std::uint64_t>(component.vertical);
        const std::uint64_t across =
            RoundUpDivide(frame.width * h, kBlockSide * static_cast<std::uint64_t>(widest));
        const std::uint64_t down =
            RoundUpDivide(frame.height * v, kBlockSide * static_cast<std::uint64_t>(tallest));
        bytes += RoundUpTo(across, h) * RoundUpTo(down, v) * kBlockBytes;
    }
    return bytes;
}

std::uint64_t DecodeMemoryLimit(const MachineMemory& memory) {
    if (memory.physicalBytes == 0 || memory.addressSpaceBytes == 0) {
        // The system told nothing: the cap GDAL's library keeps by itself.
        return kUnknownMachineLimit;
    }
    const std::uint64_t whole = std::min(memory.physicalBytes, memory.addressSpaceBytes);
    // A machine of little memory still decodes what half of it holds.
    return whole > 2 * kRoomBeside ? whole - kRoomBeside : whole / 2;
}

std::string TooLargeReason(std::uint64_t neededBytes, std::uint64_t limitBytes) {
    return "too large: it needs about " + SizeText(neededBytes) + " to decode (at most about " +
           SizeText(limitBytes) + " here)";
}

std::optional<std::string> MemoryRefusal(std::string_view message, std::uint64_t limitBytes) {
    if (const auto at = message.find(kGdalCap); at != std::string_view::npos) {
        const std::string_view number = message.substr(at + kGdalCap.size());
        std::uint64_t bytes = 0;
        const auto parsed = std::from_chars(number.data(), number.data() + number.size(), bytes);
        if (parsed.ec == std::errc() && bytes > 0) {
            return TooLargeReason(bytes, limitBytes);
        }
    }
    // libjpeg's words when an allocation fails.
    if (message.find("Insufficient memory") != std::string_view::npos) {
        return "there is not enough memory for it";
    }
    return std::nullopt;
}

} // namespace converter
