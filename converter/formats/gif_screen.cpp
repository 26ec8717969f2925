/*
 * Walks a GIF from its header to its first image without decoding pixels. ReadGifScreen takes the
 * screen size and background colour from the start of the file, skips the global colour table,
 * then steps over extension blocks until an image descriptor gives the image's place and size. A
 * failed read or an unexpected block ends the walk with nothing.
 */
#include "converter/formats/gif_screen.h"

#include <array>
#include <cstring>

namespace converter {
namespace {

constexpr std::uint8_t kImage = 0x2c;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kHasColourTable = 0x80;
constexpr std::uint64_t kScreenEnd = 13;
// Extension blocks before the first image; more is no GIF that a viewer waits for either.
constexpr int kMostBlocks = 1 << 20;

// The low three bits give the table's size as a power of two: 0 means 2 entries, or 6 bytes, and 7
// means 256 entries, or 768 bytes.
std::uint64_t ColourTableBytes(std::uint8_t flags) {
    return (flags & kHasColourTable) != 0 ? 3u << ((flags & 7) + 1) : 0;
}

} // namespace

std::optional<GifScreen> ReadGifScreen(const ReadAt& read) {
    std::array<std::uint8_t, kScreenEnd> header{};
    if (!read(0, header) || (std::memcmp(header.data(), "GIF87a", 6) != 0 &&
                             std::memcmp(header.data(), "GIF89a", 6) != 0)) {
        return std::nullopt;
    }
    GifScreen screen;
    screen.width = static_cast<int>(Read16(header, 6, false));
    screen.height = static_cast<int>(Read16(header, 8, false));
    const std::uint8_t flags = header[10];
    const std::uint64_t background = header[11];
    const std::uint64_t tableBytes = ColourTableBytes(flags);
    // With a table of 4 entries, or 12 bytes, index 3 starts at 9 and is read, while index 4 is
    // beyond it. Without a table tableBytes is 0, so no index passes.
    if (background * 3 < tableBytes) {
        std::array<std::uint8_t, 3> colour{};
        if (!read(kScreenEnd + background * 3, colour)) {
            return std::nullopt;
        }
        screen.background = Rgb{colour[0], colour[1], colour[2]};
    }
    std::uint64_t offset = kScreenEnd + tableBytes;
    std::array<std::uint8_t, 1> byte{};
    for (int blocks = 0; blocks < kMostBlocks; ++blocks) {
        if (!read(offset, byte)) {
            return std::nullopt;
        }
        if (byte[0] == kImage) {
            std::array<std::uint8_t, 8> place{};
            if (!read(offset + 1, place)) {
                return std::nullopt;
            }
            screen.imageLeft = static_cast<int>(Read16(place, 0, false));
            screen.imageTop = static_cast<int>(Read16(place, 2, false));
            screen.imageWidth = static_cast<int>(Read16(place, 4, false));
            screen.imageHeight = static_cast<int>(Read16(place, 6, false));
            return screen;
        }
        if (byte[0] != kExtension) {
            return std::nullopt;
        }
        // Its label, then data blocks each led by its size, up to one of size 0.
        offset += 2;
        // Shares its counter with the outer loop, so one limit bounds extensions and their data
        // blocks together.
        for (; blocks < kMostBlocks; ++blocks) {
            if (!read(offset, byte)) {
                return std::nullopt;
            }
            // Steps over the size byte and its data: a size of 4 moves on by 5. The closing 0
            // moves on by 1, to the next block.
            offset += 1 + byte[0];
            if (byte[0] == 0) {
                break;
            }
        }
    }
    return std::nullopt;
}

} // namespace converter
